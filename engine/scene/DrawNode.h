#pragma once
// A node that keeps a list of shapes for the renderer: dots, points, thin
// lines, thick segments with round ends, open or closed outlines, and filled
// polygons with an optional border, all in the node's own space with their
// own colours (the renderer multiplies in the node's displayed opacity).
// Its content size stays zero; getPrimitivesBounds() tells where it draws.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

struct DrawPrimitive {
    enum class Kind {
        DOT,       // points[0], radius `width`, filled with `color`
        POINT,     // points[0], a square of side `width`
        LINE,      // points[0] to points[1], `width` thick
        SEGMENT,   // points[0] to points[1], radius `width`, round ends
        POLYLINE,  // points in order, `width` thick; closed back to the first when `closed`
        POLYGON,   // filled with `color`; a border of `width` in `borderColor` when width > 0
    };
    Kind kind = Kind::DOT;
    std::vector<Vec2> points;
    float width = 0;
    Color4F color;
    Color4F borderColor;
    bool closed = false;
};

class DrawNode : public Node {
public:
    static constexpr float kDefaultLineWidth = 2;

    // The line width applies to drawLine, drawRect, drawPoly, drawCircle and
    // the curves.
    static DrawNode* create(float defaultLineWidth = kDefaultLineWidth);
    bool init() override;
    bool initWithLineWidth(float lineWidth);

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }

    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawPoint(const Vec2& pos, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* points, int count, float pointSize, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Outline of the axis-aligned rectangle with corners `origin` and `dest`.
    void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void drawPoly(const Vec2* points, int count, bool closePolygon, const Color4F& color);
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    // `angle` in radians turns the first vertex; the scales stretch the circle.
    void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, int segments, float scaleX, float scaleY,
                         const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, int segments, const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& dest, int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& dest,
                         int segments, const Color4F& color);
    void clear();

    const std::vector<DrawPrimitive>& getPrimitives() const { return _primitives; }
    // The node-space rectangle that holds every shape with its thickness;
    // Rect::ZERO when there is none.
    Rect getPrimitivesBounds() const;
    // True when the node draws one filled upright rectangle and nothing
    // else; `rect` is then its outside (a border grows it by half the
    // border's width), as a clip with this node as its stencil sees it.
    bool getFilledRect(Rect& rect) const;

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    bool checkPoints(const Vec2* points, int count, int least, const char* what) const;
    void add(DrawPrimitive primitive) { _primitives.push_back(std::move(primitive)); }
    std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, int segments, float scaleX,
                                   float scaleY) const;

    float _lineWidth = kDefaultLineWidth;
    // The shapes' colours are straight, not multiplied by alpha.
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<DrawPrimitive> _primitives;
};

}  // namespace engine
