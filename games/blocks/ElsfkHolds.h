#pragma once
// What keeps the well from falling on: each open dialog, the speed-up
// notice, a purchase waiting for the server's answer, and the end of the
// game. A resume (a dialog's "no", the notice's end, an "n75") releases its
// own hold; the fall restarts only when nothing holds the well any more, and
// never once the game has ended.
#include <array>

namespace blocks {

class WellHolds {
public:
    enum Hold { kPause, kUndo, kOffer, kPurchase, kNotice, kEnd, kHoldCount };

    // Pause dialogs stack (the back key twice): each counts.
    void hold(Hold what) { ++_count[what]; }
    // One hold of that kind less; true when the fall may restart now.
    bool release(Hold what) {
        if (_count[what] > 0) --_count[what];
        return !held();
    }
    // Every hold of that kind.
    void releaseAll(Hold what) { _count[what] = 0; }
    bool held() const {
        for (int n : _count)
            if (n > 0) return true;
        return false;
    }
    bool holds(Hold what) const { return _count[what] > 0; }
    int count(Hold what) const { return _count[what]; }
    bool ended() const { return holds(kEnd); }
    void clear() { _count.fill(0); }

private:
    std::array<int, kHoldCount> _count{};
};

}  // namespace blocks
