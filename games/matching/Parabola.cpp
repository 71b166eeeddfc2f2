/*
 * Turns a start, an end and a height into cubic Bézier control points and hands them to eased(),
 * which wraps the move in an ease-in-out. The public methods differ only in where they put the two
 * control points.
 */
#include "games/matching/Parabola.h"

#include <cmath>

#include "engine/actions/ActionEase.h"
#include "engine/actions/IntervalActions.h"

namespace matching {
namespace {

engine::ActionInterval* eased(float t, const engine::Vec2& to, const engine::Vec2& c1, const engine::Vec2& c2) {
    engine::BezierConfig config;
    config.endPosition = to;
    config.controlPoint_1 = c1;
    config.controlPoint_2 = c2;
    return engine::EaseInOut::create(engine::BezierTo::create(t, config), 0.5f);
}

}  // namespace

engine::ActionInterval* Parabola::create(float t, const engine::Vec2& from, const engine::Vec2& to, float height,
                                         float angle) {
    // The angle is in degrees. From (100, 200) to (300, 400) with height 20 and angle 60, lift is
    // 0.5, x1 is 150 and x2 is 200, so the control points are (150, 295) and (200, 320). The end's
    // height plays no part in them.
    const float lift = std::cos(angle * 3.14159f / 180.f);
    const float x1 = from.x + 0.25f * (to.x - from.x);
    const float x2 = from.x + 0.5f * (to.x - from.x);
    return eased(t, to, {x1, from.y + height + lift * x1}, {x2, from.y + height + lift * x2});
}

engine::ActionInterval* Parabola::create_horLeft_up(float t, const engine::Vec2& from, const engine::Vec2& to, float b) {
    return eased(t, to, {from.x, from.y + b}, {to.x, to.y + b});
}

engine::ActionInterval* Parabola::create_horRight(float t, const engine::Vec2& from, const engine::Vec2& to, float b) {
    return create_horLeft_up(t, from, to, b);
}

engine::ActionInterval* Parabola::create_horLeft_down(float t, const engine::Vec2& from, const engine::Vec2& to,
                                                      float b) {
    return eased(t, to, {from.x, from.y - b}, {to.x, to.y - b});
}

engine::ActionInterval* Parabola::create_down(float t, const engine::Vec2& from, const engine::Vec2& to, float b) {
    // Both control points keep the start's height, so the path leaves sideways and does its
    // climbing or falling near the end.
    return eased(t, to, {from.x + b, from.y}, {to.x + b, from.y});
}

}  // namespace matching
