/*
 * Turns a pie slice into polygon points with wheel::fanPolygon() and fills them in one call; the
 * overload without scales passes 1 for both axes to the other.
 */
#include "games/wheel/DrawSolidFan.h"

#include <vector>

#include "engine/base/Create.h"
#include "games/wheel/JfczRules.h"

DrawSolidFan* DrawSolidFan::create(float defaultLineWidth) {
    return engine::createWithInit<DrawSolidFan>(defaultLineWidth);
}

void DrawSolidFan::drawSolidFan(const engine::Vec2& centre, float radius, float startRadians, float sweepRadians,
                                int segments, const engine::Color4F& colour) {
    drawSolidFan(centre, radius, startRadians, sweepRadians, segments, 1, 1, colour);
}

void DrawSolidFan::drawSolidFan(const engine::Vec2& centre, float radius, float startRadians, float sweepRadians,
                                int segments, float scaleX, float scaleY, const engine::Color4F& colour) {
    // The vector must live until drawSolidPoly() returns, since that call gets just a pointer and
    // a count.
    const std::vector<engine::Vec2> points =
        wheel::fanPolygon(centre, radius, startRadians, sweepRadians, segments, scaleX, scaleY);
    drawSolidPoly(points.data(), static_cast<int>(points.size()), colour);
}
