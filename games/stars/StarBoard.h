#pragma once
// The pop-the-stars board as plain values: 10 columns of 10 cells, [column]
// [row], row 0 at the bottom, each cell a colour or empty, and the group
// search's flags. It carries the game's board operations under the play
// layers' names; every operation that the screen animates returns what
// happened, in the order the screen shows it.
#include <string>
#include <vector>

#include "engine/base/Random.h"

#include "games/stars/StarRules.h"

namespace stars {

struct StarCell {
    int column = 0;
    int row = 0;
    bool operator==(const StarCell& o) const { return column == o.column && row == o.row; }
    bool operator!=(const StarCell& o) const { return !(*this == o); }
};

// One star's move during a fall or a column closing.
struct StarMove {
    StarCell from;
    StarCell to;
};

// One star of a removed group, in removal order, with its floating value.
struct RemovedStar {
    StarCell cell;
    int colour = 0;
    int value = 0;
};

// What a removal did: the stars taken (column by column, bottom to top) and
// then the moves of the fall and the column closing, in the order made. A
// star may move twice (its fall, then its column's closing); applying the
// moves in order to a copy of the cells keeps that copy in step.
struct Removal {
    std::vector<RemovedStar> stars;
    std::vector<StarMove> moves;
};

// A tap under a mode's rule: the group size found (−1 on an empty cell) and,
// when it was large enough, the removal and its score.
struct TapResult {
    int groupSize = -1;
    bool removed = false;
    int score = 0;
    Removal removal;
};

// One star taken by a prop or the end sweep, with the size of its particle
// burst (0: none).
struct StarPop {
    StarCell cell;
    int colour = 0;
    int particles = 0;
};

struct BoomResult {
    std::vector<StarPop> pops;  // the neighbours in offset order, then the star itself
    std::vector<StarMove> moves;
};

// One step of the classic end sweep. `together` is set when the step took
// every star left (each raising a bonus label); `finished` when the board is
// empty after it and the sweep stops.
struct SweepStep {
    std::vector<StarPop> pops;
    bool together = false;
    bool finished = false;
};

class StarBoard {
public:
    static constexpr int kEmpty = -1;

    StarBoard();  // every cell empty

    // Fills the cells from a [column][row] table; `emptyValue` marks an empty
    // cell. Values below 0 are empty too.
    static StarBoard fromTable(const int (&table)[kColumns][kRows], int emptyValue);

    // The board's text picture (letters of StarRules.h): one string per row,
    // the top row first and row 0 last, column 0 the first character. A
    // picture of fewer rows or shorter rows fills the bottom-left corner; the
    // rest is empty.
    static StarBoard fromPicture(const std::vector<std::string>& rows);
    // The whole board as a picture of ten rows of ten letters, top row first.
    std::vector<std::string> picture() const;
    // The picture as one text, rows separated by '\n' (for logs).
    std::string pictureText() const;

    static bool inBoard(int column, int row) {
        return column >= 0 && column < kColumns && row >= 0 && row < kRows;
    }

    // kEmpty for an empty cell or one outside the board.
    int colourAt(int column, int row) const;
    bool hasStar(int column, int row) const { return colourAt(column, row) != kEmpty; }
    // A negative colour empties the cell; cells outside the board are ignored.
    // Any other value is kept as the star's colour (shown as yellow when it is
    // not 0 … 4) and matches only itself.
    void setStar(int column, int row, int colour);
    void clearCell(int column, int row) { setStar(column, row, kEmpty); }

    bool isSelected(int column, int row) const;
    void initAllStarSelected();
    // Group search from a cell: sets the flag on the 4-connected stars of its
    // colour (neighbours left, right, up, down) and returns their number; −1
    // when the cell is empty. Stars already flagged are not entered again.
    int findAllSame(int column, int row);
    int selectedCount() const;
    // Removes every flagged star, then starDown().
    Removal delSameStar();
    // Fall, then column closing. Afterwards each column fills rows 0 … k−1
    // and the non-empty columns fill columns 0 … m−1, in their old order.
    std::vector<StarMove> starDown();

    // A tap: clear the flags, search the group and remove it when it has at
    // least the mode's smallest size. A smaller group leaves the board as is.
    TapResult tap(int column, int row, StarMode mode);

    // End test. Classic: no two edge neighbours share a colour. Level: no
    // group of three or more remains; like the play layer's scan this runs the
    // group search without clearing the flags first and leaves them set.
    bool isFinish(StarMode mode);
    // Level rule on the finished board: won only when it is empty.
    bool isCleared() const { return totalStarNum() == 0; }
    int totalStarNum() const;
    // Whether the board keeps the invariant of starDown().
    bool isSettled() const;

    // Classic deal for a level, column by column, bottom to top: one draw per
    // cell, modulo 4 up to level 3 (no red) and modulo 5 from level 4 on,
    // mapped by colourFromDraw.
    void createStar(int level, const StarDraw& draw = engine::crand);
    // Boom prop on the star at a cell: its up to eight neighbours in the order
    // (−1,−1) (−1,0) (−1,+1) (0,−1) (0,+1) (+1,−1) (+1,0) (+1,+1), each with a
    // burst of 9 particles, then the star itself without one. No score. An
    // empty cell removes nothing. starDown() runs in every case.
    BoomResult runBoom(int column, int row);
    // All-colour prop: every star, column by column, gets the colour of a new
    // draw modulo 5 (all five colours, whatever the level).
    void runStick(const StarDraw& draw = engine::crand);
    // End sweep step with countdown a, scanning columns 9 … 0 and rows 0 … 9:
    // above 4 it takes the first star found (5 particles); at 4 or below it
    // takes every star, the k-th found from n left bursting 4·(n − k + 1).
    SweepStep popFinishStar(int a);

    bool operator==(const StarBoard& o) const;
    bool operator!=(const StarBoard& o) const { return !(*this == o); }

private:
    int searchFrom(int column, int row);

    int _cells[kColumns][kRows];
    bool _selected[kColumns][kRows];
};

}  // namespace stars
