#pragma once
// How the pop-the-stars game looks and sounds around its rules: the star
// pictures and the particle colours, where a cell's star rests on the play
// layer, the feedback of a removal (values, praise, pop sounds), the
// messages, and the pictures and sounds both play screens share.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "games/stars/StarRules.h"

namespace stars {

// A star's side on the play layer, and the scale of its picture.
constexpr float kStarSide = 54;
constexpr float kStarScale = 0.75f;

// Resting position (lower-left corner) of the star of a cell, in play-layer
// coordinates: (54·column, 54·row + 105).
engine::Vec2 positionOfItem(int column, int row);

// Where the one-colour prop's menu opens beside a star at `star` (its
// position): to the right near the left edge, to the left near the right
// edge, else just above it.
engine::Vec2 colourMenuPosition(engine::Vec2 star);

// Picture of a colour; values outside 0 … 4 show the yellow star.
const char* starPicture(int colour);

// Particle colour of a colour's burst; other values give transparent white.
engine::Color4F getColor4F(int colour);

// Message after a removal of n stars scoring `score`. The level mode's text
// ends with a blank, the classic one does not.
std::string removalMessage(StarMode mode, int n, int score);
// Message at the end of a classic board: stars left and the bonus paid.
std::string bonusMessage(int starsLeft, int bonus);

// Pop sounds of one removal: after the first pop at once, a tick counter runs
// every 0.1 s; these are the counter values (1, 2, …) that pop again.
std::vector<int> popSoundTicks(int n);

// Praise for a large group: 0 none (under 5), 1 "great" (5 or 6),
// 2 "unbelievable" (7 or more). The number is also the praise picture's.
int praiseKind(int n);

// Pictures and sounds both play screens use.
namespace look {
inline constexpr char kBackground[] = "game/star1_bg.jpg";
inline constexpr char kNumbers[] = "game/0-9num.png";  // character map, glyphs 44 x 58 from '0'
constexpr int kNumberWidth = 44;
constexpr int kNumberHeight = 58;
inline constexpr char kValues[] = "game/1-9.png";  // a removed star's value, glyphs 22 x 30 from '0'
constexpr int kValueWidth = 22;
constexpr int kValueHeight = 30;
inline constexpr char kFlash[] = "game/land_logo.png";
inline constexpr char kParticle[] = "game/star.png";
inline constexpr char kPopSound[] = "music/pop_star.mp3";
inline constexpr char kReadyGoSound[] = "music/ready_go.mp3";
inline constexpr char kWinSound[] = "music/over_win.mp3";
inline constexpr char kDefeatSound[] = "music/defeat.mp3";
}  // namespace look

}  // namespace stars
