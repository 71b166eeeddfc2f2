/*
 * Carries out the steps of a merge on a grid of numbers in which 0 means empty. The steps are tied
 * together by _flags: clearFlags() wipes old marks, findAllSame() marks a group, and delSameStar()
 * empties whatever is marked. addGridNum() then fills the holes. The last two return what they
 * changed, so a caller can show it without comparing boards.
 */
#include "games/merge/CompoundBoard.h"

namespace merge {
namespace {

// Neighbour order of the group search: left, right, above, below.
constexpr int kSideColumn[4] = {-1, 1, 0, 0};
// Rows count upwards, so the cell above is row + 1.
constexpr int kSideRow[4] = {0, 0, 1, -1};

}  // namespace

void CompoundBoard::deal(const TowDraw& draw) {
    for (int c = 0; c < _side; ++c)
        for (int r = 0; r < _side; ++r) set(c, r, dealValue(draw()));
    clearFlags();
}

void CompoundBoard::clearFlags() {
    for (auto& column : _flags) column.fill(false);
}

int CompoundBoard::findAllSame(int column, int row) {
    const int value = at(column, row);
    if (!value) return 0;
    // Depth first with an explicit stack: the same cells as the recursive
    // search, without its depth.
    int count = 0;
    std::vector<TowCell> pending{{column, row}};
    _flags[column][row] = true;
    while (!pending.empty()) {
        const TowCell cell = pending.back();
        pending.pop_back();
        ++count;
        for (int s = 0; s < 4; ++s) {
            const int c = cell.column + kSideColumn[s];
            const int r = cell.row + kSideRow[s];
            // inBoard() has to come first: it keeps the two array reads after it within range.
            if (!inBoard(c, r) || _flags[c][r] || _cells[c][r] != value) continue;
            // Flagged when stacked, not when taken off, so no cell is stacked twice. In a 2 x 2
            // block of equal tiles the corner opposite the tapped one is reached from two sides
            // but counted once.
            _flags[c][r] = true;
            pending.push_back({c, r});
        }
    }
    return count;
}

TapMerge CompoundBoard::delSameStar(int column, int row) {
    TapMerge merge;
    merge.tapped = {column, row};
    // Read before the loop, which empties the tapped tile along with the rest of its group.
    const int former = at(column, row);
    for (int c = 0; c < _side; ++c) {
        for (int r = 0; r < _side; ++r) {
            if (!_flags[c][r] || !_cells[c][r]) continue;
            merge.removed.push_back({{c, r}, _cells[c][r]});
            set(c, r, 0);
        }
    }
    merge.groupSize = static_cast<int>(merge.removed.size());
    merge.score = groupScore(merge.groupSize, former);
    // The new value does not depend on the group's size: three 4s and five 4s both leave an 8, and
    // only the score differs, 8 against 16.
    merge.newValue = 2 * former;
    set(column, row, merge.newValue);
    return merge;
}

std::vector<TowSpawn> CompoundBoard::addGridNum(const TowDraw& draw) {
    std::vector<TowSpawn> filled;
    for (int c = 0; c < _side; ++c) {
        for (int r = 0; r < _side; ++r) {
            if (_cells[c][r]) continue;
            filled.push_back({{c, r}, refillValue(draw())});
            set(c, r, filled.back().value);
        }
    }
    return filled;
}

bool CompoundBoard::runBoom(int column, int row) {
    if (at(column, row) <= 3) return false;
    set(column, row, 2);
    return true;
}

}  // namespace merge
