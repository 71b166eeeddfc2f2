#pragma once
// One tap game as plain values: the board, the score, the props, the undo
// snapshot and the refill that follows a merge, in the order of the steps
// of a tap. The play layer (CompoundLayer) holds one, forwards the taps and
// the props to it, shows what each step returns and runs the refill 0.3 s
// after a merge.
#include <vector>

#include "engine/base/Random.h"
#include "games/merge/CompoundBoard.h"
#include "games/merge/TowProps.h"

namespace merge {

class CompoundPlay {
public:
    explicit CompoundPlay(float boardSide, TowProps props = TowProps());

    CompoundBoard& board() { return _board; }
    const CompoundBoard& board() const { return _board; }
    TowProps& props() { return _props; }
    const TowProps& props() const { return _props; }
    float boardSide() const { return _boardSide; }
    float cellSide() const { return _boardSide / kCompoundSide; }
    int getScore() const { return _score; }
    int setScore(int d) {
        _score += d;
        return d;
    }
    bool isEnded() const { return _props.ended(); }
    // Between a merge and its refill the group's cells are empty.
    bool isRefillPending() const { return _refillPending; }

    // The board as it was before the last handled tap (a new board: the
    // board itself).
    const TowGrid& snapshot() const { return _snapshot; }
    bool undoWouldChange() const { return _board != _snapshot; }

    // A new game's board; the snapshot becomes that board.
    void start(const TowDraw& draw = engine::crand);

    // The cell a bomb hits under a screen point, {−1, −1} off the board square.
    TowCell cellOf(TowPoint p) const;

    // What a tap did.
    struct Tap {
        bool claimed = false;  // the touch is the board's (it began on the board square)
        bool acted = false;    // the tap ran (false: game over, or a lone tile)
        TowCell cell{-1, -1};  // the band cell, {−1, −1} for none
        int groupSize = 0;     // of the tapped tile; 0 without one
        bool merged = false;
        TapMerge merge;
        bool bombed = false;  // the armed bomb took the tap
        bool bombHit = false;
        bool ended = false;  // the bomb left a board without equal neighbours
    };
    // A tap (the touch's beginning): the snapshot is taken (not while a
    // refill is pending: the board then has holes); the band cell is found;
    // with the bomb not armed a tile's group of two or more merges into it
    // (a lone tile ends the tap there, unclaimed), with the bomb armed it
    // blasts; undo acts again. Nothing once the game is over.
    Tap tap(TowPoint p);

    // The bomb at a screen point: a tile above 3 there becomes 2 and the
    // bomb is disarmed (true); then the end test. `ended` is set when the
    // game ended with it.
    bool blast(TowPoint p, bool* ended = nullptr);

    // The refill after a merge: every empty cell gets a tile; then the end
    // test. `ended` is set when the game ended with it.
    struct Refill {
        std::vector<TowSpawn> filled;
        bool ended = false;
    };
    Refill refill(const TowDraw& draw = engine::crand);

    // The end test after a prop changed the board (not while a refill is
    // pending: the refill runs its own). True when the game ended now.
    bool endIfFinished();

    // Undo: the board goes back to the snapshot; the score stays. True when
    // the board changed.
    bool undo();
    void reorder(const TowDraw& draw = engine::crand, const std::function<void()>& reseed = reseedWithTime) {
        _board.reorder(draw, reseed);
    }

private:
    CompoundBoard _board;
    TowGrid _snapshot{kCompoundSide};
    TowProps _props;
    float _boardSide;
    int _score = 0;
    bool _refillPending = false;
};

}  // namespace merge
