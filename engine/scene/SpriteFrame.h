#pragma once
// One picture inside a texture: the texture, the picture's rectangle in
// texture pixels (origin top-left, sized as the upright picture), whether it
// is stored turned a quarter clockwise, and for pictures trimmed of their
// transparent border the untrimmed size and the offset of the trimmed
// rectangle's centre from the untrimmed centre (points, y up).
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteQuad.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // Null (with the texture cache's log line) when the picture is missing.
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    static SpriteFrame* create(const std::string& file, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    // Null for a null texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    // Pixels and points are the same here.
    const Rect& getRect() const { return _rect; }
    const Rect& getRectInPixels() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    TextureRegion getRegion() const;

    SpriteFrame* clone() const;

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
