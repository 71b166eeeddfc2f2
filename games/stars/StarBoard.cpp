#include "games/stars/StarBoard.h"

#include "engine/base/Random.h"

namespace stars {
namespace {

// Neighbour order of the group search: left, right, up, down.
constexpr int kSideColumn[4] = {-1, 1, 0, 0};
constexpr int kSideRow[4] = {0, 0, 1, -1};

// A draw of the C library's generator reduced to 0 … m−1; a replaced
// generator that returns a negative value still gives a valid draw.
int drawModulo(int m) {
    int d = engine::crand() % m;
    return d < 0 ? d + m : d;
}

}  // namespace

StarBoard::StarBoard() {
    for (auto& column : cells_)
        for (int& cell : column) cell = kEmpty;
    initAllStarSelected();
}

StarBoard StarBoard::fromTable(const int (&table)[kColumns][kRows], int emptyValue) {
    StarBoard board;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (table[c][r] != emptyValue) board.setStar(c, r, table[c][r]);
    return board;
}

int StarBoard::colourAt(int column, int row) const {
    return inBoard(column, row) ? cells_[column][row] : kEmpty;
}

void StarBoard::setStar(int column, int row, int colour) {
    if (!inBoard(column, row)) return;
    cells_[column][row] = colour < 0 ? kEmpty : colour;
    selected_[column][row] = false;
}

bool StarBoard::isSelected(int column, int row) const { return inBoard(column, row) && selected_[column][row]; }

void StarBoard::initAllStarSelected() {
    for (auto& column : selected_)
        for (bool& flag : column) flag = false;
}

int StarBoard::findAllSame(int column, int row) {
    if (!hasStar(column, row)) return -1;
    return searchFrom(column, row);
}

int StarBoard::searchFrom(int column, int row) {
    selected_[column][row] = true;
    const int colour = cells_[column][row];
    int count = 1;
    for (int side = 0; side < 4; ++side) {
        const int c = column + kSideColumn[side];
        const int r = row + kSideRow[side];
        if (!inBoard(c, r) || cells_[c][r] != colour || selected_[c][r]) continue;
        count += searchFrom(c, r);
    }
    return count;
}

int StarBoard::selectedCount() const {
    int n = 0;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) n += (selected_[c][r] && cells_[c][r] != kEmpty) ? 1 : 0;
    return n;
}

Removal StarBoard::delSameStar() {
    Removal removal;
    const int n = selectedCount();
    int k = 0;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!selected_[c][r] || cells_[c][r] == kEmpty) continue;
            ++k;
            removal.stars.push_back({{c, r}, cells_[c][r], starValueLabel(n, k)});
            clearCell(c, r);
        }
    }
    removal.moves = starDown();
    return removal;
}

std::vector<StarMove> StarBoard::starDown() {
    std::vector<StarMove> moves;
    // Fall: each gap takes the lowest star above it.
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (cells_[c][r] != kEmpty) continue;
            int k = r + 1;
            while (k < kRows && cells_[c][k] == kEmpty) ++k;
            if (k == kRows) break;  // nothing above: the rest of the column is empty
            cells_[c][r] = cells_[c][k];
            selected_[c][r] = selected_[c][k];
            cells_[c][k] = kEmpty;
            selected_[c][k] = false;
            moves.push_back({{c, k}, {c, r}});
        }
    }
    // Column closing: an empty column takes the nearest non-empty one to its right.
    for (int j = 0; j < kColumns; ++j) {
        if (cells_[j][0] != kEmpty) continue;
        int k = j + 1;
        while (k < kColumns && cells_[k][0] == kEmpty) ++k;
        if (k == kColumns) break;
        for (int r = 0; r < kRows; ++r) {
            if (cells_[k][r] == kEmpty) continue;
            cells_[j][r] = cells_[k][r];
            selected_[j][r] = selected_[k][r];
            cells_[k][r] = kEmpty;
            selected_[k][r] = false;
            moves.push_back({{k, r}, {j, r}});
        }
    }
    return moves;
}

TapResult StarBoard::tap(int column, int row, StarMode mode) {
    TapResult result;
    initAllStarSelected();
    result.groupSize = findAllSame(column, row);
    if (result.groupSize < minGroupSize(mode)) return result;
    result.removed = true;
    result.score = groupScore(result.groupSize);
    result.removal = delSameStar();
    return result;
}

bool StarBoard::isFinish(StarMode mode) {
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (cells_[c][r] == kEmpty) continue;
            for (int side = 0; side < 4; ++side) {
                const int nc = c + kSideColumn[side];
                const int nr = r + kSideRow[side];
                if (!hasStar(nc, nr)) continue;
                if (mode == StarMode::Classic) {
                    if (cells_[nc][nr] == cells_[c][r]) return false;
                } else if (findAllSame(nc, nr) >= minGroupSize(mode)) {
                    return false;
                }
            }
        }
    }
    return true;
}

int StarBoard::totalStarNum() const {
    int n = 0;
    for (const auto& column : cells_)
        for (int cell : column) n += cell != kEmpty ? 1 : 0;
    return n;
}

bool StarBoard::isSettled() const {
    bool columnsEnded = false;
    for (int c = 0; c < kColumns; ++c) {
        int height = 0;
        while (height < kRows && cells_[c][height] != kEmpty) ++height;
        for (int r = height; r < kRows; ++r)
            if (cells_[c][r] != kEmpty) return false;  // a gap under a star
        if (height == 0) columnsEnded = true;
        else if (columnsEnded) return false;  // a column after an empty one
    }
    return true;
}

void StarBoard::createStar(int level) {
    const int m = level <= 3 ? 4 : 5;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) setStar(c, r, colourFromDraw(drawModulo(m)));
}

BoomResult StarBoard::runBoom(int column, int row) {
    static constexpr int kOffsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    BoomResult result;
    if (hasStar(column, row)) {
        for (const auto& offset : kOffsets) {
            const int c = column + offset[0];
            const int r = row + offset[1];
            if (!hasStar(c, r)) continue;
            result.pops.push_back({{c, r}, cells_[c][r], 9});
            clearCell(c, r);
        }
        result.pops.push_back({{column, row}, cells_[column][row], 0});
        clearCell(column, row);
    }
    result.moves = starDown();
    return result;
}

void StarBoard::runStick() {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (cells_[c][r] != kEmpty) setStar(c, r, colourFromDraw(drawModulo(5)));
}

SweepStep StarBoard::popFinishStar(int a) {
    SweepStep step;
    step.together = a <= 4;
    int left = totalStarNum();
    for (int c = kColumns - 1; c >= 0; --c) {
        for (int r = 0; r < kRows; ++r) {
            if (cells_[c][r] == kEmpty) continue;
            step.pops.push_back({{c, r}, cells_[c][r], step.together ? 4 * left : 5});
            clearCell(c, r);
            --left;
            if (!step.together) {
                step.finished = left == 0;
                return step;
            }
        }
    }
    step.finished = true;
    return step;
}

bool StarBoard::operator==(const StarBoard& o) const {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (cells_[c][r] != o.cells_[c][r]) return false;
    return true;
}

}  // namespace stars
