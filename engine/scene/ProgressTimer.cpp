/*
 * Draws the part of a held sprite that a percentage uncovers. getShownPolygon works in fractions
 * of the picture and yields a bar rectangle or a fan around the midpoint; getTriangles cuts that
 * polygon into triangles and maps the fractions onto the sprite's quad; draw hands them to the
 * renderer with the sprite's texture and blending. The shape is worked out anew for each draw, so
 * a changed percentage or midpoint needs no refresh.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Make.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A NaN becomes 0, because std::max returns its first argument when the comparison is false.
Vec2 clamp01(const Vec2& v) {
    return Vec2(std::min(1.0f, std::max(0.0f, v.x)), std::min(1.0f, std::max(0.0f, v.y)));
}

// The direction `angle` radians from straight up, clockwise unless reversed.
Vec2 direction(float angle, bool reverse) {
    const float s = std::sin(angle);
    return Vec2(reverse ? -s : s, std::cos(angle));
}

// Angle of `d` from straight up in [0, 2pi), in the sweep's sense.
float sweepAngle(const Vec2& d, bool reverse) {
    // Giving atan2 the x first makes it measure clockwise from straight up: (1, 0) gives pi/2,
    // while (-1, 0) gives -pi/2, which the next step turns into 3pi/2.
    float a = std::atan2(reverse ? -d.x : d.x, d.y);
    if (a < 0) a += kTwoPi;
    return a;
}

// Where the ray from `m` (inside the unit square) leaves the square.
Vec2 exitPoint(const Vec2& m, const Vec2& dir) {
    // Takes the nearest of the sides the ray heads for. The 1e-7 limits skip a side the ray runs
    // almost parallel to, where the divisor would be close to zero; the clamp removes rounding
    // past the edge.
    float t = 1e9f;
    if (dir.x > 1e-7f) t = std::min(t, (1 - m.x) / dir.x);
    if (dir.x < -1e-7f) t = std::min(t, -m.x / dir.x);
    if (dir.y > 1e-7f) t = std::min(t, (1 - m.y) / dir.y);
    if (dir.y < -1e-7f) t = std::min(t, -m.y / dir.y);
    return clamp01(m + dir * t);
}

// Treats 255 as one and drops the fraction: 128 * 128 / 255 gives 64. The product is formed as an
// int, so it cannot overflow.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return makeWith<ProgressTimer>([&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

// The size is taken at this moment, so a later resize of the sprite is not followed. Null is
// accepted here and leaves a timer that draws nothing.
void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    // A NaN or infinite value leaves the old percentage in place.
    if (!std::isfinite(percentage)) return;
    _percentage = std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = clamp01(midpoint); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { _barChangeRate = clamp01(rate); }

std::vector<Vec2> ProgressTimer::getShownPolygon() const {
    const float alpha = _percentage / 100;
    if (alpha <= 0) return {};

    if (_type == Type::BAR) {
        const Vec2 m = _reverse ? Vec2(1 - _midpoint.x, 1 - _midpoint.y) : _midpoint;
        // At 25% with rate (1, 0) and midpoint (0.5, 0.5), w is 1 - 0.75 = 0.25, h is 1 and x0 is
        // 0.5 * 0.75 = 0.375, so the bar spans 0.375 to 0.625. An axis with rate 0 keeps its full
        // length at any percentage above 0.
        const float w = 1 - _barChangeRate.x * (1 - alpha);
        const float h = 1 - _barChangeRate.y * (1 - alpha);
        // A tiny percentage can round w or h down to 0.
        if (w <= 0 || h <= 0) return {};
        const float x0 = m.x * (1 - w), y0 = m.y * (1 - h);
        return {Vec2(x0, y0), Vec2(x0 + w, y0), Vec2(x0 + w, y0 + h), Vec2(x0, y0 + h)};
    }

    // At a full turn the end ray would fall on the start ray, so the plain rectangle is returned
    // instead of a fan.
    if (alpha >= 1) return {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    // A fan around the midpoint: where the start ray leaves the picture, the
    // corners the sweep passes, and where the end ray leaves it.
    const Vec2 m = _midpoint;
    const float sweep = alpha * kTwoPi;
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& c : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        const Vec2 d = c - m;
        // A corner that coincides with the midpoint has no angle.
        if (d.lengthSquared() < 1e-12f) continue;
        const float a = sweepAngle(d, _reverse);
        // Both bounds are strict because a corner lying exactly on the start or end ray already
        // comes from exitPoint.
        if (a > 0 && a < sweep) corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(),
              [](const std::pair<float, Vec2>& l, const std::pair<float, Vec2>& r) { return l.first < r.first; });
    // At 25% from the centre, unreversed, the polygon is (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5).
    std::vector<Vec2> polygon{m, exitPoint(m, direction(0, _reverse))};
    for (const auto& c : corners) polygon.push_back(c.second);
    polygon.push_back(exitPoint(m, direction(sweep, _reverse)));
    return polygon;
}

std::vector<SpriteVertex> ProgressTimer::getTriangles() const {
    std::vector<SpriteVertex> out;
    const std::vector<Vec2> polygon = getShownPolygon();
    if (!_sprite || polygon.size() < 3) return out;

    const SpriteQuad q = _sprite->getQuad();
    const Color3B& sc = _sprite->getDisplayedColor();
    const Color3B& tc = getDisplayedColor();
    const bool premultiplied = _sprite->getTexture() && _sprite->getTexture()->hasPremultipliedAlpha();
    const Color4B color = vertexColor(Color3B(mul(sc.r, tc.r), mul(sc.g, tc.g), mul(sc.b, tc.b)),
                                      mul(_sprite->getDisplayedOpacity(), getDisplayedOpacity()), premultiplied);
    // Three corners are enough because the quad is treated as a parallelogram. Working from the
    // quad's own texture coordinates carries a flipped picture through unchanged.
    auto vertex = [&](const Vec2& f) {
        SpriteVertex v;
        v.position = q.bl.position + (q.br.position - q.bl.position) * f.x + (q.tl.position - q.bl.position) * f.y;
        v.texCoord = q.bl.texCoord + (q.br.texCoord - q.bl.texCoord) * f.x + (q.tl.texCoord - q.bl.texCoord) * f.y;
        v.color = color;
        return v;
    };
    // Every triangle starts at polygon[0]. For a sector that is the midpoint, which sees the whole
    // shape even when a sweep beyond half a turn makes it concave. Four points give two triangles.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(vertex(polygon[0]));
        out.push_back(vertex(polygon[i]));
        out.push_back(vertex(polygon[i + 1]));
    }
    return out;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || !_sprite || !_sprite->getTexture()) return;
    const std::vector<SpriteVertex> triangles = getTriangles();
    if (triangles.empty()) return;
    // Sampling stays inside the sprite's own picture.
    const SpriteQuad q = _sprite->getQuad();
    // All four corners are compared because on a flipped picture the left side can hold the larger
    // u.
    float minU = q.bl.texCoord.x, maxU = minU, minV = q.bl.texCoord.y, maxV = minV;
    for (const SpriteVertex* v : {&q.br, &q.tl, &q.tr}) {
        minU = std::min(minU, v->texCoord.x), maxU = std::max(maxU, v->texCoord.x);
        minV = std::min(minV, v->texCoord.y), maxV = std::max(maxV, v->texCoord.y);
    }
    const Color3B& sc = _sprite->getDisplayedColor();
    const Color3B& tc = getDisplayedColor();
    const Color4B tint(mul(sc.r, tc.r), mul(sc.g, tc.g), mul(sc.b, tc.b),
                       mul(_sprite->getDisplayedOpacity(), getDisplayedOpacity()));
    renderer->drawTexturedTriangles(_sprite->getTexture(), triangles.data(), triangles.size(),
                                    Rect(minU, minV, maxU - minU, maxV - minV), transform, tint,
                                    _sprite->getBlendFunc());
}

}  // namespace engine
