#pragma once
// What a renderer needs to draw one textured rectangle: four corners in the
// node's own space (y up), their colour, and where each corner samples the
// texture. Texture coordinates are fractions of the texture's size with
// (0, 0) at its top-left pixel and (1, 1) at its bottom-right corner, the
// same orientation as the texture's rows.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

struct SpriteVertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

struct SpriteQuad {
    SpriteVertex bl, br, tl, tr;
};

// Where a picture lies in its texture. `rect` is in texture pixels, origin
// at the top-left, sized as the upright picture. A rotated picture is stored
// turned a quarter clockwise, so it covers rect.height x rect.width pixels
// from rect.origin.
struct TextureRegion {
    Size textureSize;
    Rect rect;
    bool rotated = false;

    // A point of the upright picture (pixels from its top-left, y down) to
    // texture pixels.
    Vec2 toTexturePixels(const Vec2& pictureLocal) const;
    // Same, as texture coordinates (0 to 1); zero when the texture is empty.
    Vec2 toTexCoord(const Vec2& pictureLocal) const;
};

// The quad that shows `part` of the region's picture (pixels of the upright
// picture, y down) over `dest` (node space, y up). Flips mirror the picture
// inside `dest`.
SpriteQuad makeSpriteQuad(const TextureRegion& region, const Rect& part, const Rect& dest, bool flipX, bool flipY,
                          const Color4B& color);

// Vertex colour for a displayed colour and opacity; multiplied by alpha when
// the texture's colour is.
Color4B vertexColor(const Color3B& color, uint8_t opacity, bool premultiplied);

}  // namespace engine
