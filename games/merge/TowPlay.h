#pragma once
// One swipe game as plain values: the board, the score, the props and the
// undo snapshot, and the order of the steps of a handled touch. The play
// layer (TowGameLayer) holds one, forwards the touch and the props to it and
// shows what each step returns.
#include <optional>

#include "engine/base/Random.h"
#include "games/merge/TowBoard.h"
#include "games/merge/TowProps.h"

namespace merge {

class TowPlay {
public:
    // A board of `side` cells a side on a square of `boardSide` points.
    TowPlay(int side, float boardSide, TowProps props = TowProps());

    TowBoard& board() { return _board; }
    const TowBoard& board() const { return _board; }
    TowProps& props() { return _props; }
    const TowProps& props() const { return _props; }
    int side() const { return _board.side(); }
    float boardSide() const { return _boardSide; }
    float cellSide() const { return _boardSide / _board.side(); }
    int getScore() const { return _score; }
    // Adds d to the score and returns d.
    int setScore(int d) {
        _score += d;
        return d;
    }
    bool isEnded() const { return _props.ended(); }

    // The board as it was before the last handled touch (a new board: the
    // board itself, so that an undo before the first touch changes nothing).
    const TowGrid& snapshot() const { return _snapshot; }
    bool undoWouldChange() const { return _board != _snapshot; }

    // A new game's first tile; the snapshot becomes the new board.
    std::optional<TowSpawn> start(const TowPick& pick = engine::random, const TowDraw& draw = engine::crand);

    // Whether a touch that begins there is the board's (on the board square).
    bool claims(TowPoint begin) const { return !isEnded() && onBoardSquare(begin, _boardSide); }
    // The cell under a screen point, {−1, −1} off the board square.
    TowCell cellOf(TowPoint p) const;

    // What a handled touch did, in the order it happened.
    struct Touch {
        bool swiped = false;  // false: the armed bomb took the touch instead
        Direction direction = Direction::Down;
        MoveResult move;
        std::optional<TowSpawn> spawn;  // after a move that changed the board
        bool gameOver = false;          // a move that changed nothing on a board with none left
        bool bombed = false;            // the bomb blasted at the end point
        TowBoom boom;
    };
    // The end of a touch that began on the board: the snapshot is taken; an
    // armed bomb blasts at the end point (disarmed when it emptied a tile),
    // otherwise the board moves in the swipe's direction and a tile is
    // spawned when it changed, or the end test runs when it did not; undo
    // acts again. Nothing once the game is over.
    Touch touchEnded(TowPoint begin, TowPoint end, const TowPick& pick = engine::random,
                     const TowDraw& draw = engine::crand);

    // The bomb at a screen point (the end of a touch): a tile there
    // empties and the bomb is disarmed; see TowBoard::runBoom.
    TowBoom blast(TowPoint p, const TowPick& pick = engine::random, const TowDraw& draw = engine::crand);

    // Undo: the board goes back to the snapshot; the score stays. True when
    // the board changed.
    bool undo();
    void reorder(const TowDraw& draw = engine::crand, const std::function<void()>& reseed = reseedWithTime) {
        _board.reorder(draw, reseed);
    }

private:
    TowBoard _board;
    TowGrid _snapshot;
    TowProps _props;
    float _boardSide;
    int _score = 0;
};

}  // namespace merge
