#pragma once
// How the tile-matching game looks and sounds: the tile and square pictures
// and their scales by level, the path's line pictures, the play layer's
// pictures and places, the result panel's, the pause panel's and the
// prompts' pictures, the sounds and the texts shown.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "games/matching/TileRules.h"

namespace matching {

// "images/fruit_%d.png" of a kind.
std::string fruitPicture(int kind);

// Scales by level: levels 1-10 tiles and squares 0.825, a selected tile
// 0.975; other levels tiles 0.675, squares 0.7125, a selected tile 0.825. A
// tile tapped while the selection's tile has gone takes kPlainSelectScale.
float tileScale(int level);
float squareScale(int level);
float selectedScale(int level);
constexpr float kPlainSelectScale = 0.825f;

// One line picture of a found path: between consecutive cells, the
// vertical picture on a shared column (scaled (|rows| + 1) · 0.1875 in
// height), the horizontal one on a shared row (in width), at the middle.
struct LineSegment {
    const char* picture = "";
    engine::Vec2 at;
    float scaleX = 1.f;
    float scaleY = 1.f;
};
std::vector<LineSegment> lineSegments(int level, const std::vector<TileCell>& path);

namespace look {
inline constexpr char kTone[] = "images/tone.png";
inline constexpr char kToneGray[] = "images/tone_gray.png";
inline constexpr char kLineVertical[] = "images/shacking_1.png";
inline constexpr char kLineHorizontal[] = "images/shacking2.png";
constexpr float kLineSeconds = 0.3f;
constexpr int kTileZ = 2;
constexpr int kSquareZ = 1;
constexpr int kPartnerZ = 100;
constexpr int kLineZ = 100;

// The play layer (W x H the visible size; pictures at 0.75 unless said).
inline constexpr char kLogo[] = "level/m_logo.png";
inline constexpr char kJewel[] = "level/zuanshi.png";
inline constexpr char kBackground[] = "images/background.jpg";
inline constexpr char kBarBg[] = "images/loadingBarBg.png";
inline constexpr char kBarLight[] = "images/loadingBarLight.png";
inline constexpr char kStarLight[] = "images/loadingBarStarLight.png";
inline constexpr char kStarGray[] = "images/loadingBarStarGray.png";
inline constexpr char kLevelInfo[] = "images/levelInfo.png";
inline constexpr char kLevelNumbers[] = "images/Level_Num.png";  // glyphs 18 x 27 from '0'
constexpr int kLevelNumberWidth = 18;
constexpr int kLevelNumberHeight = 27;
inline constexpr char kHint[] = "images/game_leisure_logo-hd.png";
inline constexpr char kHintPressed[] = "images/game_leisure_logo-hd_1.png";
inline constexpr char kReshuffle[] = "images/button_restart.png";
inline constexpr char kReshufflePressed[] = "images/button_restart_1.png";
inline constexpr char kBomb[] = "images/props_bomb.png";
inline constexpr char kBombPressed[] = "images/props_bomb1.png";
inline constexpr char kBuyItem[] = "images/buyItem.png";
inline constexpr char kPauseOn[] = "images/button_start.png";
inline constexpr char kPauseOff[] = "images/button_pause-hd.png";
// The three stars' names and places, 1 … 3 (x, and y below the top).
const char* starName(int star);
engine::Vec2 starPlace(int star, float height);

// Bursts and fireworks.
inline constexpr char kBurstFrame[] = "%d.png";  // frames 1 … 5, each 128 x 128
inline constexpr char kSparkle[] = "images/blingbling.png";

// The result panel.
inline constexpr char kBlackBg[] = "black_bg.png";
inline constexpr char kTipBox[] = "gameOver/TipBox.png";
inline constexpr char kCatSmile[] = "gameOver/cat_smile.png";
inline constexpr char kCatCry[] = "gameOver/car_cry.png";
inline constexpr char kTipBall[] = "gameOver/TipBall.png";
inline constexpr char kCongratulation[] = "gameOver/congratulation.png";
inline constexpr char kTipLabel[] = "gameOver/TipLabel.png";
inline constexpr char kWinTip[] = "gameOver/win.png";
inline constexpr char kFailTip[] = "gameOver/fail.png";
inline constexpr char kTryAgain[] = "gameOver/tryAgain.png";
inline constexpr char kNextLevel[] = "gameOver/nextLevel.png";
inline constexpr char kOverStarWin[] = "gameOver/OverStar_win.png";
inline constexpr char kOverStarFail[] = "gameOver/OverStar_fail.png";

// The pause panel.
inline constexpr char kPausePanel[] = "images/gameTip.png";
inline constexpr char kPausedTitle[] = "images/Paused.png";

// Sounds.
inline constexpr char kMusic[] = "lianliankan/bgm.mp3";
inline constexpr char kRemoveSound[] = "lianliankan/Remove.mp3";
inline constexpr char kClickSound[] = "lianliankan/click.mp3";
inline constexpr char kWinSound[] = "lianliankan/win.mp3";
inline constexpr char kFailSound[] = "lianliankan/fail.mp3";
}  // namespace look

}  // namespace matching
