/*
 * Small value types for 2D layout and hit testing, cheap to copy and mostly usable in constant
 * expressions. A rectangle is an origin plus a size, and its edges are derived on demand rather
 * than stored. Transforms carry points, direction vectors and whole rectangles from one coordinate
 * space to another; concat chains them and invert leads back. Equality is exact throughout, so
 * computed values may need fuzzyEquals.
 */
#pragma once
// Points, sizes, rectangles and 2D affine transforms. y points up.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Divides without a check, so s must not be zero if the result is to be finite.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; compare it with a squared limit.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1. Parallel
    // vectors give 0, and swapping the operands flips the sign.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // The zero vector has no direction and comes back as (0, 0) instead of dividing by zero; (3,
    // 4) becomes (0.6, 0.8).
    Vec2 getNormalized() const {
        float l = length();
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // Angle of the vector in radians, counter-clockwise from +x.
    float getAngle() const { return std::atan2(y, x); }
    // Checks each axis on its own, so the tolerance is a square: with eps 1, (0, 0) and (1, 1)
    // match although they are about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};
// Lets the scalar stand on the left as well.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    static const Size ZERO;
};

// The edge tests assume sizes that are not negative. With a negative width getMaxX is less than
// getMinX, and containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    // Edges included on both sides, as touch hit tests expect.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that merely touch count as intersecting: one ending at x = 1 meets one starting
    // at x = 1, because only a strict gap on some axis separates them.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const;
    constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator==(const Rect& r) const { return equals(r); }
    static const Rect ZERO;
};

// x' = a*x + c*y + tx; y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults make a fresh transform the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static const AffineTransform IDENTITY;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by `radians`, counter-clockwise.
    static AffineTransform rotation(float radians);

    // For positions, which the translation moves.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, since an offset or direction has no position: under translation(10,
    // 0), apply turns (1, 2) into (11, 2) while this keeps (1, 2).
    Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this after `other`: p -> this(other(p)).
    AffineTransform concat(const AffineTransform& other) const;
    // Gives IDENTITY when the determinant is exactly zero.
    AffineTransform invert() const;
    // An exact test, so a transform multiplied by its inverse may fail it through rounding.
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

// 180 degrees gives about 3.14159.
constexpr float degreesToRadians(float deg) { return deg * 0.01745329252f; }
constexpr float radiansToDegrees(float rad) { return rad * 57.29577951f; }

}  // namespace engine
