#pragma once
// The sliding-number board as plain values: N x N cells, [column][row],
// column 0 on the left and row 0 at the bottom, each holding its number
// (0 is the blank). A move slides the tiles of the blank's row or column
// toward the blank, one cell each, and returns what moved in the order the
// tiles moved, with the shift's result (HRRules.h).
#include <string>
#include <vector>

#include "games/sliding/HRRules.h"

namespace sliding {

struct HRCell {
    int column = -1;
    int row = -1;
    bool operator==(const HRCell& o) const { return column == o.column && row == o.row; }
    bool operator!=(const HRCell& o) const { return !(*this == o); }
};

// One tile's slide into the blank next to it.
struct TileMove {
    HRCell from;
    HRCell to;
    int number = 0;
};

struct ShiftResult {
    int result = kShiftNone;  // kShiftNone, kShiftMoved or kShiftOnGoal
    std::vector<TileMove> moves;
};

// A touch's move: how many tiles it may shift along a row and along a
// column (the distance of the touched cell from the blank), and the shift.
struct MoveResult {
    int hBudget = 0;
    int vBudget = 0;
    ShiftResult shift;
};

class HRBoard {
public:
    // A board of size n (kept within 3 … 10) with every cell blank.
    explicit HRBoard(int n = kMinSize);
    // The solved board of size n.
    static HRBoard goal(int n);
    // A board from a level line's numbers: the k-th number (0-based) is
    // column k div n, row k mod n. The numbers are taken as they are (the
    // level reader has checked them).
    static HRBoard fromNumbers(int n, const std::vector<int>& numbers);
    // A board from its text picture: rows from the top, numbers apart by
    // blanks, '.' or 0 the blank; the row count is the size.
    static HRBoard fromPicture(const std::vector<std::string>& rows);

    int size() const { return _n; }
    int at(int column, int row) const { return _cells[column][row]; }
    void set(int column, int row, int number) { _cells[column][row] = number; }
    // The numbers in level-line order (column by column, each from the bottom).
    std::vector<int> numbers() const;

    // The cell holding 0, scanning each column from the left, each from the
    // bottom; the last found wins. {-1, -1} when there is none.
    HRCell findBlank() const;

    // The four shifts of at most `budget` tiles, each stopping at the
    // board's edge: left moves the tiles right of the blank to the left
    // (the blank travels right), right the tiles left of it, down the
    // tiles above it, up the tiles below it.
    ShiftResult leftRowAdd(int budget);
    ShiftResult rightRowAdd(int budget);
    ShiftResult downColAdd(int budget);
    ShiftResult upColAdd(int budget);
    ShiftResult shift(Direction direction, int budget);

    // The move of a touch that started on `touched`: the budgets come from
    // the touched cell's distance to the blank, the shift is always in the
    // blank's row or column. A board without a blank moves nothing.
    MoveResult move(HRCell touched, Direction direction);

    // Every cell holds its goal number.
    bool hadOver() const;
    bool onGoal(int column, int row) const { return _cells[column][row] == goalNumber(_n, column, row); }

    // The text picture: rows from the top, numbers right-aligned in fields
    // as wide as the largest, the blank as '.'.
    std::vector<std::string> picture() const;
    std::string pictureText() const;

    bool operator==(const HRBoard& o) const;
    bool operator!=(const HRBoard& o) const { return !(*this == o); }

private:
    ShiftResult slide(int dColumn, int dRow, int budget);

    int _n;
    int _cells[kMaxSize][kMaxSize] = {};
};

}  // namespace sliding
