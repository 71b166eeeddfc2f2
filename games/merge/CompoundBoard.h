#pragma once
// The tap game's 5 x 5 board as plain values: the deal, the group search and
// its removal into the tapped tile, the refill, the end test, and the board
// step of the bomb prop (rearrange is the grid's).
#include <array>
#include <vector>

#include "engine/base/Random.h"
#include "games/merge/TowGrid.h"

namespace merge {

// What a group's merge did: every tile of the group with the value it had
// (scan order, the tapped tile among them), the tapped tile and its new
// value, and the score.
struct TapMerge {
    int groupSize = 0;
    std::vector<TowSpawn> removed;
    TowCell tapped;
    int newValue = 0;
    int score = 0;
};

class CompoundBoard : public TowGrid {
public:
    CompoundBoard() : TowGrid(kCompoundSide) {}
    // A grid of another side is taken empty.
    explicit CompoundBoard(const TowGrid& grid) : TowGrid(grid.side() == kCompoundSide ? grid : TowGrid(kCompoundSide)) {}
    static CompoundBoard fromPicture(const std::vector<std::string>& rows) {
        return CompoundBoard(TowGrid::fromPicture(rows));
    }

    // A new board: every cell, column by column, gets dealValue of one draw.
    void deal(const TowDraw& draw = engine::crand);

    bool isFlagged(int column, int row) const { return inBoard(column, row) && _flags[column][row]; }
    void clearFlags();
    // The group search from a cell: it is flagged first, then every
    // neighbour (left, right, above, below) on the board that holds its
    // value and is not yet flagged, and on from each. Returns the number of
    // flagged tiles; 0 on an empty cell or off the board. Flags already set
    // stay (clear them first).
    int findAllSame(int column, int row);
    // The flagged tiles empty, the tapped one then holds twice its former
    // value; the score is (group size − 1) · that former value.
    TapMerge delSameStar(int column, int row);

    // Every empty cell, in scan order, gets refillValue of one draw.
    std::vector<TowSpawn> addGridNum(const TowDraw& draw = engine::crand);

    // Over when no tile has a neighbour of its value.
    bool isFinish() const { return !hasEqualNeighbours(); }

    // The bomb on a cell: a tile above 3 becomes 2 (true: the bomb is
    // spent); a 2, an empty cell or a cell off the board change nothing.
    bool runBoom(int column, int row);

private:
    std::array<std::array<bool, kCompoundSide>, kCompoundSide> _flags{};
};

}  // namespace merge
