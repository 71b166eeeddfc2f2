/*
 * Holds a sudoku level as digits, givens and pencil flags beside its answer, and decides
 * conflicts, completion and which entries are accepted. load has to come first: it settles which
 * cells are given, and fill, markSign and restoreValue refuse those cells through isOpen. look and
 * hitCell only read the board, so a caller changes a cell first and asks for its look afterwards.
 * Cells lie in index order, with 0 for an empty one.
 */
#include "games/sudoku/SuduBoard.h"

#include <cmath>

namespace sudoku {

SuduBoard::SuduBoard(const Variant& variant)
    : _variant(&variant), _cells(variant.cells()), _answer(variant.cells(), 0) {}

void SuduBoard::load(const int* question, const int* answer) {
    for (int i = 0; i < cellCount(); ++i) {
        _cells[i].value = question[i];
        _cells[i].given = question[i] != 0;
        _cells[i].sign = false;
        _answer[i] = answer[i];
    }
}

bool SuduBoard::isIllegal(int r, int c) const {
    const int n = size();
    if (r < 0 || r >= n || c < 0 || c >= n) return false;
    const int v = cell(r, c).value;
    if (v == 0) return false;
    for (int i = 0; i < n; ++i) {
        if (i != c && cell(r, i).value == v) return true;
        if (i != r && cell(i, c).value == v) return true;
    }
    const int h = _variant->boxHeight, w = _variant->boxWidth;
    // Integer division finds the box's first row and column: with boxes 2 high and 3 wide, cell
    // (3, 4) gives 3 / 2 * 2 = 2 and 4 / 3 * 3 = 3.
    const int r0 = r / h * h, c0 = c / w * w;
    for (int i = r0; i < r0 + h; ++i)
        for (int j = c0; j < c0 + w; ++j)
            if ((i != r || j != c) && cell(i, j).value == v) return true;
    if (_variant->diagonals) {
        // A cell is on one diagonal when r == c and on the other when r + c == n - 1: with n = 4,
        // cell (1, 2) is compared with (0, 3), (2, 1) and (3, 0).
        for (int i = 0; i < n; ++i) {
            if (r == c && i != r && cell(i, i).value == v) return true;
            if (r + c == n - 1 && i != r && cell(i, n - 1 - i).value == v) return true;
        }
    }
    return false;
}

bool SuduBoard::isFinish() const {
    for (int i = 0; i < cellCount(); ++i)
        if (_cells[i].value != _answer[i]) return false;
    return true;
}

int SuduBoard::startSelection() const {
    int open = -1;
    // Runs from the end, so the first empty cell met is the last in index order; open remembers
    // the last filled one in case no cell is empty.
    for (int i = cellCount() - 1; i >= 0; --i) {
        if (_cells[i].given) continue;
        if (_cells[i].value == 0) return i;
        if (open < 0) open = i;
    }
    return open;
}

bool SuduBoard::fill(int index, int k, bool signMode) {
    if (!isOpen(index) || k < 0 || k > size()) return false;
    SuduCell& cell = _cells[index];
    cell.value = k;
    if (k > 0 && signMode) cell.sign = true;
    return true;
}

bool SuduBoard::markSign(int index) {
    if (!isOpen(index)) return false;
    _cells[index].sign = true;
    return true;
}

void SuduBoard::acceptSigns() {
    for (SuduCell& cell : _cells) cell.sign = false;
}

std::vector<int> SuduBoard::cancelSigns() {
    std::vector<int> emptied;
    for (int i = 0; i < cellCount(); ++i) {
        SuduCell& cell = _cells[i];
        if (cell.sign && !cell.given) {
            cell.value = 0;
            emptied.push_back(i);
        }
        cell.sign = false;
    }
    return emptied;
}

bool SuduBoard::hasSigns() const {
    for (const SuduCell& cell : _cells)
        if (cell.sign) return true;
    return false;
}

bool SuduBoard::restoreValue(int index, int value) {
    if (!isOpen(index) || value < 0 || value > size()) return false;
    // The pencil flag is not touched, so after load a restored digit is an ordinary one.
    _cells[index].value = value;
    return true;
}

CellLook SuduBoard::look(int index, int selected) const {
    // A given cell passed as selected falls through to the ordinary looks.
    if (index == selected && isOpen(index)) return CellLook::Selected;
    if (isIllegal(index)) return CellLook::Conflict;
    if (_variant->onDiagonal(index / size(), index % size())) return CellLook::Diagonal;
    return _cells[index].given ? CellLook::Given : CellLook::Open;
}

std::string SuduBoard::picture() const {
    std::string text;
    for (int r = 0; r < size(); ++r) {
        for (int c = 0; c < size(); ++c) {
            const SuduCell& cell = this->cell(r, c);
            if (c > 0) text += ' ';
            const std::string digit = cell.value ? std::to_string(cell.value) : ".";
            text += cell.given ? "[" + digit + "]" : digit;
            if (cell.sign) text += '*';
        }
        text += '\n';
    }
    return text;
}

int hitCell(const SuduBoard& board, engine::Vec2 point, float height) {
    const Variant& v = board.variant();
    const float half = touchHalfSize(v);
    int hit = -1;
    for (int r = 0; r < v.n; ++r)
        for (int c = 0; c < v.n; ++c) {
            const int index = v.index(r, c);
            if (board.cell(index).given) continue;
            const engine::Vec2 centre = cellPosition(v, r, c, height);
            if (std::fabs(point.x - centre.x) < half && std::fabs(point.y - centre.y) < half) hit = index;
        }
    return hit;
}

}  // namespace sudoku
