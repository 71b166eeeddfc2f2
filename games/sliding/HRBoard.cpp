/*
 * Holds the puzzle's numbers and changes them by walking the blank through its row or column. A
 * touch goes through move(), which sets the budget, then shift() and one of the four adds to
 * slide(), whose loop they share. The blank's place is not stored but searched for on each move,
 * so set() and the builders need no bookkeeping.
 */
#include "games/sliding/HRBoard.h"

#include <cstdlib>
#include <sstream>

namespace sliding {

// The clamp keeps _n within the fixed cell array, so loops up to _n stay in bounds.
HRBoard::HRBoard(int n) : _n(clampSize(n)) {}

HRBoard HRBoard::goal(int n) {
    HRBoard board(n);
    for (int i = 0; i < board._n; ++i)
        for (int j = 0; j < board._n; ++j) board._cells[i][j] = goalNumber(board._n, i, j);
    return board;
}

HRBoard HRBoard::fromNumbers(int n, const std::vector<int>& numbers) {
    HRBoard board(n);
    const int cells = board._n * board._n;
    // Stops at the shorter of the two: missing numbers leave cells 0, surplus ones are ignored.
    for (int k = 0; k < cells && k < static_cast<int>(numbers.size()); ++k)
        board._cells[k / board._n][k % board._n] = numbers[k];
    return board;
}

HRBoard HRBoard::fromPicture(const std::vector<std::string>& rows) {
    HRBoard board(static_cast<int>(rows.size()));
    const int n = board._n;
    for (int r = 0; r < n && r < static_cast<int>(rows.size()); ++r) {
        std::istringstream in(rows[r]);
        std::string field;
        // Text row 0 is the top, board row n - 1; with n = 4, text row 3 fills board row 0. A
        // short row leaves its other cells 0.
        for (int c = 0; c < n && in >> field; ++c) board._cells[c][n - 1 - r] = field == "." ? 0 : std::atoi(field.c_str());
    }
    return board;
}

std::vector<int> HRBoard::numbers() const {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(_n * _n));
    for (int i = 0; i < _n; ++i)
        for (int j = 0; j < _n; ++j) out.push_back(_cells[i][j]);
    return out;
}

HRCell HRBoard::findBlank() const {
    HRCell blank;
    for (int i = 0; i < _n; ++i)
        for (int j = 0; j < _n; ++j)
            if (_cells[i][j] == 0) blank = {i, j};
    return blank;
}

// Each pass moves the neighbour into the blank and takes its old cell as the new blank. With n =
// 4, the blank at column 1 and a left shift of budget 2, column 2 moves to 1, then 3 to 2, and the
// blank ends at column 3.
ShiftResult HRBoard::slide(int dColumn, int dRow, int budget) {
    // (dColumn, dRow) points from the blank to the tile that moves into it.
    ShiftResult out;
    HRCell blank = findBlank();
    if (blank.column < 0) return out;
    for (int k = 0; k < budget; ++k) {
        const HRCell from{blank.column + dColumn, blank.row + dRow};
        if (from.column < 0 || from.column >= _n || from.row < 0 || from.row >= _n) break;
        const int number = _cells[from.column][from.row];
        _cells[blank.column][blank.row] = number;
        _cells[from.column][from.row] = 0;
        out.moves.push_back({from, blank, number});
        // Overwritten on each pass, so the result tells of the last tile moved only.
        out.result = onGoal(blank.column, blank.row) ? kShiftOnGoal : kShiftMoved;
        blank = from;
    }
    return out;
}

ShiftResult HRBoard::leftRowAdd(int budget) { return slide(1, 0, budget); }
ShiftResult HRBoard::rightRowAdd(int budget) { return slide(-1, 0, budget); }
ShiftResult HRBoard::downColAdd(int budget) { return slide(0, 1, budget); }
ShiftResult HRBoard::upColAdd(int budget) { return slide(0, -1, budget); }

ShiftResult HRBoard::shift(Direction direction, int budget) {
    switch (direction) {
        case Direction::Left: return leftRowAdd(budget);
        case Direction::Right: return rightRowAdd(budget);
        case Direction::Down: return downColAdd(budget);
        case Direction::Up: return upColAdd(budget);
    }
    return {};
}

MoveResult HRBoard::move(HRCell touched, Direction direction) {
    MoveResult out;
    const HRCell blank = findBlank();
    if (blank.column < 0) return out;
    out.hBudget = std::abs(touched.column - blank.column);
    out.vBudget = std::abs(touched.row - blank.row);
    const bool across = direction == Direction::Left || direction == Direction::Right;
    // Only the distance along the swipe counts: with the blank at (3, 0) and a touch at (1, 2), a
    // swipe right shifts two tiles of row 0.
    out.shift = shift(direction, across ? out.hBudget : out.vBudget);
    return out;
}

bool HRBoard::hadOver() const {
    for (int i = 0; i < _n; ++i)
        for (int j = 0; j < _n; ++j)
            if (!onGoal(i, j)) return false;
    return true;
}

std::vector<std::string> HRBoard::picture() const {
    const size_t width = std::to_string(_n * _n - 1).size();
    std::vector<std::string> rows;
    for (int r = _n - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < _n; ++c) {
            const int v = _cells[c][r];
            std::string field = v == 0 ? "." : std::to_string(v);
            if (!row.empty()) row += ' ';
            // The test keeps the unsigned subtraction from wrapping when a number is wider than
            // the field.
            row += std::string(width > field.size() ? width - field.size() : 0, ' ') + field;
        }
        rows.push_back(row);
    }
    return rows;
}

std::string HRBoard::pictureText() const {
    std::string text;
    for (const std::string& row : picture()) text += row + "\n";
    return text;
}

bool HRBoard::operator==(const HRBoard& o) const {
    if (_n != o._n) return false;
    for (int i = 0; i < _n; ++i)
        for (int j = 0; j < _n; ++j)
            if (_cells[i][j] != o._cells[i][j]) return false;
    return true;
}

}  // namespace sliding
