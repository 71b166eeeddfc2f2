#pragma once
// The tile-matching game's fixed rules: the grid, the board geometry of each
// level, the hole shapes, the cell and screen mappings, the countdown's drain
// and the relive mode's cadence. Pure functions of plain values.
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace matching {

// The grid: 10 columns (x 0 … 9, left to right) by 11 rows (y 0 … 10, bottom
// to top). Tiles lie only on the board inside it; the outer ring stays empty,
// so paths may run around the board.
constexpr int kGridColumns = 10;
constexpr int kGridRows = 11;
// The largest board, 8 × 9, at x 1 … 8, y 1 … 9.
constexpr int kWideColumns = 8;
constexpr int kWideRows = 9;
// Levels of each mode.
constexpr int kLevelCount = 400;

// Modes (the process-wide `gameType`).
enum GameMode : int { kHistory = 1, kRelive = 2, kFast = 3, kMove = 4 };
constexpr int kModeCount = 4;

// A draw of the C library's generator (engine::crand unless a test gives its own).
using TileDraw = std::function<int()>;
// A draw reduced to 0 … n−1; a replaced generator's negative values still give
// a valid draw.
int drawBelow(const TileDraw& draw, int n);
// trunc(n · draw / 2^31): a cell index 0 … n−1 from one random fraction;
// values out of the generator's range are held inside.
int fractionBelow(const TileDraw& draw, int n);

struct TileCell {
    int x = 0;
    int y = 0;
    bool operator==(const TileCell& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TileCell& o) const { return !(*this == o); }
    bool operator<(const TileCell& o) const { return x != o.x ? x < o.x : y < o.y; }
};
inline bool inGrid(TileCell c) { return c.x >= 0 && c.x < kGridColumns && c.y >= 0 && c.y < kGridRows; }

// Hole shapes of the 8 × 9 board: cells emptied after the whole board is filled.
enum class HoleShape {
    None,
    MidR,
    MidC,
    MidRC,
    Tra,
    Mid,
    R,
    C,
    HalfDown,
    HalfUp,
    HalfMidL,
    HalfMidR,
    HalfMid,
};
constexpr int kShapeCount = 13;  // with None
// "method_mid_r" …, "full" for None.
const char* shapeName(HoleShape shape);
// Whether the shape empties cell (x, y) of the 8 × 9 board.
bool shapeEmpties(HoleShape shape, int x, int y);
// The shape of levels 11-49 for a pick k = rand() mod 13.
HoleShape shapeOfPick(int k);
// `random_Model(n)` of the move levels.
HoleShape randomModel(int n);
// The shape of levels 50-99 for a `moveKind` and a draw r = rand() mod 6 + 1.
HoleShape shapeOfMoveKind(int moveKind, int r);
// Every shape, None first: for tables and the play-out check.
const HoleShape* allShapes();

// The board of a level: which cells it has and how many kinds it deals.
struct BoardGeometry {
    int columns = 0;    // W: x 1 … W
    int rows = 0;       // H: y 1 … H
    int iconCount = 0;  // kinds run 1 … iconCount − 1
    bool small = false; // levels 1-10: the 65-point layout
};
// Levels 1-10: 5 × 7 of 5 kinds; 11-49: 8 × 9 of 7 kinds with a random shape;
// 50-99: 8 × 9 of 8 kinds with the move kind's shape; 100 on: 8 × 9 of 10 kinds.
BoardGeometry geometryOf(int level);
// The board move kind of levels 50-99 (level mod 10, 10 for 0); 0 elsewhere
// (no move).
int moveKindOf(int level);

// Cell centres on the play layer: levels 1-10 (65x + 60, 65y + 70), else
// (55x + 23, 55y + 80).
engine::Vec2 index3Screen(TileCell cell);
engine::Vec2 index2Screen(TileCell cell);
engine::Vec2 cellCentre(int level, TileCell cell);
// A tapped point to its cell: levels 1-10 column ceil((px − 110) / 65), row
// ceil((py − 120) / 65) (17.5 points right of and above the pictures); else
// ceil((px − 45) / 55), ceil((py − 102) / 55). Outside the grid: (0, 0),
// which is always empty.
TileCell screen3Index(engine::Vec2 point);
TileCell screen2Index(engine::Vec2 point);
TileCell cellAt(int level, engine::Vec2 point);
// Node tags: a tile's picture x + 10y, a background square 10000 + x + 10y.
int genSpriteTag(TileCell cell);
int onlyOneTag(TileCell cell);

// The countdown bar's percentage lost per tick: 1.34 (levels ≤ 10), 1.0
// (≤ 50), 0.8 (≤ 100), 0.7 (≤ 400), doubled in the fast mode. `previous`
// above level 400.
float drainOf(int level, int mode, float previous);
// The bar's start and its bands.
constexpr float kBarFull = 93.f;
constexpr float kBarOneStarLost = 68.f;
constexpr float kBarTwoStarsLost = 52.f;
constexpr float kBarFailed = 32.f;
// The fast mode's bonus per pair, up to the full bar.
constexpr float kFastBonus = 20.f;

// Relive mode: a new pair every n-th removal (4 on levels 1-50, 3 on 51-100,
// 0 = never above), of a kind rand() mod 5, 7 or 8 plus 1.
int reliveStep(int level);
int reliveKinds(int level);

// The level after a won one; the last level replays itself.
int levelAfterWin(int level);

// Letters of the board's text picture: '.' empty, '1' … '9' kinds 1 … 9,
// 'a' kind 10; any other kind is '?'.
char kindLetter(int kind);
// The kind of a letter; -1 for a letter that is none.
int letterKind(char letter);

std::string cellText(TileCell cell);  // "(x,y)"

}  // namespace matching
