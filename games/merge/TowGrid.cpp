/*
 * Keeps the board in one corner of a fixed kMaxSide array and walks it in a single scan order,
 * column by column from the bottom up. values() and cellAt() agree on that order, so a list taken
 * out with values() goes back to the same cells through setValues(); reorder() relies on this.
 */
#include "games/merge/TowGrid.h"

#include <cstdlib>
#include <ctime>
#include <sstream>

namespace merge {

void reseedWithTime() { engine::csrand(static_cast<unsigned>(std::time(nullptr))); }

TowGrid::TowGrid(int side) : _side(side >= 1 && side <= kMaxSide ? side : 4) {}

TowGrid TowGrid::fromPicture(const std::vector<std::string>& rows) {
    // Rows past kMaxSide are ignored. An empty list gives height 0, so the loop below does not run
    // and the result is an empty 4 x 4 board.
    const int height = static_cast<int>(rows.size()) < kMaxSide ? static_cast<int>(rows.size()) : kMaxSide;
    TowGrid grid(height >= 1 ? height : 4);
    for (int i = 0; i < height; ++i) {
        std::istringstream words(rows[i]);
        std::string word;
        for (int column = 0; column < grid._side && words >> word; ++column) {
            char* end = nullptr;
            const long value = std::strtol(word.c_str(), &end, 10);
            // The number must fill the whole word, so "12x" leaves its cell empty. The row is
            // flipped because the picture starts at the top: with 4 rows, text row 0 fills board
            // row 3.
            if (end != word.c_str() && *end == '\0') grid.set(column, height - 1 - i, static_cast<int>(value));
        }
    }
    return grid;
}

std::vector<std::string> TowGrid::picture() const {
    std::vector<std::string> rows;
    for (int r = _side - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < _side; ++c) {
            if (c) line += ' ';
            line += _cells[c][r] ? std::to_string(_cells[c][r]) : std::string(1, kEmptyMark);
        }
        rows.push_back(line);
    }
    return rows;
}

std::string TowGrid::pictureText() const {
    std::string text;
    for (const std::string& row : picture()) {
        if (!text.empty()) text += '\n';
        text += row;
    }
    return text;
}

int TowGrid::at(int column, int row) const { return inBoard(column, row) ? _cells[column][row] : 0; }

void TowGrid::set(int column, int row, int value) {
    if (inBoard(column, row)) _cells[column][row] = value > 0 ? value : 0;
}

std::vector<int> TowGrid::values() const {
    std::vector<int> out;
    out.reserve(cellCount());
    for (int c = 0; c < _side; ++c)
        for (int r = 0; r < _side; ++r) out.push_back(_cells[c][r]);
    return out;
}

bool TowGrid::setValues(const std::vector<int>& values) {
    if (static_cast<int>(values.size()) != cellCount()) return false;
    // Index i is column * side + row, as values() laid it out: at side 4, index 6 is column 1, row
    // 2.
    for (int i = 0; i < cellCount(); ++i) set(cellAt(i), values[i]);
    return true;
}

std::vector<TowCell> TowGrid::emptyCells() const {
    std::vector<TowCell> out;
    for (int c = 0; c < _side; ++c)
        for (int r = 0; r < _side; ++r)
            if (!_cells[c][r]) out.push_back({c, r});
    return out;
}

int TowGrid::emptyCount() const {
    int n = 0;
    for (int c = 0; c < _side; ++c)
        for (int r = 0; r < _side; ++r) n += _cells[c][r] == 0;
    return n;
}

int TowGrid::tileSum() const {
    int sum = 0;
    for (int c = 0; c < _side; ++c)
        for (int r = 0; r < _side; ++r) sum += _cells[c][r];
    return sum;
}

bool TowGrid::hasEqualNeighbours() const {
    for (int c = 0; c < _side; ++c) {
        for (int r = 0; r < _side; ++r) {
            const int v = _cells[c][r];
            // Without this skip, two empty cells side by side would count as an equal pair.
            if (!v) continue;
            // Looking right and up is enough, because every neighbouring pair is met from its left
            // or its lower cell.
            if (c + 1 < _side && _cells[c + 1][r] == v) return true;
            if (r + 1 < _side && _cells[c][r + 1] == v) return true;
        }
    }
    return false;
}

void TowGrid::reorder(const TowDraw& draw, const std::function<void()>& reseed) {
    std::vector<int> left = values();
    std::vector<int> shuffled;
    shuffled.reserve(left.size());
    for (int n = static_cast<int>(left.size()); n >= 1; --n) {
        // An empty function skips the reseeding, so the order then rests on draw alone.
        if (reseed) reseed();
        const int index = drawModulo(draw(), n);
        shuffled.push_back(left[index]);
        // Taking the value out means it cannot be picked twice, so the tiles and the empty cells
        // keep their numbers and only change places. With 2, 4, 0, 8 and a draw that gives 6 each
        // time, the indices are 2, 0, 0, 0 and the new order is 0, 2, 4, 8.
        left.erase(left.begin() + index);
    }
    setValues(shuffled);
}

bool TowGrid::operator==(const TowGrid& o) const {
    if (_side != o._side) return false;
    for (int c = 0; c < _side; ++c)
        for (int r = 0; r < _side; ++r)
            if (_cells[c][r] != o._cells[c][r]) return false;
    return true;
}

}  // namespace merge
