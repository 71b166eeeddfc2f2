/*
 * Plays a tile game on plain values, turning screen points into cells and touches into board
 * changes. A handled touch copies the board into the snapshot, then either slides the tiles or
 * tries the armed bomb. Undo copies the snapshot back, so it reaches one touch into the past.
 */
#include "games/merge/TowPlay.h"

namespace merge {

TowPlay::TowPlay(int side, float boardSide, TowProps props)
    : _board(side), _snapshot(side), _props(props), _boardSide(boardSide) {}

std::optional<TowSpawn> TowPlay::start(const TowPick& pick, const TowDraw& draw) {
    std::optional<TowSpawn> spawn = _board.randomCreate(pick, draw);
    // Taken after the spawn, so that undo cannot remove the first tile.
    _snapshot = _board;
    return spawn;
}

TowCell TowPlay::cellOf(TowPoint p) const {
    const int column = boardCell(p.x, kBoardX, cellSide(), side());
    const int row = boardCell(p.y, kBoardY, cellSide(), side());
    if (column < 0 || row < 0) return {-1, -1};
    return {column, row};
}

TowPlay::Touch TowPlay::touchEnded(TowPoint begin, TowPoint end, const TowPick& pick, const TowDraw& draw) {
    Touch touch;
    if (isEnded()) return touch;
    // Taken even when the move then changes nothing, which leaves undo with nothing to do.
    _snapshot = _board;
    if (!_props.bombArmed()) {
        touch.swiped = true;
        touch.direction = swipeDirection(begin, end);
        touch.move = _board.move(touch.direction);
        setScore(touch.move.score);
        if (touch.move.result != MoveResult::kNothing) {
            touch.spawn = _board.randomCreate(pick, draw);
        } else if (_board.isOver()) {
            touch.gameOver = true;
            _props.end();
        }
    } else {
        touch.bombed = true;
        touch.boom = blast(end, pick, draw);
    }
    _props.touchHandled();
    return touch;
}

TowBoom TowPlay::blast(TowPoint p, const TowPick& pick, const TowDraw& draw) {
    const TowCell cell = cellOf(p);
    const TowBoom boom = _board.runBoom(cell.column, cell.row, pick, draw);
    // A blast that hits nothing leaves the bomb armed for the next touch.
    if (boom.hit) _props.disarm();
    return boom;
}

bool TowPlay::undo() {
    if (!undoWouldChange()) return false;
    _board = TowBoard(_snapshot);
    return true;
}

}  // namespace merge
