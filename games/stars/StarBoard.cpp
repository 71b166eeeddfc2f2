/*
 * Keeps the board as columns of colour values beside an equal grid of selection flags, and
 * computes taps, the boom, the recolouring and the final sweep on them. A tap clears the flags,
 * marks the connected group and, if it is large enough, removes it. Removal and boom both finish
 * with starDown, which closes the gaps and reports each move, while the final sweep leaves its
 * gaps open. Row 0 is the bottom row.
 */
#include "games/stars/StarBoard.h"

namespace stars {
namespace {

// Neighbour order of the group search: left, right, up, down.
constexpr int kSideColumn[4] = {-1, 1, 0, 0};
// Read together with kSideColumn at the same index; up is +1 because rows count from the bottom.
constexpr int kSideRow[4] = {0, 0, 1, -1};

// A draw reduced to 0 … m−1; a source that returns a negative value still
// gives a valid draw.
int drawModulo(const StarDraw& draw, int m) {
    // The remainder takes the sign of the draw: −7 % 5 is −2, which becomes 3.
    int d = draw() % m;
    return d < 0 ? d + m : d;
}

}  // namespace

StarBoard::StarBoard() {
    for (auto& column : _cells)
        for (int& cell : column) cell = kEmpty;
    initAllStarSelected();
}

// The table may use its own value for an empty cell; such cells are skipped and keep the kEmpty
// set by the constructor.
StarBoard StarBoard::fromTable(const int (&table)[kColumns][kRows], int emptyValue) {
    StarBoard board;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (table[c][r] != emptyValue) board.setStar(c, r, table[c][r]);
    return board;
}

StarBoard StarBoard::fromPicture(const std::vector<std::string>& rows) {
    StarBoard board;
    const int height = static_cast<int>(rows.size());
    for (int i = 0; i < height; ++i) {
        // The first string is the top row: of three strings, string 0 lands in row 2 and string 2
        // in row 0, so a short picture rests on the bottom. Cells beyond the board are dropped by
        // setStar.
        const int row = height - 1 - i;
        for (int column = 0; column < static_cast<int>(rows[i].size()); ++column)
            board.setStar(column, row, colourOfLetter(rows[i][column]));
    }
    return board;
}

std::vector<std::string> StarBoard::picture() const {
    std::vector<std::string> rows;
    for (int r = kRows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < kColumns; ++c) line += colourLetter(_cells[c][r]);
        rows.push_back(line);
    }
    return rows;
}

std::string StarBoard::pictureText() const {
    std::string text;
    for (const std::string& row : picture()) {
        if (!text.empty()) text += '\n';
        text += row;
    }
    return text;
}

int StarBoard::colourAt(int column, int row) const {
    return inBoard(column, row) ? _cells[column][row] : kEmpty;
}

// Any negative colour is stored as kEmpty, so emptiness has one value to compare with. The flag is
// cleared so that a new star does not inherit its predecessor's selection.
void StarBoard::setStar(int column, int row, int colour) {
    if (!inBoard(column, row)) return;
    _cells[column][row] = colour < 0 ? kEmpty : colour;
    _selected[column][row] = false;
}

bool StarBoard::isSelected(int column, int row) const { return inBoard(column, row) && _selected[column][row]; }

void StarBoard::initAllStarSelected() {
    for (auto& column : _selected)
        for (bool& flag : column) flag = false;
}

// Counts only cells not yet marked, so flags left from an earlier search shorten the result; tap
// clears them first. An empty cell or one off the board gives −1.
int StarBoard::findAllSame(int column, int row) {
    if (!hasStar(column, row)) return -1;
    return searchFrom(column, row);
}

int StarBoard::searchFrom(int column, int row) {
    // Marked before the neighbours are visited, otherwise two equal stars would call each other
    // without end.
    _selected[column][row] = true;
    const int colour = _cells[column][row];
    int count = 1;
    for (int side = 0; side < 4; ++side) {
        const int c = column + kSideColumn[side];
        const int r = row + kSideRow[side];
        // The board test has to come first, as it guards the two array reads after it.
        if (!inBoard(c, r) || _cells[c][r] != colour || _selected[c][r]) continue;
        count += searchFrom(c, r);
    }
    return count;
}

int StarBoard::selectedCount() const {
    int n = 0;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) n += (_selected[c][r] && _cells[c][r] != kEmpty) ? 1 : 0;
    return n;
}

Removal StarBoard::delSameStar() {
    Removal removal;
    // Counted before anything is cleared, because each label needs the size of the whole group as
    // well as the star's place k, which runs from 1 to n by column and then upward.
    const int n = selectedCount();
    removal.stars.reserve(static_cast<size_t>(n));
    int k = 0;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!_selected[c][r] || _cells[c][r] == kEmpty) continue;
            ++k;
            removal.stars.push_back({{c, r}, _cells[c][r], starValueLabel(n, k)});
            clearCell(c, r);
        }
    }
    // Runs only after the whole group is gone, so the stars fall once, straight to their final
    // rows.
    removal.moves = starDown();
    return removal;
}

std::vector<StarMove> StarBoard::starDown() {
    std::vector<StarMove> moves;
    // Fall: each gap takes the lowest star above it.
    for (int c = 0; c < kColumns; ++c) {
        // Going upward keeps the stars in order. With stars in rows 0 and 3 only, row 1 takes the
        // star from row 3, then row 2 finds nothing above and the column is done.
        for (int r = 0; r < kRows; ++r) {
            if (_cells[c][r] != kEmpty) continue;
            int k = r + 1;
            while (k < kRows && _cells[c][k] == kEmpty) ++k;
            if (k == kRows) break;  // nothing above: the rest of the column is empty
            _cells[c][r] = _cells[c][k];
            // The flag travels with its star, here and in the column step below.
            _selected[c][r] = _selected[c][k];
            _cells[c][k] = kEmpty;
            _selected[c][k] = false;
            moves.push_back({{c, k}, {c, r}});
        }
    }
    // Column closing: an empty column takes the nearest non-empty one to its right.
    for (int j = 0; j < kColumns; ++j) {
        // After the fall an empty bottom cell means an empty column, so one cell is enough to
        // test. If columns 2 and 3 are empty, column 2 takes column 4 and column 3 then takes
        // column 5.
        if (_cells[j][0] != kEmpty) continue;
        int k = j + 1;
        while (k < kColumns && _cells[k][0] == kEmpty) ++k;
        if (k == kColumns) break;
        for (int r = 0; r < kRows; ++r) {
            if (_cells[k][r] == kEmpty) continue;
            _cells[j][r] = _cells[k][r];
            _selected[j][r] = _selected[k][r];
            _cells[k][r] = kEmpty;
            _selected[k][r] = false;
            // A star that fell and then shifts has two entries, the second starting where the
            // first ended, so the moves must be applied in list order.
            moves.push_back({{k, r}, {j, r}});
        }
    }
    return moves;
}

TapResult StarBoard::tap(int column, int row, StarMode mode) {
    TapResult result;
    initAllStarSelected();
    result.groupSize = findAllSame(column, row);
    // A group that is too small stays marked and its size is still reported, but no star changes.
    if (result.groupSize < minGroupSize(mode)) return result;
    result.removed = true;
    result.score = groupScore(result.groupSize);
    result.removal = delSameStar();
    return result;
}

// Looks for a star that still has a removable group. Classic needs just one equal neighbour; the
// other case measures the neighbour's group with findAllSame, which sets flags, and so the method
// is not const.
bool StarBoard::isFinish(StarMode mode) {
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (_cells[c][r] == kEmpty) continue;
            for (int side = 0; side < 4; ++side) {
                const int nc = c + kSideColumn[side];
                const int nr = r + kSideRow[side];
                if (!hasStar(nc, nr)) continue;
                if (mode == StarMode::Classic) {
                    if (_cells[nc][nr] == _cells[c][r]) return false;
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
    for (const auto& column : _cells)
        for (int cell : column) n += cell != kEmpty ? 1 : 0;
    return n;
}

bool StarBoard::isSettled() const {
    // Column heights 3, 2, 0, 0 are settled; 3, 0, 2 are not, because a filled column follows an
    // empty one.
    bool columnsEnded = false;
    for (int c = 0; c < kColumns; ++c) {
        int height = 0;
        while (height < kRows && _cells[c][height] != kEmpty) ++height;
        for (int r = height; r < kRows; ++r)
            if (_cells[c][r] != kEmpty) return false;  // a gap under a star
        if (height == 0) columnsEnded = true;
        else if (columnsEnded) return false;  // a column after an empty one
    }
    return true;
}

void StarBoard::createStar(int level, const StarDraw& draw) {
    // Levels up to 3 draw from four values, later ones from five. Each cell takes one draw, column
    // by column from the bottom, so the same draws give the same board.
    const int m = level <= 3 ? 4 : 5;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) setStar(c, r, colourFromDraw(drawModulo(draw, m)));
}

BoomResult StarBoard::runBoom(int column, int row) {
    static constexpr int kOffsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    BoomResult result;
    // An empty or outside centre pops nothing, yet starDown still runs below.
    if (hasStar(column, row)) {
        for (const auto& offset : kOffsets) {
            const int c = column + offset[0];
            const int r = row + offset[1];
            if (!hasStar(c, r)) continue;
            // The colour is read into the result before clearCell wipes it. Neighbours come first
            // and the centre last; a corner star has at most three neighbours.
            result.pops.push_back({{c, r}, _cells[c][r], 9});
            clearCell(c, r);
        }
        result.pops.push_back({{column, row}, _cells[column][row], 0});
        clearCell(column, row);
    }
    result.moves = starDown();
    return result;
}

// Redraws the colour of each star in place. Empty cells use no draw, so the shape of the board
// stays the same.
void StarBoard::runStick(const StarDraw& draw) {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (_cells[c][r] != kEmpty) setStar(c, r, colourFromDraw(drawModulo(draw, kColourCount)));
}

// With `a` up to 4 one call clears the whole board; above that each call takes a single star, from
// the rightmost filled column and its lowest star, and the caller repeats until `finished`.
SweepStep StarBoard::popFinishStar(int a) {
    SweepStep step;
    step.together = a <= 4;
    int left = totalStarNum();
    for (int c = kColumns - 1; c >= 0; --c) {
        for (int r = 0; r < kRows; ++r) {
            if (_cells[c][r] == kEmpty) continue;
            // `left` still includes this star: three remaining stars get 12, 8 and 4 when popped
            // together.
            step.pops.push_back({{c, r}, _cells[c][r], step.together ? 4 * left : 5});
            clearCell(c, r);
            --left;
            if (!step.together) {
                step.finished = left == 0;
                return step;
            }
        }
    }
    // Also reached when the board was already empty, which gives a finished step without pops.
    step.finished = true;
    return step;
}

// Compares colours only; boards that differ just in their selection are equal.
bool StarBoard::operator==(const StarBoard& o) const {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (_cells[c][r] != o._cells[c][r]) return false;
    return true;
}

}  // namespace stars
