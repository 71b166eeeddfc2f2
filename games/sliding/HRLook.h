#pragma once
// How the sliding-number puzzle looks and sounds around its rules: the
// pictures and character maps, the colours of the tiles and their numbers,
// where the play screen, the game layer, the board and the result screen
// place their pieces, the sounds of a move and of a solve.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace sliding::look {

// The play screen: its background, and the game layer's place on it. The
// board's lower-left corner is the game layer's origin; the board is as
// wide as the screen less 50 points.
inline constexpr char kBackground[] = "hrgame/bg.jpg";
const engine::Vec2 kGameLayerAt(25, 220);
float boardSide(float visibleWidth);
// Dialogs and the result screen go into a holder at minus the game layer's
// place, so that their content stands in screen points.
const engine::Vec2 kHolderAt(-25, -220);

// The tiles: numbers from the character map "1-9.png" (cells 22 x 30 from
// '0'), on a square one point inside the cell on each side.
inline constexpr char kTileNumbers[] = "1-9.png";
constexpr int kTileNumberWidth = 22;
constexpr int kTileNumberHeight = 30;
const engine::Color3B kTileColour(46, 88, 167);
const engine::Color3B kBlankColour(255, 255, 255);
const engine::Color3B kOnGoalColour(246, 205, 41);  // a number on its goal cell
const engine::Color3B kOffGoalColour(255, 255, 255);

// The game layer's pieces, in its own points on a visible size W x H.
inline constexpr char kClockNumbers[] = "hrgame/time_num.png";  // cells 46 x 59 from '0'
constexpr int kClockWidth = 46;
constexpr int kClockHeight = 59;
inline constexpr char kClockSeconds[] = "hrgame/s.png";
inline constexpr char kBestNumbers[] = "hrgame/score_num.png";  // cells 23 x 30 from '0'
constexpr int kBestWidth = 23;
constexpr int kBestHeight = 30;
inline constexpr char kStepNumbers[] = "hrgame/step_num.png";  // cells 29 x 38 from '0'
constexpr int kStepWidth = 29;
constexpr int kStepHeight = 38;
inline constexpr char kBackButton[] = "hrgame/back.png";
inline constexpr char kBackButtonPressed[] = "hrgame/back_1.png";
constexpr float kLabelScale = 0.75f;
engine::Vec2 clockAt(const engine::Size& visible);
engine::Vec2 clockSecondsAt(const engine::Size& visible);
engine::Vec2 bestAt(const engine::Size& visible);
engine::Vec2 bestSecondsAt(const engine::Size& visible);  // the system-font "s", size 30
engine::Vec2 stepsAt(const engine::Size& visible);
engine::Vec2 backButtonAt(const engine::Size& visible);

// Sounds of a shift by its result, only while effects are on: a tile onto
// its goal, a tile elsewhere (nothing moved: none).
inline constexpr char kOnGoalSound[] = "music/true.mp3";
inline constexpr char kMoveSound[] = "music/move.wav";
// The sound of a shift result; null for none.
const char* shiftSound(int result);

// The result screen, in screen points.
inline constexpr char kResultBackdrop[] = "over/black.png";  // scaled 0.75 at the centre
inline constexpr char kResultLight[] = "over/light.png";     // on the backdrop at (bw/2, bh/2 + 100)
inline constexpr char kResultPanel[] = "over/tk_bg.png";     // on the backdrop at its centre
inline constexpr char kNewBestLogo[] = "over/logo1.png";
inline constexpr char kSlowerLogo[] = "over/logo2.png";
// "music/hrdao%d.mp3": 2 for a new best, 1 for a slower solve.
inline constexpr char kResultSoundPattern[] = "music/hrdao%d.mp3";
constexpr int kNewBestSound = 2;
constexpr int kSlowerSound = 1;
constexpr float kResultSecondsSize = 35;  // the system-font "s" after each time
// The result music: paused at the result, a tick every 0.8 s, resumed at
// the fifth.
constexpr float kResultTickSeconds = 0.8f;
constexpr int kResultTicks = 5;

}  // namespace sliding::look
