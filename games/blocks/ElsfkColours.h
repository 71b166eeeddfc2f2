#pragma once
// The colour queue every piece takes its colour from. It lives as long as
// the process and is never emptied: each well of the process shares it, so
// a new game goes on from where the last one left it.
//
// A piece made while the queue holds at most four entries, or any piece that
// is not the falling one, draws a colour and appends it. The falling piece
// shows the queue's front (the colour the preview showed for it); other
// pieces show entry 3 once the queue holds four entries, else their own.
// A spawn drops the front first; a lock paints its cells with the front.
// Each new game leaves two more entries behind; past kMaxEntries a piece's
// own colour is no longer kept (no piece could show it for dozens of
// spawns), so the queue stays bounded over a long session.
#include <cstdint>
#include <deque>
#include <functional>

namespace blocks {

class ColourQueue {
public:
    // Raw 32-bit draws; the engine's Mersenne Twister by default.
    using Draw = std::function<uint32_t()>;

    static constexpr size_t kMaxEntries = 64;

    explicit ColourQueue(Draw draw = {});

    // The process-wide queue of the game.
    static ColourQueue& shared();

    // A colour 0 … 4 from raw draws: draws of 2^31 or more are drawn again,
    // the kept one is taken modulo 5.
    static int drawColour(const Draw& draw);

    struct PieceColour {
        int colour = 0;  // what the piece keeps (0 when it drew none)
        int shown = 0;   // the picture its cells show
    };
    PieceColour forPiece(bool falling);
    // A spawn drops the oldest entry (nothing when empty).
    void popFront();
    // The colour a lock paints its cells (0 while empty).
    int front() const { return _entries.empty() ? 0 : _entries.front(); }
    const std::deque<int>& entries() const { return _entries; }

private:
    Draw _draw;
    std::deque<int> _entries;
};

}  // namespace blocks
