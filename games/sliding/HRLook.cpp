/*
 * Computes where the play screen's pieces stand, from the visible size and in the game layer's own
 * points, and maps a shift's result to its sound.
 */
#include "games/sliding/HRLook.h"

#include "games/sliding/HRRules.h"

namespace sliding::look {

using engine::Size;
using engine::Vec2;

float boardSide(float visibleWidth) { return visibleWidth - 50; }

Vec2 clockAt(const Size& v) { return Vec2(v.width / 2 - 110, 0.75f * v.height - 155); }
Vec2 clockSecondsAt(const Size& v) { return Vec2(v.width / 2 - 40, 0.75f * v.height - 155); }
Vec2 bestAt(const Size& v) { return Vec2(0.75f * v.width + 30, 0.75f * v.height - 168); }
Vec2 bestSecondsAt(const Size& v) { return Vec2(0.75f * v.width + 70, 0.75f * v.height - 165); }
// A negative y lies below the board: -50 here is 170 on the screen, since the layer's origin is at
// 220.
Vec2 stepsAt(const Size& v) { return Vec2(v.width / 2 - 160, -50); }
Vec2 backButtonAt(const Size& v) { return Vec2(v.width / 4 - 50, 0.75f * v.height - 50); }

const char* shiftSound(int result) {
    if (result == kShiftOnGoal) return kOnGoalSound;
    if (result == kShiftMoved) return kMoveSound;
    return nullptr;
}

}  // namespace sliding::look
