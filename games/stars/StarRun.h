#pragma once
// One board of play as plain values, the same for both modes: the board, the
// level it belongs to, the running score and where the board stands (target
// reached, ended, the classic end bonus and sweep). The play screens hold one
// each and call its operations in place of repeating the rules; they only
// show what each operation returns.
//
// The level and the score live where the game keeps them (the classic mode's
// process-wide `stars::level` and `stars::grade`, the level mode's current
// level and `stars::grade`); the run is handed them and changes them as the
// game goes.
#include "games/stars/StarBoard.h"

namespace stars {

// What a tap did to the run.
struct RunTap {
    TapResult board;              // the board's answer: group size, removal, score
    bool targetReached = false;   // classic: this tap reached the level's target first on this board
    bool ended = false;           // the board has no removable group left: it ended with this tap
};

// How a classic board ended.
struct BoardEnd {
    int starsLeft = 0;
    int bonus = 0;           // added to the score (0 with kBonusStarsLeft or more left)
    bool bonusTime = false;  // fewer than kBonusTimeBelow left: the bonus picture shows, the sweep waits
};

enum class RunResult {
    Passed,     // classic: the score reached the target; level: the board was cleared
    Failed,     // classic: below the target; level: stars were left
    Completed,  // level mode: the last level was cleared
};

class StarRun {
public:
    StarRun(StarMode mode, int& level, int& grade) : _mode(mode), _level(level), _grade(grade) {}

    StarMode mode() const { return _mode; }
    StarBoard& board() { return _board; }
    const StarBoard& board() const { return _board; }
    int level() const { return _level; }
    int grade() const { return _grade; }
    // The classic level's score target.
    int target() const { return getScoreByLevel(_level); }
    bool isTargetReached() const { return _targetReached; }
    bool isEnded() const { return _ended; }
    const BoardEnd& end() const { return _end; }

    // The board of the run's level: a classic deal from `draw`, or the level
    // mode's built-in board (false, with a log line, when the level has none).
    bool deal(const StarDraw& draw = engine::crand);

    // A tap on a cell: the group is removed when the mode allows it and its
    // score added; in the classic mode the target is checked; when no group
    // is left the board ends (and the classic end bonus is added). An ended
    // board takes no more taps: nothing changes.
    RunTap tap(int column, int row);
    // After a prop or a restore changed the board: ends it when no group is
    // left. True when it ended now.
    bool endIfFinished();

    // One step of the classic end sweep, counting down from the stars left
    // (at most kBonusStarsLeft); the last step empties the board.
    SweepStep sweepStep();
    // The value of the bonus labels the sweep's last step raises.
    int sweepBonus() const { return endBonus(_end.starsLeft < kBonusStarsLeft ? _end.starsLeft : kBonusStarsLeft); }

    // The ended board's result. Nothing changes; a passed classic level moves
    // on with moveToNextLevel().
    RunResult result() const;
    void moveToNextLevel() { ++_level; }

private:
    void endBoard();

    StarMode _mode;
    int& _level;
    int& _grade;
    StarBoard _board;
    bool _targetReached = false;
    bool _ended = false;
    BoardEnd _end;
    int _sweepCountdown = kBonusStarsLeft;
};

}  // namespace stars
