#pragma once
// The three props both merge games carry (bomb, rearrange, undo) as plain
// values: their counts, what a press does, the armed bomb, the undo presses
// since the last handled touch, the offer a press opened, the rewarded
// video this screen asked for, and the end of the game, after which no
// press does anything.
#include <array>

namespace merge {

// The prop kinds, also their item ids in the server's c82 and n75.
enum PropKind : int { kBomb = 1, kReorder = 2, kUndo = 3 };
constexpr int kPropKinds = 3;

// Undo with no count left opens the offer on this many presses since the
// last handled touch; later presses do nothing.
constexpr int kUndoOffers = 3;

enum class Press {
    Ignored,  // nothing happens
    Offer,    // no count left: the prop offer opens for offerKind()
    Used,     // one count spent (the bomb is armed; the board rearranges or goes back)
};

class TowProps {
public:
    TowProps(int bombs = 0, int reorders = 0, int undos = 0) : _counts{bombs, reorders, undos} {}

    // 0 for a kind that is no prop.
    int count(int kind) const { return isKind(kind) ? _counts[kind - 1] : 0; }
    void setCount(int kind, int n) {
        if (isKind(kind)) _counts[kind - 1] = n;
    }
    static bool isKind(int kind) { return kind >= kBomb && kind <= kUndo; }

    // No count left: the offer. Otherwise, unless the bomb is armed already,
    // one bomb is spent and the bomb is armed.
    Press pressBomb();
    // No count left: the offer; otherwise one is spent.
    Press pressReorder();
    // With a count, only the first press since the last handled touch acts,
    // and only when it would change the board (an undo to the board as it
    // is spends nothing and does not count). With none, the first
    // kUndoOffers presses since the last handled touch open the offer.
    Press pressUndo(bool boardWouldChange);

    bool bombArmed() const { return _bombArmed; }
    void disarm() { _bombArmed = false; }
    int undoPresses() const { return _undoPresses; }
    // A touch on the board was handled: undo acts again.
    void touchHandled() { _undoPresses = 0; }

    // The kind of the offer opened last (0 before any).
    int offerKind() const { return _offerKind; }
    // The offer's video button asked the host for a rewarded video.
    void videoAsked() { _videoKind = _offerKind; }
    bool isVideoPending() const { return _videoKind != 0; }
    // The host's answer: the kind to give, or 0 when there is nothing to
    // give (no video asked, it failed, or the game is over). Each asked
    // video is answered once.
    int answerVideo(bool success);

    bool ended() const { return _ended; }
    // The game is over: every later press is ignored and the bomb disarmed.
    void end() {
        _ended = true;
        _bombArmed = false;
    }

private:
    Press offer(int kind) {
        _offerKind = kind;
        return Press::Offer;
    }

    std::array<int, kPropKinds> _counts;
    bool _bombArmed = false;
    int _undoPresses = 0;
    int _offerKind = 0;
    int _videoKind = 0;
    bool _ended = false;
};

}  // namespace merge
