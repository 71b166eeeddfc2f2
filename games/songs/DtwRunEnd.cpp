/*
 * Keeps the end of a run in a few flags and answers each request with what to show; the caller
 * does the showing. A paid continue goes through layerBack, takeOffer, then granted or
 * tooFewJewels. Only layerBack sets the final flag.
 */
#include "games/songs/DtwRunEnd.h"

namespace songs {

RunEnd::Request RunEnd::layerBack(int kind) {
    Request out;
    if (_ended) return out;
    if (kind != 4 && _continues <= 1) {
        out.outcome = Outcome::ShowOffer;
        out.offer = _continues;
        _offer = _continues;
        ++_continues;
        return out;
    }
    _ended = true;
    _offer = -1;
    _pendingItem = 0;
    _quitPrompt = false;
    _buyJewels = false;
    out.outcome = Outcome::Result;
    return out;
}

int RunEnd::takeOffer() {
    if (_ended || _offer < 0) return 0;
    _pendingItem = _offer == 0 ? kFirstContinueItem : kSecondContinueItem;
    _offer = -1;
    return _pendingItem;
}

bool RunEnd::granted(int itemId) {
    if (_ended || _pendingItem == 0) return false;
    if (itemId != kFirstContinueItem && itemId != kSecondContinueItem) return false;
    _pendingItem = 0;
    _failureHeld = false;
    return true;
}

// _failureHeld stays set, so the back key still ends the run after this.
bool RunEnd::tooFewJewels() {
    if (_ended || _pendingItem == 0) return false;
    _pendingItem = 0;
    _buyJewels = true;
    return true;
}

RunEnd::BackKey RunEnd::backKey() {
    if (_ended) return BackKey::Nothing;
    if (_offer >= 0 || _failureHeld) {
        // The run is not marked as ended here; that takes a following layerBack(4).
        _offer = -1;
        _buyJewels = false;
        return BackKey::EndRun;
    }
    if (_quitPrompt) {
        _quitPrompt = false;
        return BackKey::ResumeFromPrompt;
    }
    _quitPrompt = true;
    return BackKey::OpenQuitPrompt;
}

}  // namespace songs
