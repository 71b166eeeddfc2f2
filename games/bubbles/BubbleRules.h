#pragma once
// The bubble shooter's fixed rules: the board's size and kinds of bubble, the
// geometry of its offset rows on the 540 x 960 screen, the neighbour table,
// the lines that bound play (ceiling, dead line, aiming band, swap zone), the
// aiming rule and the random draws. Pure functions of plain values.
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"

namespace bubbles {

constexpr int kRows = 12;
constexpr int kColumns = 10;

// The screen the geometry is laid out on (the design resolution).
constexpr double kWidth = 540;
constexpr double kHeight = 960;

// Kinds of bubble. 1 … 7 are the ordinary colours.
enum BubbleType : int {
    kNone = 0,
    kColorBubble = 8,  // matches only other colour bubbles; becomes a colour at the ceiling
    kBomb = 9,         // blows up its neighbours
};
constexpr int kColourCount = 7;
bool isColour(int type);

// A draw of the C library's generator, 0 … 2^31 − 1 (engine::crand by default).
using BubbleDraw = std::function<int()>;
// A random fraction in [0, 1) (engine::crandFraction by default).
using BubbleFraction = std::function<double()>;

// An ordinary colour from a draw: draw % 7 + 1.
int colourFromDraw(int draw);
// The colour a colour bubble takes at the ceiling: trunc(fraction · 7 + 1).
int colourFromFraction(double fraction);

struct BubbleCell {
    int row = 0;
    int column = 0;
    bool operator==(const BubbleCell& o) const { return row == o.row && column == o.column; }
    bool operator!=(const BubbleCell& o) const { return !(*this == o); }
};

// Rows 0 … 11, columns 0 … 9.
bool inBoard(int row, int column);
inline bool inBoard(BubbleCell cell) { return inBoard(cell.row, cell.column); }
// Even rows have ten cells, odd rows nine: an odd row's tenth cell (x 539)
// exists on the board but is never filled by a layout or chosen by a snap.
bool isUsableCell(int row, int column);
inline bool isEvenRow(int row) { return row % 2 == 0; }

// Centre of a cell: x = 27·(2c + 1), plus 26 on odd rows; y = 0.88·H − 47·r − 26.
engine::Vec2 cellCentre(int row, int column);
inline engine::Vec2 cellCentre(BubbleCell cell) { return cellCentre(cell.row, cell.column); }
// The cell a point lies in: r = trunc((0.88·H − y) / 47), c = trunc((x − 26·(r mod 2)) / 54),
// both truncated toward zero (r mod 2 keeps the sign of r). It may lie
// outside the board.
BubbleCell cellOf(engine::Vec2 point);

// The touching cells of a cell that exist on the board, in the order the
// nudge, the group search and the bomb visit them: the two above, the two
// below, then left and right. Even rows touch (r±1, c−1) and (r±1, c), odd
// rows (r±1, c) and (r±1, c+1).
std::vector<BubbleCell> neighbours(BubbleCell cell);

// Lines of play.
double ceilingY();   // 0.88·H − 26, the row-0 centre
double deadLineY();  // 0.33·H; a bubble snapped at or below it ends the game
// Touches with 0.33·H < y < 0.88·H aim.
bool inAimingBand(engine::Vec2 touch);
// Releases with y ≤ 0.33·H and x ≤ 200 swap the two bubbles.
bool inSwapZone(engine::Vec2 touch);

// Where the loaded and the waiting bubble rest.
constexpr engine::Vec2 kReadyPosition(270, 193);
constexpr engine::Vec2 kWaitPosition(175, 170);

// Flight: 30 points a frame; the walls are at x 13 and W − 26.
constexpr float kFlightStep = 30;
constexpr float kLeftWall = 13;
constexpr float kRightWallGap = 26;
// The guide's dots are 30 apart; it stops within 39 of a bubble and
// reflects at 26 from either edge.
constexpr float kGuideStep = 30;
constexpr float kGuideReach = 39;
constexpr float kGuideWallGap = 26;

// The aim toward a touch: the unit vector from the loaded bubble's rest
// position, and whether it may shoot (|x| ≤ 0.9, not zero, pointing up).
struct Aim {
    engine::Vec2 direction;
    bool valid = false;
};
Aim aimToward(engine::Vec2 touch);
// Rotation in degrees (clockwise) that turns a picture pointing up toward the
// touch, seen from `from`: atan2(dx, dy).
float rotationToward(engine::Vec2 touch, engine::Vec2 from = kReadyPosition);

}  // namespace bubbles
