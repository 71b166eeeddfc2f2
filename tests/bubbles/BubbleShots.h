#pragma once
// A whole shot on a plain board, frame by frame, as the board layer plays it:
// flight until contact, the snap, and the resolve when the snap placed the
// bubble above the dead line.
#include <string>
#include <vector>

#include "games/bubbles/BubbleBoard.h"

namespace bubbles_test {

struct ShotRecord {
    std::vector<int> bounceFrames;  // frames (1-based) whose step bounced
    int contactFrame = 0;           // 0: no contact within the frame limit
    engine::Vec2 contactPosition;
    int typeAtContact = bubbles::kNone;
    bubbles::SnapResult snap;
    bool resolved = false;
    bubbles::ShotResult result;
};

inline ShotRecord shoot(bubbles::BubbleBoard& board, engine::Vec2 touch, int type,
                        const bubbles::BubbleFraction& fraction = [] { return 0.5; }) {
    ShotRecord record;
    bubbles::BubbleShot shot;
    shot.position = bubbles::kReadyPosition;
    shot.real = bubbles::aimToward(touch).direction;
    shot.type = type;
    for (int frame = 1; frame <= 200; ++frame) {
        const bubbles::FlightStep step = board.update(shot, fraction);
        if (step.bounced) record.bounceFrames.push_back(frame);
        if (step.contact) {
            record.contactFrame = frame;
            break;
        }
    }
    record.contactPosition = shot.position;
    record.typeAtContact = shot.type;
    if (record.contactFrame == 0) return record;
    record.snap = board.correctReadyPosition(shot);
    if (record.snap.placed && !record.snap.gameOver) {
        record.result = board.readyAction(record.snap.cell);
        record.resolved = true;
    }
    return record;
}

// Every usable cell of rows 0 … `lastRow` filled, the colours cycling so
// that no three of one colour touch.
inline bubbles::BubbleBoard filledTo(int lastRow) {
    bubbles::BubbleBoard board;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c < bubbles::kColumns; ++c)
            if (bubbles::isUsableCell(r, c)) board.set(r, c, 1 + (r * 3 + c) % 7);
    return board;
}

inline std::string cellText(bubbles::BubbleCell c) {
    return "(" + std::to_string(c.row) + "," + std::to_string(c.column) + ")";
}

template <typename T>
std::string cellsOf(const std::vector<T>& items) {
    std::string text;
    for (const T& item : items) text += cellText(item.cell);
    return text;
}

}  // namespace bubbles_test
