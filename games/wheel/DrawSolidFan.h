#pragma once
// A draw node that draws a solid fan (a pie slice) as one filled polygon:
// the centre, then points on the arc (wheel::fanPolygon). The wheel game
// masks part of the wheel with one on its harder levels.
#include "engine/scene/DrawNode.h"

class DrawSolidFan : public engine::DrawNode {
public:
    static DrawSolidFan* create(float defaultLineWidth = kDefaultLineWidth);
    using engine::DrawNode::init;
    bool init(float defaultLineWidth) { return initWithLineWidth(defaultLineWidth); }

    // Angles in radians, counter-clockwise from +x; a negative sweep turns
    // clockwise. `segments` vertices in all, the centre among them.
    void drawSolidFan(const engine::Vec2& centre, float radius, float startRadians, float sweepRadians, int segments,
                      const engine::Color4F& colour);
    void drawSolidFan(const engine::Vec2& centre, float radius, float startRadians, float sweepRadians, int segments,
                      float scaleX, float scaleY, const engine::Color4F& colour);
};
