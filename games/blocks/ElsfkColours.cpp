/*
 * Hands out piece colours from one shared first-in, first-out queue, which preview pieces fill and
 * spawns advance.
 */
#include "games/blocks/ElsfkColours.h"

#include <utility>

#include "engine/base/Random.h"
#include "games/blocks/ElsfkRules.h"

namespace blocks {

ColourQueue::ColourQueue(Draw draw) : _draw(std::move(draw)) {}

ColourQueue& ColourQueue::shared() {
    static ColourQueue queue;
    return queue;
}

int ColourQueue::drawColour(const Draw& draw) {
    uint32_t r;
    do {
        r = draw ? draw() : engine::randomBits();
    } while (r >= 0x80000000u);
    return static_cast<int>(r % kColours);
}

ColourQueue::PieceColour ColourQueue::forPiece(bool falling) {
    PieceColour c;
    // With four entries a falling piece still draws a fifth; with five it draws nothing and keeps
    // colour 0.
    if (!falling || _entries.size() <= 4) {
        c.colour = drawColour(_draw);
        if (_entries.size() < kMaxEntries) _entries.push_back(c.colour);
    }
    if (falling) {
        c.shown = front();
    } else {
        // Tested after the append, so the piece that adds the fourth entry shows its own colour.
        c.shown = _entries.size() >= 4 ? _entries[3] : c.colour;
    }
    return c;
}

void ColourQueue::popFront() {
    if (!_entries.empty()) _entries.pop_front();
}

}  // namespace blocks
