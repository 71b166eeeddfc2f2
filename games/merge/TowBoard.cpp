/*
 * Slides, merges and refills a grid of numbers in which 0 is empty. move() treats each line on its
 * own and reaches its cells through lineCell(), which maps all four directions onto one, so the
 * two passes are written only once. canMove() tries the same move on a copy, and randomCreate()
 * serves both as a step of its own and as part of runBoom().
 */
#include "games/merge/TowBoard.h"

namespace merge {

TowCell TowBoard::lineCell(Direction direction, int line, int k) const {
    switch (direction) {
        case Direction::Down: return {line, k};
        case Direction::Up: return {line, _side - 1 - k};
        case Direction::Left: return {k, line};
        case Direction::Right: return {_side - 1 - k, line};
    }
    return {line, k};
}

MoveResult TowBoard::move(Direction direction) {
    MoveResult result;
    bool moved = false;
    for (int line = 0; line < _side; ++line) {
        // Merge pass.
        int remembered = -1;
        for (int k = 0; k < _side; ++k) {
            const TowCell cell = lineCell(direction, line, k);
            const int v = at(cell);
            if (!v) continue;
            if (remembered >= 0 && at(lineCell(direction, line, remembered)) == v) {
                set(cell, 2 * v);
                set(lineCell(direction, line, remembered), 0);
                result.score += 2 * v;
                ++result.merges;
                remembered = -1;
            } else {
                // Empty cells are skipped above without touching this, so equal tiles with a gap
                // between them still merge.
                remembered = k;
            }
        }
        // Compaction pass.
        for (int k = 0; k < _side; ++k) {
            const TowCell cell = lineCell(direction, line, k);
            if (at(cell)) continue;
            int j = k + 1;
            while (j < _side && !at(lineCell(direction, line, j))) ++j;
            // No tile is left further along, so the rest of the line is empty already.
            if (j == _side) break;
            const TowCell from = lineCell(direction, line, j);
            set(cell, at(from));
            set(from, 0);
            moved = true;
        }
    }
    // Merges are tested first: a merge leaves a gap that compaction closes, so moved is true then
    // as well.
    if (result.merges) result.result = MoveResult::kMerged;
    else if (moved) result.result = MoveResult::kMoved;
    return result;
}

bool TowBoard::canMove(Direction direction) const {
    TowBoard copy = *this;
    return copy.move(direction).result != MoveResult::kNothing;
}

std::optional<TowSpawn> TowBoard::randomCreate(const TowPick& pick, const TowDraw& draw) {
    const std::vector<TowCell> empty = emptyCells();
    // A full board gets no tile. The return also keeps n at 1 or more for the range and the modulo
    // below.
    if (empty.empty()) return std::nullopt;
    const int n = static_cast<int>(empty.size());
    // A replaced pick that leaves the range still names an empty cell.
    const int index = drawModulo(pick(0, n - 1), n);
    const TowSpawn spawn{empty[index], spawnValue(draw())};
    set(spawn.cell, spawn.value);
    return spawn;
}

TowBoom TowBoard::runBoom(int column, int row, const TowPick& pick, const TowDraw& draw) {
    TowBoom boom;
    if (at(column, row)) {
        set(column, row, 0);
        boom.hit = true;
    }
    int leading = 0;
    while (leading < cellCount() && !at(cellAt(leading))) ++leading;
    if (leading >= cellCount() - 1) boom.spawn = randomCreate(pick, draw);
    return boom;
}

}  // namespace merge
