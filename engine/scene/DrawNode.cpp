/*
 * Records shapes as primitives and replays them in order on each draw, so later shapes lie on top.
 * The drawing methods only build a primitive from points, a width and a colour; rectangles,
 * triangles, circles and curves are reduced to polylines or polygons first. draw then picks the
 * renderer call by kind and applies the node's opacity. What the width means depends on the kind,
 * and draw, getPrimitivesBounds and getFilledRect must agree on it.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Raster.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Make.h"

namespace engine {
namespace {

// More segments than this are not drawn differently, only slower.
constexpr int kMaxSegments = 4096;

// `width` is a radius for DOT and SEGMENT, the side of the square for POINT, the full thickness
// for LINE and POLYLINE, and the border thickness for POLYGON.
DrawPrimitive shape(DrawPrimitive::Kind kind, std::vector<Vec2> points, float width, const Color4F& color) {
    DrawPrimitive p;
    p.kind = kind;
    p.points = std::move(points);
    p.width = width;
    p.color = color;
    return p;
}

}  // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    return makeWith<DrawNode>([&](DrawNode* n) { return n->initWithLineWidth(defaultLineWidth); });
}

bool DrawNode::init() { return initWithLineWidth(kDefaultLineWidth); }

bool DrawNode::initWithLineWidth(float lineWidth) {
    // Calls Node::init and not init(), which would come straight back here.
    if (!Node::init()) return false;
    _lineWidth = lineWidth;
    return true;
}

// A negative count fails the same test as one that is too small, so callers may cast or copy
// `count` points once this returns true.
bool DrawNode::checkPoints(const Vec2* points, int count, int least, const char* what) const {
    if (!points || count < least) {
        log("DrawNode: %s needs at least %d points; ignored", what, least);
        return false;
    }
    return true;
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    add(shape(DrawPrimitive::Kind::DOT, {pos}, radius, color));
}

void DrawNode::drawPoint(const Vec2& pos, float pointSize, const Color4F& color) {
    add(shape(DrawPrimitive::Kind::POINT, {pos}, pointSize, color));
}

void DrawNode::drawPoints(const Vec2* points, int count, float pointSize, const Color4F& color) {
    if (!checkPoints(points, count, 1, "drawPoints")) return;
    for (int i = 0; i < count; ++i) drawPoint(points[i], pointSize, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The line width is copied into the primitive, so changing it later affects only shapes added
    // afterwards.
    add(shape(DrawPrimitive::Kind::LINE, {from, to}, _lineWidth, color));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    add(shape(DrawPrimitive::Kind::SEGMENT, {from, to}, radius, color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
    // Corners go round the outline: (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3). Any other
    // order would draw diagonals.
    drawRect(origin, Vec2(dest.x, origin.y), dest, Vec2(origin.x, dest.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    DrawPrimitive p = shape(DrawPrimitive::Kind::POLYLINE, {p1, p2, p3, p4}, _lineWidth, color);
    // Adds the fourth side, from the last point back to the first.
    p.closed = true;
    add(std::move(p));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(dest.x, origin.y), dest, Vec2(origin.x, dest.y)};
    drawSolidPoly(corners, 4, color);
}

void DrawNode::drawPoly(const Vec2* points, int count, bool closePolygon, const Color4F& color) {
    if (!checkPoints(points, count, 2, "drawPoly")) return;
    DrawPrimitive p = shape(DrawPrimitive::Kind::POLYLINE, std::vector<Vec2>(points, points + count), _lineWidth,
                            color);
    p.closed = closePolygon;
    add(std::move(p));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!checkPoints(points, count, 3, "drawPolygon")) return;
    // A negative border becomes 0, which draw and getFilledRect both take as no border.
    DrawPrimitive p = shape(DrawPrimitive::Kind::POLYGON, std::vector<Vec2>(points, points + count),
                            std::max(0.0f, borderWidth), fillColor);
    p.borderColor = borderColor;
    p.closed = true;
    add(std::move(p));
}

void DrawNode::drawSolidPoly(const Vec2* points, int count, const Color4F& color) {
    drawPolygon(points, count, color, 0, Color4F(0, 0, 0, 0));
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    const Vec2 points[3] = {p1, p2, p3};
    drawSolidPoly(points, 3, color);
}

// Spreads points evenly from `angle` without repeating the first, so callers must close the shape.
// Radius 10 around (0,0) with 4 segments and angle 0 gives about (10,0), (0,10), (-10,0), (0,-10).
// Scaling comes after the angle, so the ellipse stays aligned to the axes and `angle` only shifts
// where the points fall. No segments gives an empty list.
std::vector<Vec2> DrawNode::circlePoints(const Vec2& center, float radius, float angle, int segments,
                                         float scaleX, float scaleY) const {
    std::vector<Vec2> points;
    if (segments <= 0) return points;
    segments = std::min(segments, kMaxSegments);
    points.reserve(static_cast<std::size_t>(segments));
    const float step = 2 * static_cast<float>(M_PI) / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = angle + step * static_cast<float>(i);
        points.emplace_back(center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY);
    }
    return points;
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    std::vector<Vec2> ring = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    if (ring.size() < 2) {
        log("DrawNode: drawCircle needs at least 2 segments; ignored");
        return;
    }
    // Copied now because the ring is moved into the primitive on the next line.
    const Vec2 first = ring.front();
    DrawPrimitive p = shape(DrawPrimitive::Kind::POLYLINE, std::move(ring), _lineWidth, color);
    p.closed = true;
    add(std::move(p));
    if (drawLineToCenter) drawLine(first, center, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1, 1, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    const std::vector<Vec2> ring = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    // Two points enclose no area, hence one more than the outline version asks for.
    if (ring.size() < 3) {
        log("DrawNode: drawSolidCircle needs at least 3 segments; ignored");
        return;
    }
    drawSolidPoly(ring.data(), static_cast<int>(ring.size()), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, int segments, const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& dest, int segments,
                              const Color4F& color) {
    // Also keeps the division by `segments` below from dividing by zero; such a curve is skipped
    // without a log line.
    if (segments <= 0) return;
    segments = std::min(segments, kMaxSegments);
    std::vector<Vec2> points;
    // Runs to `segments` inclusive, giving one point more than segments, so that the curve starts
    // on origin (t = 0) and ends on dest (t = 1).
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments), u = 1 - t;
        // The weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25, so the curve is drawn
        // towards control without touching it in general.
        points.push_back(origin * (u * u) + control * (2 * u * t) + dest * (t * t));
    }
    drawPoly(points.data(), static_cast<int>(points.size()), false, color);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& dest,
                               int segments, const Color4F& color) {
    if (segments <= 0) return;
    segments = std::min(segments, kMaxSegments);
    std::vector<Vec2> points;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments), u = 1 - t;
        // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, again adding up to 1.
        points.push_back(origin * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) +
                         dest * (t * t * t));
    }
    drawPoly(points.data(), static_cast<int>(points.size()), false, color);
}

void DrawNode::clear() { _primitives.clear(); }

// Box around all points in the node's own space, each widened by how far its primitive reaches;
// the node's transform is not applied.
Rect DrawNode::getPrimitivesBounds() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const DrawPrimitive& p : _primitives) {
        float pad = 0;
        switch (p.kind) {
            case DrawPrimitive::Kind::DOT:
            case DrawPrimitive::Kind::SEGMENT:
                // For these kinds the width is a radius and reaches out in full: a segment of 3
                // pads by 3, a line of 3 by only 1.5.
                pad = p.width;
                break;
            default:
                pad = p.width / 2;
                break;
        }
        // Widths are stored as given, and a negative one would turn the box inside out.
        pad = std::fabs(pad);
        for (const Vec2& v : p.points) {
            // The first point seeds the box. Starting from the zeros above would pull (0,0) into
            // every result.
            if (!any) {
                minX = v.x - pad, maxX = v.x + pad, minY = v.y - pad, maxY = v.y + pad;
                any = true;
                continue;
            }
            minX = std::min(minX, v.x - pad);
            maxX = std::max(maxX, v.x + pad);
            minY = std::min(minY, v.y - pad);
            maxY = std::max(maxY, v.y + pad);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect::ZERO;
}

// ClippingNode uses this to clip by rectangle, so it must say true only when the rectangle is all
// that is drawn; a second primitive already rules that out. `rect` is left alone on false.
bool DrawNode::getFilledRect(Rect& rect) const {
    if (_primitives.size() != 1) return false;
    const DrawPrimitive& p = _primitives.front();
    if (p.kind != DrawPrimitive::Kind::POLYGON || p.points.size() != 4) return false;
    const Vec2* q = p.points.data();
    if (!raster::isUprightQuad(q)) return false;
    // The border is centred on the edge, so half of it lies outside: a 10x10 square with a border
    // of 2 gives 12x12. The condition must match the one in draw.
    const float grow = p.width > 0 && p.borderColor.a > 0 ? p.width / 2 : 0;
    // Points 0 and 2 are opposite corners, so they span the rectangle whichever corner comes
    // first.
    const float minX = std::min(q[0].x, q[2].x) - grow, maxX = std::max(q[0].x, q[2].x) + grow;
    const float minY = std::min(q[0].y, q[2].y) - grow, maxY = std::max(q[0].y, q[2].y) + grow;
    rect = Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    const float opacity = getDisplayedOpacity() / 255.0f;
    // Takes the colour by value, so the stored primitive keeps its alpha and opacity can change
    // from frame to frame without building up.
    auto faded = [opacity](Color4F c) {
        c.a *= opacity;
        return c;
    };
    for (const DrawPrimitive& p : _primitives) {
        if (p.points.empty()) continue;
        const Color4F color = faded(p.color);
        switch (p.kind) {
            case DrawPrimitive::Kind::DOT:
                renderer->drawDot(p.points[0], p.width, transform, color, _blend);
                break;
            case DrawPrimitive::Kind::POINT: {
                // The position is the centre: size 4 at (10,10) fills 8 to 12 on both axes.
                const float h = p.width / 2;
                const Vec2& c = p.points[0];
                const Vec2 square[4] = {Vec2(c.x - h, c.y - h), Vec2(c.x + h, c.y - h), Vec2(c.x + h, c.y + h),
                                        Vec2(c.x - h, c.y + h)};
                renderer->fillPolygon(square, 4, transform, color, true, _blend);
                break;
            }
            case DrawPrimitive::Kind::LINE:
                if (p.points.size() >= 2) {
                    // strokeSegment takes half the thickness, so a line's width is halved here,
                    // while a segment's radius is passed as it is.
                    renderer->strokeSegment(p.points[0], p.points[1], p.width / 2, false, transform, color, _blend);
                }
                break;
            case DrawPrimitive::Kind::SEGMENT:
                if (p.points.size() >= 2) {
                    renderer->strokeSegment(p.points[0], p.points[1], p.width, true, transform, color, _blend);
                }
                break;
            case DrawPrimitive::Kind::POLYLINE:
                renderer->strokePolyline(p.points.data(), static_cast<int>(p.points.size()), p.closed, p.width,
                                         transform, color, _blend);
                break;
            case DrawPrimitive::Kind::POLYGON:
                renderer->fillPolygon(p.points.data(), static_cast<int>(p.points.size()), transform, color, true,
                                      _blend);
                // Stroked after the fill so that the inner half of the border covers it. The
                // border fades with the node's opacity just as the fill does.
                if (p.width > 0 && p.borderColor.a > 0) {
                    renderer->strokePolyline(p.points.data(), static_cast<int>(p.points.size()), true, p.width,
                                             transform, faded(p.borderColor), _blend);
                }
                break;
        }
    }
}

}  // namespace engine
