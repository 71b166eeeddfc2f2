/*
 * Takes one board from its deal through the taps to its end. Taps add to a score held by
 * reference, so the owner sees each change at once. When no group is left, endBoard() closes the
 * run, pays the classic bonus and sets the countdown that sweepStep() then uses up.
 */
#include "games/stars/StarRun.h"

#include "games/stars/StarLevelData.h"

namespace stars {

bool StarRun::deal(const StarDraw& draw) {
    if (_mode == StarMode::Level) return createByTag(_board, _level);
    _board.createStar(_level, draw);
    return true;
}

RunTap StarRun::tap(int column, int row) {
    RunTap result;
    if (_ended) return result;
    result.board = _board.tap(column, row, _mode);
    if (!result.board.removed) return result;
    _grade += result.board.score;
    if (_mode == StarMode::Classic && _grade >= target()) {
        // Shown once per board, however far the score goes past it.
        result.targetReached = !_targetReached;
        _targetReached = true;
    }
    // Comes after the target check, so a bonus paid here can make result() a pass without this tap
    // reporting targetReached.
    if (_board.isFinish(_mode)) {
        endBoard();
        result.ended = true;
    } else {
        // A board that goes on sweeps from the top of the countdown when it ends.
        _sweepCountdown = kBonusStarsLeft;
    }
    return result;
}

bool StarRun::endIfFinished() {
    if (_ended || !_board.isFinish(_mode)) return false;
    endBoard();
    return true;
}

void StarRun::endBoard() {
    _ended = true;
    _end = BoardEnd();
    _end.starsLeft = _board.totalStarNum();
    if (_mode == StarMode::Level) return;
    _end.bonusTime = _end.starsLeft < kBonusTimeBelow;
    // Four stars left give a countdown of 4 and a bonus of 1680; exactly ten give 10 and 0.
    if (_end.starsLeft <= kBonusStarsLeft) {
        _sweepCountdown = _end.starsLeft;
        _end.bonus = endBonus(_end.starsLeft);
        _grade += _end.bonus;
    }
}

// Passes the current count and lowers it afterwards, so each call moves the sweep on by one.
SweepStep StarRun::sweepStep() { return _board.popFinishStar(_sweepCountdown--); }

RunResult StarRun::result() const {
    if (_mode == StarMode::Classic) return _grade >= target() ? RunResult::Passed : RunResult::Failed;
    if (!_board.isCleared()) return RunResult::Failed;
    return _level >= kStarLevelCount ? RunResult::Completed : RunResult::Passed;
}

}  // namespace stars
