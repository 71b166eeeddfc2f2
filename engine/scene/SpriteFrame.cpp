/*
 * Describes one picture inside a texture and gives it out as a TextureRegion. The factories funnel
 * into createWithTexture, whose initWithTexture call fills the fields and refuses a null texture;
 * the short forms describe an untrimmed, upright picture.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Make.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return create(file, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    return makeWith<SpriteFrame>(
        [&](SpriteFrame* f) { return f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return false;
    }
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

// setTexture can leave no texture here; textureSize then keeps its default, while the rectangle
// and rotation are still filled in.
TextureRegion SpriteFrame::getRegion() const {
    TextureRegion region;
    if (_texture) region.textureSize = _texture->getContentSize();
    region.rect = _rect;
    region.rotated = _rotated;
    return region;
}

// The copy shares the texture and gets its own rectangle, offset and sizes. Without a texture
// initWithTexture refuses, and the clone is null.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

}  // namespace engine
