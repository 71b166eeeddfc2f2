/*
 * Runs the falling-block rules on bit masks and hands back result structs instead of drawing or
 * waiting. Piece movement and locking work on _rows, while _specials and _cells describe the same
 * cells, so clearing, loading and undo have to keep the three in step. A piece passes from
 * addNewTetromino through tetrominoMove and setNextTetromino to addToBg, which gives it up; the
 * next one needs a new spawn call. deleBlack returns to the snapshot and spawns at once.
 */
#include "games/blocks/ElsfkWell.h"

#include <utility>

#include "engine/base/Random.h"

namespace blocks {
namespace {

CellRow emptyRow() {
    CellRow row;
    row.fill(kEmptyCell);
    return row;
}

CellRows emptyCells() {
    CellRows cells;
    cells.fill(emptyRow());
    return cells;
}

char cellLetter(int cell) {
    switch (cell) {
        case kEmptyCell: return '.';
        case kBlockCell: return '1';
        case kSpecialCell: return '2';
        default: return cell >= 0 && cell < kColours ? "RBYGP"[cell] : '?';
    }
}

}  // namespace

// With rows 2, 3 and 5 full, the run is first 2, count 2. Row 5 moves down to row 3 and stays full
// until another call finds it.
ClearedRun clearLowestRun(Rows& rows, Rows& specials, CellRows* cells) {
    ClearedRun run;
    for (int j = 0; j < kRows; ++j) {
        if (rows[j] == kFullRow) {
            run.first = j;
            break;
        }
    }
    if (run.first < 0) return run;
    for (int i = run.first; i < kRows && rows[i] == kFullRow; ++i) {
        run.specials += __builtin_popcount(static_cast<unsigned>(specials[i]));
        ++run.count;
    }
    // Going upwards, each row is read from `count` rows higher before that row is itself
    // overwritten, so the shift needs no copy. The top `count` rows become empty.
    for (int x = run.first; x < kRows; ++x) {
        const int from = x + run.count;
        rows[x] = from < kRows ? rows[from] : 0;
        specials[x] = from < kRows ? specials[from] : 0;
        if (cells) (*cells)[x] = from < kRows ? (*cells)[from] : emptyRow();
    }
    return run;
}

bool lockShape(const Piece& piece, Rows& rows, std::vector<CellPos>* added) {
    if (piece.row > kRows - 1) return false;
    const Shape& shape = piece.shape();
    for (int j = 0; j < 4; ++j) {
        const int i = piece.row + j;
        // Row 20 lies past the array, so this shape row decides the result and the loop ends. For
        // a piece at row 18, shape rows 0 and 1 are added and row 2 must be empty.
        if (i == kRows) return shape[j] == 0;
        rows[i] |= shape[j] << piece.column;
        if (!added) continue;
        for (int k = 0; k < 4; ++k)
            if ((shape[j] >> k) & 1) added->push_back({i, piece.column + k});
    }
    return true;
}

Well::Well(ColourQueue& colours, std::function<int()> kindDraw)
    : _colours(colours), _kindDraw(std::move(kindDraw)), _cells(emptyCells()), _snapshotCells(emptyCells()) {
    for (int& kind : _next) kind = drawKind();
}

int Well::drawKind() {
    const int draw = _kindDraw ? _kindDraw() : engine::crand();
    // The unsigned cast keeps a negative draw from giving a negative kind, which would be a bad
    // index.
    return static_cast<int>(static_cast<unsigned>(draw) % kKinds);
}

void Well::start(const std::vector<std::string>& levelRows) {
    _piece.reset();
    _rows.fill(0);
    _specials.fill(0);
    _cells = emptyCells();
    _undoable = false;
    _lastLocked.clear();
    // setLevel writes only the rows it is given and skips '0' cells in the cell table, so the well
    // must be emptied first. The next kinds are kept across a start.
    setLevel(levelRows);
}

void Well::setLevel(const std::vector<std::string>& levelRows) {
    const int count = static_cast<int>(levelRows.size()) < kRows ? static_cast<int>(levelRows.size()) : kRows;
    for (int i = 0; i < count; ++i) {
        const std::string& text = levelRows[i];
        _rows[i] = startBlock(text);
        if (_rows[i] == 0) continue;
        const int length = static_cast<int>(text.size());
        for (int j = 0; j < length && j < kColumns; ++j) {
            if (text[j] == '0') continue;
            // Text runs from the left wall and columns from the right: with 10 columns, character
            // 0 is column 9 and character 9 is column 0.
            const int column = kColumns - 1 - j;
            _cells[i][column] = text[j] == '1' ? kBlockCell : kSpecialCell;
            if (text[j] != '1') _specials[i] |= 1 << column;
        }
    }
}

SpawnResult Well::addNewTetromino() {
    SpawnResult result;
    _piece.reset();
    // The front colour stays queued for the whole life of a piece, because addToBg reads it from
    // there when locking. It is dropped here, just before the next piece takes its own.
    _colours.popFront();
    Piece piece;
    piece.kind = _next[0];
    result.colour = _colours.forPiece(true);
    // With next kinds {2, 5, 1} and a draw of 4, the piece is kind 2 and the queue becomes {5, 1,
    // 4}.
    _next = {_next[1], _next[2], drawKind()};
    result.next = _next;
    if (!piece.drop(_rows)) return result;
    piece.computeGhost(_rows);
    _piece = piece;
    result.spawned = true;
    result.piece = piece;
    result.step = fallAfterInterval();
    return result;
}

FallResult Well::tetrominoMove() {
    FallResult result;
    if (!_piece) return result;
    if (_piece->drop(_rows)) {
        result.moved = true;
        result.step = fallAfterInterval();
    } else {
        result.landed = true;
        result.step = {Gravity::Settle, kLandingWait};
    }
    return result;
}

SettleResult Well::setNextTetromino() {
    SettleResult result;
    if (!_piece) return result;
    // The drop is tried again because the piece may have been moved during the landing wait. If it
    // falls, the chain goes back to the normal interval.
    if (_piece->drop(_rows)) {
        result.what = SettleResult::FellOn;
        result.step = fallAfterInterval();
        return result;
    }
    result.what = SettleResult::Locked;
    result.lock = addToBg();
    return result;
}

LockResult Well::addToBg() {
    LockResult result;
    if (!_piece || _piece->row > kRows - 1) return result;
    const Piece piece = *_piece;
    // From here the piece is gone even if the lock fails; the early return above leaves it and the
    // undo state untouched.
    _piece.reset();
    _lastLocked.clear();
    _undoable = false;
    // The snapshot has to come before lockShape changes the rows. Right after deleBlack the rows
    // still equal the stored snapshot, so the endless mode can leave out the copy.
    if (_taskMode || !_noSnapshot) {
        _snapshotRows = _rows;
        _snapshotSpecials = _specials;
        _snapshotCells = _cells;
    }
    result.colour = _colours.front();
    const bool inside = lockShape(piece, _rows, &result.cells);
    for (const CellPos& cell : result.cells) {
        _cells[cell.row][cell.column] = static_cast<int8_t>(result.colour);
        _lastLocked.push_back(cell);
    }
    if (!inside) return result;  // the piece sticks out of the well
    result.cleared = clearLowestRun(_rows, _specials, &_cells);
    _noSnapshot = false;
    _undoable = result.cleared.count == 0;
    result.ok = true;
    return result;
}

bool Well::roration() { return _piece && _piece->clockwiseRotate(_rows); }
bool Well::left() { return _piece && _piece->move(true, _rows); }
bool Well::right() { return _piece && _piece->move(false, _rows); }

SpawnResult Well::deleBlack() {
    if (!_undoable) return {};
    _rows = _snapshotRows;
    _specials = _snapshotSpecials;
    _cells = _snapshotCells;
    _noSnapshot = true;
    _undoable = false;
    _lastLocked.clear();
    // The piece taken back does not return: the spawn uses up another colour and another kind.
    return addNewTetromino();
}

std::vector<std::string> Well::picture(bool withPiece) const {
    std::vector<std::string> lines;
    for (int r = kRows - 1; r >= 0; --r) {
        std::string line;
        for (int c = kColumns - 1; c >= 0; --c) line += cellLetter(_cells[r][c]);
        lines.push_back(line);
    }
    if (withPiece && _piece) {
        for (const CellPos& cell : _piece->cells()) {
            // Piece cells above the top row have no text line and are skipped. Row 19, column 9 is
            // the first character of the first line.
            if (cell.row >= 0 && cell.row < kRows) lines[kRows - 1 - cell.row][kColumns - 1 - cell.column] = '@';
        }
    }
    return lines;
}

}  // namespace blocks
