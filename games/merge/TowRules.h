#pragma once
// The merge-number games' rules as numbers: the board sizes the hall's mode
// keys name, the new-game values, where the board square stands, the swipe's
// direction rule, the values a draw gives, the tap game's touch bands and
// its score, and the text picture's spelling. Pure functions of plain
// values; what the screens show and play is in TowLook.h.
#include <functional>
#include <string>

namespace merge {

// The largest board; every board is square.
constexpr int kMaxSide = 6;
// The tap game's board.
constexpr int kCompoundSide = 5;

// "tow_which_game": the swipe board the hall's panel chose.
constexpr int kFourCode = 200;
constexpr int kFiveCode = 202;
constexpr int kSixCode = 204;

// The values that start a new game, stored in the size's new-game key
// before the board is built: 4 x 4, 5 x 5, 6 x 6, and the tap game.
constexpr int kFourNewGame = 299;
constexpr int kFiveNewGame = 301;
constexpr int kSixNewGame = 303;
constexpr int kCompoundNewGame = 305;

// The side of the swipe board a "tow_which_game" code names; `known` is
// false for any other value, which plays 4 x 4.
struct SideOfCode {
    int side = 4;
    bool known = false;
};
SideOfCode sideOfCode(int code);
// The new-game value of a swipe board of that side (4 x 4's for any other).
int newGameValue(int side);

// Where both boards stand on the screen: the play layer's origin, and the
// board square's side (the visible width less 50).
constexpr float kBoardX = 25;
constexpr float kBoardY = 200;
constexpr float kBoardMargin = 50;
float boardSide(float visibleWidth);

// A point in screen coordinates.
struct TowPoint {
    float x = 0;
    float y = 0;
};

// Whether a screen point lies on the board square of that side, its edges
// included (as engine::Rect::containsPoint has it).
bool onBoardSquare(TowPoint p, float side);
// The cell under a screen point along one axis, for a board of `cells`
// cells of `cellSide` points starting at `origin`; −1 off the board square.
int boardCell(float coordinate, float origin, float cellSide, int cells);

// The swipe's direction from the begin and end points of a touch.
// dx = begin.x − end.x, dy = begin.y − end.y; when |dx| > |dy| it is left
// for dx + 5 > 0, else right; otherwise down for dy + 5 > 0, else up. So a
// tap is a downward move, and a sideways or downward movement shorter than
// 5 points counts as left or down.
enum class Direction { Left, Right, Down, Up };
constexpr float kSwipeBias = 5;
Direction swipeDirection(TowPoint begin, TowPoint end);
const char* directionName(Direction d);

// Where the random numbers come from. A draw is one value of the C
// library's rand() (0 … 2^31 − 1; engine::crand by default); a pick is the
// engine's uniform integer in [min, max] (engine::random by default).
using TowDraw = std::function<int()>;
using TowPick = std::function<int(int min, int max)>;

// A draw reduced to 0 … m − 1, for any draw a source may give.
int drawModulo(int draw, int m);
// A spawned tile's value: 2 when draw · 2^-31 · 10 < 9, else 4.
int spawnValue(int draw);
// A new tap board's tile: draw mod 3 gives 2, 4 or 8.
int dealValue(int draw);
// A refilled tap tile: draw mod 10 gives 2 for 0 … 5, 4 for 6 … 8, 8 for 9.
int refillValue(int draw);

// The tap game's cell bands, by the point's integer part: a column of 100
// points from x 26 (the first reaches to the screen's left edge, x up to
// 125) up to x 525, a row of 100 from y 296 (the first from the bottom
// edge, y up to 295) up to y 695; −1 beyond. The bands are not the drawn
// 98-point cells.
int bandColumn(float x);
int bandRow(float y);
// The score of a tap group of n equal tiles of `value`: (n − 1) · value.
int groupScore(int groupSize, int value);

// The boards' text picture: one string per row, the top row first, the
// values separated by blanks, '.' for an empty cell ("2 . 4 8").
constexpr char kEmptyMark = '.';

}  // namespace merge
