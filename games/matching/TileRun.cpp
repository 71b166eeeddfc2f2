/*
 * Drives one level by passing taps, prop presses and clock ticks to the board and the countdown.
 * deal fills the board before the rest is used. A linking tap removes its pair at once, and
 * clearMatched must follow to drop the selection and run the rescue and the mode step. Once a tick
 * finds the level won or lost, _over makes later taps, props and ticks do nothing.
 */
#include "games/matching/TileRun.h"

#include <algorithm>

namespace matching {

// A bar outside the draining range keeps its value but is still judged, so one at 32 or below
// fails again on each call while tiles remain. At level 20, outside the fast mode, the 25th tick
// takes 93 to 68 and greys star 1.
TileCountdown::Tick TileCountdown::tick(int level, int mode, bool boardEmpty) {
    Tick t;
    if (boardEmpty) {
        t.won = true;
        return t;
    }
    _drain = drainOf(level, mode, _drain);
    if (_percent > kBarFailed && _percent <= kBarFull) _percent -= _drain;
    // The stars only go out: a fast-mode bonus that lifts the bar back into a
    // higher band lights none again.
    if (_percent <= kBarFailed) {
        t.greyStar = 3;
        _starLight = 0;
        t.failed = true;
    } else if (_percent <= kBarTwoStarsLost) {
        t.greyStar = 2;
        _starLight = std::min(_starLight, 1);
    } else if (_percent <= kBarOneStarLost) {
        t.greyStar = 1;
        _starLight = std::min(_starLight, 2);
    }
    return t;
}

void TileCountdown::addTime() { _percent = std::min(_percent + kFastBonus, kBarFull); }

TileRun::TileRun(int mode, int level) : _mode(mode), _level(level) {}

HoleShape TileRun::deal(const TileDraw& draw) { return _board.initMap(_level, draw); }

TapOutcome TileRun::tap(TileCell cell) {
    TapOutcome out;
    if (_over || !_board.hasTile(cell)) return out;
    out.cell = cell;
    // (0, 0) stands for no selection, which works because that ring cell holds no tile.
    if (_selected == TileCell{}) {
        _selected = cell;
        out.kind = TapOutcome::Selected;
        return out;
    }
    if (_board.link(_selected, cell)) {
        out.kind = TapOutcome::Linked;
        out.path = _board.linkPath();
        out.removed = _board.removePathEnds();
        return out;
    }
    out.kind = TapOutcome::Selected;
    out.previous = _selected;
    if (_board.hasTile(_selected)) out.unselect = true;
    else out.plainScale = true;
    _selected = cell;
    return out;
}

AfterMatch TileRun::clearMatched(const TileDraw& draw) {
    AfterMatch out;
    _selected = {};
    _board.clearLinkPath();
    // The rescue comes first so that the mode's move works on the board it leaves. The count rises
    // last: starting at 1, with a relive step of 4, it first calls for a new pair at the fourth
    // match.
    out.rescue = rescue(draw);
    out.mode = confirmGameModel(draw);
    ++_matchCount;
    return out;
}

// The board is tested again after the reshuffle, and one still dead with some other number of
// tiles, 8 for instance, is left as it is.
Rescue TileRun::rescue(const TileDraw& draw) {
    Rescue out;
    if (!_board.isDead()) return out;
    out.reshuffled = true;
    out.reshuffle = _board.changeMap(_level, draw);
    if (!_board.isDead()) return out;
    const int left = _board.tileCount();
    if (left == 4 || left == 6) {
        out.jumps = _board.jumpAll(_level, draw);
    } else if (left == 1) {
        for (int x = 0; x < kGridColumns; ++x)
            for (int y = 0; y < kGridRows; ++y)
                if (_board.hasTile({x, y})) out.lone = {x, y};
        out.partner = _board.addPartner(_level, draw);
        out.partnerKind = _board.kindAt(out.partner);
        out.partnered = true;
    }
    return out;
}

ModeStep TileRun::confirmGameModel(const TileDraw& draw) {
    ModeStep step;
    switch (_mode) {
        case kHistory:
            if (_level >= 51 && _level <= 99) historyMove(step);
            break;
        case kRelive: {
            const int every = reliveStep(_level);
            if (every > 0 && _matchCount % every == 0) {
                step.added = _board.moreAndmore(_level, draw);
                if (!step.added.empty()) step.addedKind = _board.kindAt(step.added.front());
            }
            break;
        }
        case kFast:
            _countdown.addTime();
            step.timeBonus = true;
            break;
        case kMove:
            moveModeMove(step);
            break;
        default:
            break;
    }
    return step;
}

// Kinds 3 and 9 are given _actionCount, which rises with hint presses and not with matches.
void TileRun::historyMove(ModeStep& step) {
    auto belt = [&step](Conveyor c) {
        step.conveyor = true;
        step.belt = c;
    };
    switch (moveKindOf(_level)) {
        case 1: step.moves = _board.moveMethod(); break;
        case 2: step.moves = _board.moveMethodL(); break;
        case 3: step.moves = _board.moveMethodU(_actionCount); break;
        case 4: step.moves = _board.moveMethodD(); break;
        case 5: belt(_board.conveyorLeft()); break;
        case 6: belt(_board.conveyorRight()); break;
        case 7: belt(_board.conveyorUp()); break;
        case 8: belt(_board.conveyorDown()); break;
        case 9: step.moves = _board.moveAll(_actionCount); break;
        case 10: step.moves = _board.moveAllSna(); break;
        default: break;
    }
}

// Reads the same move kind as historyMove but with its own table: kind 1 runs conveyorUp here and
// moveMethod there, and kinds 6 to 10 move nothing.
void TileRun::moveModeMove(ModeStep& step) {
    switch (moveKindOf(_level)) {
        case 1:
            step.conveyor = true;
            step.belt = _board.conveyorUp();
            break;
        case 2:
            step.conveyor = true;
            step.belt = _board.conveyorRight();
            break;
        case 3: step.moves = _board.moveAllSna(); break;
        case 4: step.moves = _board.methodHalfUpMove(); break;
        case 5: step.moves = _board.moveMethod(); break;
        default: break;
    }
}

// An ended level returns before counting, but a press refused because of a running shake or an
// armed bomb still raises _actionCount. tips is only read; the outcome's kind tells the caller
// what happened.
PropOutcome TileRun::autoClear(int tips, const TileDraw& draw) {
    PropOutcome out;
    if (_over) return out;
    ++_actionCount;
    if (!_hintReady || _bombArmed) return out;
    _hintReady = false;
    out.shake = true;
    if (_board.isDead()) {
        out.kind = PropOutcome::Reshuffled;
        out.swaps = _board.changeMap(_level, draw);
    } else if (tips < 1) {
        out.kind = PropOutcome::Purchase;
    } else {
        out.kind = PropOutcome::Removed;
        // No link call is made here: the path is the one the board holds after isDead, so no board
        // change may come between the two.
        out.path = _board.linkPath();
        out.removed = _board.removePathEnds();
    }
    return out;
}

PropOutcome TileRun::exchang(int changes, const TileDraw& draw) {
    PropOutcome out;
    if (_over || _bombArmed) return out;
    out.shake = true;
    if (changes < 1) {
        out.kind = PropOutcome::Purchase;
    } else {
        out.kind = PropOutcome::Reshuffled;
        out.swaps = _board.changeMap(_level, draw);
    }
    return out;
}

// Arms even with no bombs; bombTap goes by the count passed at the tap, so one bought in between
// can be used.
PropOutcome TileRun::boom(int bombs) {
    PropOutcome out;
    if (_over) return out;
    out.shake = true;
    out.kind = PropOutcome::Armed;
    _bombArmed = true;
    out.purchase = bombs <= 0;
    return out;
}

BombOutcome TileRun::bombTap(TileCell cell, int bombs, const TileDraw& draw) {
    BombOutcome out;
    // Disarming before the checks keeps a wasted tap from leaving the bomb armed.
    _bombArmed = false;
    if (_over || bombs <= 0) return out;
    out.removed = _board.bombAt(cell);
    if (out.removed.empty()) return out;
    out.spent = true;
    out.rescue = rescue(draw);
    return out;
}

// _over latches here, so a win or a failure is reported once.
TileCountdown::Tick TileRun::tick() {
    if (_over) return {};
    const TileCountdown::Tick t = _countdown.tick(_level, _mode, _board.isEmpty());
    if (t.won || t.failed) _over = true;
    return t;
}

}  // namespace matching
