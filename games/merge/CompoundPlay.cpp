/*
 * Runs the tap game on plain values, with the board, the snapshot, the props and _refillPending as
 * its state. A merge in tap() raises that flag, and the caller must follow with refill() to fill
 * the holes and lower it. In between the snapshot is frozen and endIfFinished() declines to end
 * the game. Whether the game is over is kept in the props, not here.
 */
#include "games/merge/CompoundPlay.h"

namespace merge {

CompoundPlay::CompoundPlay(float boardSide, TowProps props) : _props(props), _boardSide(boardSide) {}

void CompoundPlay::start(const TowDraw& draw) {
    _board.deal(draw);
    // Copies only the grid part of the board; the group flags are not kept.
    _snapshot = _board;
    _refillPending = false;
}

TowCell CompoundPlay::cellOf(TowPoint p) const {
    const int column = boardCell(p.x, kBoardX, cellSide(), kCompoundSide);
    const int row = boardCell(p.y, kBoardY, cellSide(), kCompoundSide);
    if (column < 0 || row < 0) return {-1, -1};
    return {column, row};
}

CompoundPlay::Tap CompoundPlay::tap(TowPoint p) {
    Tap tap;
    if (isEnded()) return tap;
    // A second merge before the refill keeps the older snapshot, so one undo takes back both
    // merges.
    if (!_refillPending) _snapshot = _board;
    const int column = bandColumn(p.x);
    const int row = bandRow(p.y);
    if (column >= 0 && row >= 0) tap.cell = {column, row};
    if (!_props.bombArmed() && tap.cell.column >= 0 && _board.at(tap.cell)) {
        _board.clearFlags();
        tap.groupSize = _board.findAllSame(column, row);
        if (tap.groupSize == 1) return tap;
        tap.merged = true;
        tap.merge = _board.delSameStar(column, row);
        // setScore() adds its argument: a merge worth 8 takes a score of 20 to 28.
        setScore(tap.merge.score);
        _refillPending = true;
    }
    if (_props.bombArmed()) {
        tap.bombed = true;
        tap.bombHit = blast(p, &tap.ended);
    }
    _props.touchHandled();
    tap.acted = true;
    tap.claimed = onBoardSquare(p, _boardSide);
    return tap;
}

bool CompoundPlay::blast(TowPoint p, bool* ended) {
    const TowCell cell = cellOf(p);
    const bool hit = _board.runBoom(cell.column, cell.row);
    if (hit) _props.disarm();
    // The hit is tested first, so a bomb that misses cannot end the game.
    const bool endedNow = hit && endIfFinished();
    if (ended) *ended = endedNow;
    return hit;
}

CompoundPlay::Refill CompoundPlay::refill(const TowDraw& draw) {
    Refill refill;
    // Lowered before the early return, so the flag does not stay up once the game is over.
    _refillPending = false;
    if (isEnded()) return refill;
    refill.filled = _board.addGridNum(draw);
    if (_board.isFinish()) {
        _props.end();
        refill.ended = true;
    }
    return refill;
}

bool CompoundPlay::endIfFinished() {
    if (isEnded() || _refillPending || !_board.isFinish()) return false;
    _props.end();
    return true;
}

bool CompoundPlay::undo() {
    if (!undoWouldChange()) return false;
    // Builds a new board around the snapshot, so the group flags come back cleared.
    _board = CompoundBoard(_snapshot);
    return true;
}

}  // namespace merge
