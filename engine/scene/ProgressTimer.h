#pragma once
// Shows part of a sprite's picture by a percentage from 0 to 100.
//   RADIAL: a sector around the midpoint, from straight up, clockwise (or
//           counter-clockwise when the direction is reversed).
//   BAR:    a rectangle that grows from the midpoint; the change rate says
//           per axis how much the percentage matters (1, 0): only the width
//           grows; (0, 1): only the height; (1, 1): both. Reversing the
//           direction makes it grow from the mirrored midpoint.
// The sprite is held, not a child; its picture, colour and opacity are
// drawn with the timer's transform. Content size is the sprite's.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteQuad.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    void setReverseProgress(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    // Fractions of the picture, (0, 0) bottom-left; clamped to 0..1.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

    // The shown part as a polygon in picture fractions, (0, 0) bottom-left
    // (empty when nothing shows).
    std::vector<Vec2> getShownPolygon() const;
    // Drawing data: the shown part as triangles, three vertices each, in the
    // timer's node space.
    std::vector<SpriteVertex> getTriangles() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    bool _reverse = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
};

}  // namespace engine
