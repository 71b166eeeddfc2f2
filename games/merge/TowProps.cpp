/*
 * Spends props and opens offers: a press returns what the caller must then do, and answerVideo()
 * settles the video that videoAsked() noted.
 */
#include "games/merge/TowProps.h"

namespace merge {

Press TowProps::pressBomb() {
    if (_ended) return Press::Ignored;
    if (count(kBomb) < 1) return offer(kBomb);
    if (_bombArmed) return Press::Ignored;
    setCount(kBomb, count(kBomb) - 1);
    _bombArmed = true;
    return Press::Used;
}

Press TowProps::pressReorder() {
    if (_ended) return Press::Ignored;
    if (count(kReorder) < 1) return offer(kReorder);
    setCount(kReorder, count(kReorder) - 1);
    return Press::Used;
}

Press TowProps::pressUndo(bool boardWouldChange) {
    if (_ended) return Press::Ignored;
    if (count(kUndo) > 0) {
        if (!boardWouldChange) return Press::Ignored;
        // The press counts even when ignored here, so just the first after touchHandled() spends
        // an undo.
        if (++_undoPresses != 1) return Press::Ignored;
        setCount(kUndo, count(kUndo) - 1);
        return Press::Used;
    }
    if (++_undoPresses > kUndoOffers) return Press::Ignored;
    return offer(kUndo);
}

int TowProps::answerVideo(bool success) {
    const int kind = _videoKind;
    // Cleared whatever the answer, so a repeated one gives 0.
    _videoKind = 0;
    return success && !_ended ? kind : 0;
}

}  // namespace merge
