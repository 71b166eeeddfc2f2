#pragma once
// A square board of numbered cells as plain values, shared by both merge
// games: side 1 … 6, indexed [column][row] with column 0 at the left and
// row 0 at the bottom, 0 for an empty cell. It holds what both boards do
// alike: the scan order, the text picture, the neighbour test and the
// rearrange.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "games/merge/TowRules.h"

namespace merge {

struct TowCell {
    int column = 0;
    int row = 0;
    bool operator==(const TowCell& o) const { return column == o.column && row == o.row; }
    bool operator!=(const TowCell& o) const { return !(*this == o); }
};

// A tile that a step gave a value (a spawn, a refill).
struct TowSpawn {
    TowCell cell;
    int value = 0;
};

// What rearrange draws before each pick: the C generator reseeded with the
// current time in seconds (engine::csrand(time)).
void reseedWithTime();

class TowGrid {
public:
    // An empty board; a side outside 1 … kMaxSide is taken as 4.
    explicit TowGrid(int side = 4);

    // The text picture (TowRules.h): as many rows as the side, the top row
    // first. The side is the number of rows (at most kMaxSide); a row with
    // fewer values leaves the rest empty; a word that is no number is an
    // empty cell.
    static TowGrid fromPicture(const std::vector<std::string>& rows);
    std::vector<std::string> picture() const;
    std::string pictureText() const;  // rows separated by '\n'

    int side() const { return _side; }
    int cellCount() const { return _side * _side; }
    bool inBoard(int column, int row) const {
        return column >= 0 && column < _side && row >= 0 && row < _side;
    }
    // 0 for an empty cell and for one off the board.
    int at(int column, int row) const;
    int at(TowCell cell) const { return at(cell.column, cell.row); }
    // Cells off the board are ignored; a negative value empties the cell.
    void set(int column, int row, int value);
    void set(TowCell cell, int value) { set(cell.column, cell.row, value); }

    // Scan order: column 0 from the bottom up, then column 1, and so on.
    TowCell cellAt(int index) const { return {index / _side, index % _side}; }
    std::vector<int> values() const;
    // False, changing nothing, unless there is one value per cell.
    bool setValues(const std::vector<int>& values);
    std::vector<TowCell> emptyCells() const;
    int emptyCount() const;
    int tileCount() const { return cellCount() - emptyCount(); }
    int tileSum() const;

    // Whether two tiles next to each other in a row or a column have equal
    // values (empty cells match nothing).
    bool hasEqualNeighbours() const;

    // Rearrange: the values in scan order, empty cells included; for
    // n = cells down to 1, `reseed` runs, then the value at index
    // draw() mod n is taken out of those left and appended to a new list;
    // the cells then take the new list in scan order.
    void reorder(const TowDraw& draw = engine::crand, const std::function<void()>& reseed = reseedWithTime);

    bool operator==(const TowGrid& o) const;
    bool operator!=(const TowGrid& o) const { return !(*this == o); }

protected:
    int _side;
    std::array<std::array<int, kMaxSide>, kMaxSide> _cells{};
};

}  // namespace merge
