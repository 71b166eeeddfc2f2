/*
 * Defines the shared constants and the longer rectangle and transform operations. Rectangles are
 * combined through their minimum and maximum edges and then turned back into origin and size.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO{0, 0};
// Anchors are fractions of width and height; with y pointing up, the top ones have y = 1.
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1, 0};
const Vec2 Vec2::ANCHOR_TOP_RIGHT{1, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};
const AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

// An empty rectangle still counts as a point: ZERO joined with (10, 10, 5, 5) gives (0, 0, 15,
// 15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::rotation(float radians) {
    float s = std::sin(radians), c = std::cos(radians);
    return {c, s, -s, c, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since rotation can make any of them the extreme one. A 2 by 1
    // rectangle at the origin turned by 90 degrees gets origin (-1, 0) and size 1 by 2.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    // (this ∘ o)(p) = this(o(p))
    return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

// A transform that flattens the plane has no inverse and yields IDENTITY, so callers cannot tell
// that case from a real identity. For x' = 2x + 10, with y scaled by 2 as well, det is 4 and the
// new tx is -20 / 4 = -5.
AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    if (det == 0) return IDENTITY;
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
