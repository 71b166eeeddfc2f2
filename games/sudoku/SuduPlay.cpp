/*
 * Applies the play screen's rules to a board owned elsewhere and reports what the screen should
 * show. Pad digits, hints and video rewards all go through enter(), so the finish check and the
 * end of sign mode sit in one place. Once the finished flag is set, nothing here clears it.
 */
#include "games/sudoku/SuduPlay.h"

#include "games/sudoku/SuduLook.h"

namespace sudoku {

SuduPlay::SuduPlay(SuduBoard& board, int hints) : _board(&board), _selected(board.startSelection()), _hints(hints) {}

bool SuduPlay::select(int index) {
    if (!_board->isOpen(index)) return false;
    _selected = index;
    return true;
}

SuduPlay::Entry SuduPlay::enter(int k) {
    Entry entry;
    if (_finished || !_board->fill(_selected, k, _signMode)) return entry;
    entry.entered = true;
    if (_board->isFinish()) {
        _finished = true;
        _signMode = false;
        _board->clearSigns();
        entry.finishedNow = true;
    }
    return entry;
}

void SuduPlay::startSign() {
    _signMode = true;
    _board->markSign(_selected);
}

void SuduPlay::acceptSign() {
    _signMode = false;
    _board->acceptSigns();
}

std::vector<int> SuduPlay::cancelSign() {
    _signMode = false;
    return _board->cancelSigns();
}

bool SuduPlay::takeSignTip() {
    if (_board->size() != 9 || _signTipsShown >= look::kSignTipsPerScreen) return false;
    ++_signTipsShown;
    return true;
}

SuduPlay::Hint SuduPlay::useHint(Entry* entry) {
    if (_finished) return Hint::Ignored;
    if (_hints <= 0) {
        _overlayOpen = true;
        return Hint::OpenPrompt;
    }
    if (!_board->isOpen(_selected)) return Hint::Ignored;
    // Nothing else is charged for the answer digit: the hint is taken after the entry, and the
    // Entry goes out only if the caller passed a pointer.
    const Entry made = enter(_board->answerAt(_selected));
    if (entry) *entry = made;
    _hints = _hints > 0 ? _hints - 1 : 0;
    return Hint::Used;
}

SuduPlay::Entry SuduPlay::answerVideo(bool success, int storedCell) {
    // The pending flag falls before success is checked, so a failed video uses up its request too.
    if (!_videoPending || _finished) return {};
    _videoPending = false;
    if (!success) return {};
    // A storedCell that is not open leaves the selection as it was, and that cell is then checked
    // itself.
    select(storedCell);
    if (!_board->isOpen(_selected)) return {};
    return enter(_board->answerAt(_selected));
}

BackAction SuduPlay::back() {
    if (_finished) return BackAction::Nothing;
    // An open overlay takes the key first; the quit prompt toggles on a later press.
    if (_overlayOpen) {
        _overlayOpen = false;
        return BackAction::CloseOverlays;
    }
    _quitPromptOpen = !_quitPromptOpen;
    return _quitPromptOpen ? BackAction::OpenQuitPrompt : BackAction::CloseQuitPrompt;
}

}  // namespace sudoku
