#pragma once
// The arc actions the board moves play: each a cubic Bézier move to the end
// point inside an ease-in-out of rate 0.5.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace matching {

class Parabola {
public:
    // Control points at a quarter and at half of the way across, each raised
    // by height + cos(angle) times its own x.
    static engine::ActionInterval* create(float t, const engine::Vec2& from, const engine::Vec2& to, float height,
                                          float angle);
    // Control points b above both ends (create_horRight: the same shape).
    static engine::ActionInterval* create_horLeft_up(float t, const engine::Vec2& from, const engine::Vec2& to, float b);
    static engine::ActionInterval* create_horRight(float t, const engine::Vec2& from, const engine::Vec2& to, float b);
    // Control points b below both ends.
    static engine::ActionInterval* create_horLeft_down(float t, const engine::Vec2& from, const engine::Vec2& to,
                                                       float b);
    // Control points b to the right of both ends, at the start's height.
    static engine::ActionInterval* create_down(float t, const engine::Vec2& from, const engine::Vec2& to, float b);
};

}  // namespace matching
