/*
 * Computes where the wheel game's pins and their numbers are drawn and picks a pin's colour, from
 * the arguments alone and with no state kept.
 */
#include "games/wheel/JfczLook.h"

namespace wheel {
namespace look {

engine::Vec2 queuePosition(int i, const engine::Size& visible) {
    // Each later pin stands 35 lower: on a height of 960, pin 0 is at 96 + 60 = 156 and pin 5 at
    // −19, below the bottom edge.
    return engine::Vec2(visible.width / 2, visible.height / 10 - kQueueStep * static_cast<float>(i) + kQueueRise);
}

engine::Vec2 flightTarget(const engine::Size& visible) { return engine::Vec2(visible.width / 2, visible.height / 3); }

engine::Vec2 stickPoint(const engine::Size& visible) {
    return engine::Vec2(visible.width / 2, visible.height / 3 + kCentreRise);
}

NumberPlace numberPlace(int number, const engine::Size& pin) {
    if (number <= 9) return {engine::Vec2(pin.width / 2 - 13, pin.height / 2 - 17), 1.15f};
    // Two digits are wider, so the label starts 7 further left.
    return {engine::Vec2(pin.width / 2 - 20, pin.height / 2 - 17), 1.1f};
}

engine::Color3B pinColour(int number) {
    switch (number) {
        case 1: return engine::Color3B::MAGENTA;
        case 2: return engine::Color3B::BLUE;
        case 3: return engine::Color3B::YELLOW;
        case 4: return engine::Color3B::GREEN;
        case 5: return engine::Color3B::RED;
        case 6: return engine::Color3B::ORANGE;
        case 7: return engine::Color3B::GRAY;
        default: return engine::Color3B::WHITE;
    }
}

}  // namespace look
}  // namespace wheel
