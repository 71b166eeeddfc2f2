#pragma once
// The pop-the-stars game's rules as numbers: the board's size, the colours,
// the smallest group per mode, scores, score targets and the end bonus, the
// mapping of a deal's draw to a colour, and the letters of the board's text
// picture. Pure functions of plain values; what the screens show and play
// is in StarLook.h.
#include <functional>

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

// Where the random colours of a deal come from: one draw of 0 … 2^31 − 1 per
// call, as the C library's rand() gives (engine::crand, the default).
using StarDraw = std::function<int()>;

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

// Classic end bonus with r stars left: 2000 − 20·r² for r = 0 … 9, nothing
// for 10 or more (or a negative count).
int endBonus(int starsLeft);
// The end bonus and the sweep's countdown go by the stars left, up to this
// many: with more left the bonus is 0 and the countdown starts here.
constexpr int kBonusStarsLeft = 10;
// Fewer stars left than this show the bonus picture, and the sweep waits.
constexpr int kBonusTimeBelow = 10;

// The board's text picture: one letter per cell, B blue, G green, P purple,
// R red, Y yellow, '?' any other colour, '.' an empty cell (see
// StarBoard::fromPicture and StarBoard::picture).
constexpr char kEmptyLetter = '.';
char colourLetter(int colour);  // kEmptyLetter for a negative colour
int colourOfLetter(char letter);  // −1 (empty) for '.' and for any letter not of a colour

}  // namespace stars
