#pragma once
// The pop-the-stars game's fixed rules and tables: board size, colours, the
// smallest group per mode, scores, score targets, the end bonus and the texts
// and feedback tables that go with them. Pure functions of plain values.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace stars {

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kCells = kColumns * kRows;

// Star colours. Any other value on a star is shown as yellow.
enum StarColour : int { kBlue = 0, kGreen = 1, kPurple = 2, kRed = 3, kYellow = 4 };
constexpr int kColourCount = 5;

// The classic mode removes groups of two or more and deals random boards; the
// level mode removes groups of three or more and is won only when cleared.
enum class StarMode { Classic, Level };

// Smallest group a tap removes: 2 in the classic mode, 3 in the level mode.
int minGroupSize(StarMode mode);

// Score of removing a group of n stars: 5·n², summed as 5n + 10·n(n − 1)/2.
int groupScore(int n);

// The floating value shown over the k-th removed star (k = 1 … n, in removal
// order) of a group of n: 10·(n − k + 1) − 5. The values of a group add up to
// groupScore(n).
int starValueLabel(int n, int k);

// Colour of a deal draw d (0 … 4): yellow for 0, else d − 1. Draws modulo 4
// never give red.
int colourFromDraw(int d);

// Classic score target of a level: 1000, 2500, then 3000 + 2500·(level − 2)
// up to level 10, then 27000 + 4000·(level − 10). Levels below 1 count as 1.
int getScoreByLevel(int level);

// End bonus of a classic board finished with r stars left: 2000 − 20·r² for
// r = 0 … 9, nothing for 10 or more (or a negative count).
int endBonus(int starsLeft);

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

// Resting position of the star of a cell in play-layer coordinates.
engine::Vec2 positionOfItem(int column, int row);

// Where the one-colour prop's menu opens beside a star at `star` (its
// position): to the right near the left edge, to the left near the right
// edge, else just above it.
engine::Vec2 colourMenuPosition(engine::Vec2 star);

// Settings key of a cell of the saved classic board: "row%d%d_col" with the
// column, then the row. The value stored is the colour, or −1 when empty.
std::string boardSaveKey(int column, int row);

// Picture of a colour; values outside 0 … 4 show the yellow star.
const char* starPicture(int colour);

// Particle colour of a colour's burst; other values give transparent white.
engine::Color4F getColor4F(int colour);

}  // namespace stars
