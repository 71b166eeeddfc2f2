#pragma once
// The swipe game's board as plain values (4 x 4, 5 x 5 or 6 x 6): the move of
// a swipe with its merge and compaction passes, the spawn of a new tile, the
// end test, and the board steps of the bomb and rearrange props.
#include <optional>

#include "engine/base/Random.h"
#include "games/merge/TowGrid.h"

namespace merge {

// What a move did. `result` is 1 when a merge happened, else 2 when a tile
// moved, else 0; `score` is the sum of the merged tiles' new values.
struct MoveResult {
    static constexpr int kNothing = 0;
    static constexpr int kMerged = 1;
    static constexpr int kMoved = 2;
    int result = kNothing;
    int score = 0;
    int merges = 0;
};

// What a bomb blast did: whether it emptied a tile (which disarms the bomb)
// and the tile spawned after it, if any.
struct TowBoom {
    bool hit = false;
    std::optional<TowSpawn> spawn;
};

class TowBoard : public TowGrid {
public:
    explicit TowBoard(int side = 4) : TowGrid(side) {}
    explicit TowBoard(const TowGrid& grid) : TowGrid(grid) {}
    static TowBoard fromPicture(const std::vector<std::string>& rows) { return TowBoard(TowGrid::fromPicture(rows)); }

    // A swipe, line by line (columns for up and down, rows for left and
    // right), each line from its target side. The merge pass remembers the
    // last tile met; the next tile of its value (the one farther from the
    // target side) doubles, the remembered one empties, and nothing is
    // remembered any more, so a merged tile does not merge again. The
    // compaction pass then moves every tile towards the target side, in
    // order.
    MoveResult move(Direction direction);
    // Whether a move in that direction would change the board.
    bool canMove(Direction direction) const;

    // A new tile on an empty cell picked uniformly (scan order) by `pick`,
    // 2 or 4 by spawnValue of one draw; nothing on a full board.
    std::optional<TowSpawn> randomCreate(const TowPick& pick = engine::random, const TowDraw& draw = engine::crand);

    // Over when no cell is empty and no two neighbours are equal.
    bool isOver() const { return emptyCount() == 0 && !hasEqualNeighbours(); }

    // The bomb on a cell (column or row −1: off the board): a tile there
    // empties. Then, when the cells empty in scan order before the first
    // tile number at least side² − 1 (the board is empty, or its only tile
    // stands in the last cell of the scan), one tile is spawned.
    TowBoom runBoom(int column, int row, const TowPick& pick = engine::random, const TowDraw& draw = engine::crand);

private:
    TowCell lineCell(Direction direction, int line, int k) const;
};

}  // namespace merge
