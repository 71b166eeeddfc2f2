#include "engine/scene/SpriteQuad.h"

#include <utility>

namespace engine {

Vec2 TextureRegion::toTexturePixels(const Vec2& p) const {
    if (!rotated) return Vec2(rect.origin.x + p.x, rect.origin.y + p.y);
    // Turned a quarter clockwise: the picture's left edge became the stored
    // top edge, its bottom edge the stored left edge.
    return Vec2(rect.origin.x + (rect.size.height - p.y), rect.origin.y + p.x);
}

Vec2 TextureRegion::toTexCoord(const Vec2& p) const {
    if (textureSize.width <= 0 || textureSize.height <= 0) return Vec2();
    const Vec2 px = toTexturePixels(p);
    return Vec2(px.x / textureSize.width, px.y / textureSize.height);
}

SpriteQuad makeSpriteQuad(const TextureRegion& region, const Rect& part, const Rect& dest, bool flipX, bool flipY,
                          const Color4B& color) {
    float left = part.getMinX(), right = part.getMaxX();
    // The picture's y runs down: its top is the smaller value.
    float top = part.getMinY(), bottom = part.getMaxY();
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);

    SpriteQuad q;
    q.bl = {Vec2(dest.getMinX(), dest.getMinY()), color, region.toTexCoord(Vec2(left, bottom))};
    q.br = {Vec2(dest.getMaxX(), dest.getMinY()), color, region.toTexCoord(Vec2(right, bottom))};
    q.tl = {Vec2(dest.getMinX(), dest.getMaxY()), color, region.toTexCoord(Vec2(left, top))};
    q.tr = {Vec2(dest.getMaxX(), dest.getMaxY()), color, region.toTexCoord(Vec2(right, top))};
    return q;
}

Color4B vertexColor(const Color3B& color, uint8_t opacity, bool premultiplied) {
    if (!premultiplied) return Color4B(color, opacity);
    return Color4B(static_cast<uint8_t>(color.r * opacity / 255), static_cast<uint8_t>(color.g * opacity / 255),
                   static_cast<uint8_t>(color.b * opacity / 255), opacity);
}

}  // namespace engine
