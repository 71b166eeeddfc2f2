/*
 * Cuts a picture into nine cells and draws each cell that has an area as its own textured quad.
 * Loading from a file or a frame goes through setPicture, which stores the texture and its region,
 * then applies the insets and the size. Both of those feed updateSlices, which refills the cached
 * cells, so draw and getQuads only read them. Code that changes an inset, the picture's own size
 * or the content size must therefore run updateSlices afterwards, with clampInsets before it when
 * insets are involved.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Make.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return makeWith<Scale9Sprite>([](Scale9Sprite* s) { return s->init(); }); }

// The zero rectangles select the whole picture and caps of one third on each side.
Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect::ZERO, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return makeWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return create(file, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return makeWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return makeWith<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    updateSlices();
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    if (!Node::init()) return false;
    // Comes after Node::init, so the centre anchor holds whatever that call sets.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    const Rect whole(Vec2::ZERO, texture->getContentSize());
    // One side without length is enough to drop the rectangle: Rect(10, 10, 0, 20) shows the whole
    // texture and its origin is ignored.
    const bool noRect = rect.size.width <= 0 || rect.size.height <= 0;
    return setPicture(texture, noRect ? whole : rect, false, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite: no sprite frame");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // A trimmed frame is sliced as the trimmed picture.
    return setPicture(frame->getTexture(), frame->getRect(), frame->isRotated(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame named \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A frame without a texture is refused here too, before anything is changed.
    if (!frame || !frame->getTexture()) {
        log("Scale9Sprite: setSpriteFrame with no frame ignored");
        return false;
    }
    // Both values are read first because setPicture overwrites them. The inner rectangle is what
    // carries over, so the right and bottom caps follow the new picture: with left 16 and inner
    // width 36, a 68 wide picture has a right cap of 16 and a 100 wide one gets 48.
    const Size preferred = getContentSize();
    const Rect insets = getCapInsets();
    if (!setPicture(frame->getTexture(), frame->getRect(), frame->isRotated(), insets)) return false;
    setContentSize(preferred);
    return true;
}

bool Scale9Sprite::setPicture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets) {
    // Checked before any field is written, so a refused picture leaves the current one in place.
    if (!texture || rect.size.width <= 0 || rect.size.height <= 0) {
        log("Scale9Sprite: no picture to slice");
        return false;
    }
    _texture = texture;
    _region.textureSize = texture->getContentSize();
    _region.rect = rect;
    _region.rotated = rotated;
    // Must be set before setCapInsets, which measures the right and bottom caps from this size.
    _original = rect.size;
    // Chosen anew for each picture, so a blend function set earlier has to be set again after a
    // change of picture.
    _blend = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setCapInsets(capInsets);
    // Resets the node to the picture's own size; setSpriteFrame puts the preferred size back
    // afterwards.
    setContentSize(_original);
    return true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Negative sides become 0, which leaves the cells without area, so nothing is drawn.
    Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
    updateSlices();
}

// --- insets -----------------------------------------------------------------------

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const float w = _original.width, h = _original.height;
    // Counts as empty only with no size and a zero origin. Rect(20, 20, 0, 0) is taken literally:
    // caps that meet at 20, with no middle to stretch.
    if (capInsets.size.width <= 0 && capInsets.size.height <= 0 && capInsets.origin == Vec2::ZERO) {
        _left = _right = w / 3;
        _top = _bottom = h / 3;
    } else {
        _left = capInsets.getMinX();
        _top = capInsets.getMinY();
        // The right cap is what remains beyond the inner rectangle: 68 wide with Rect(16, 16, 36,
        // 36) gives 68 - 52 = 16.
        _right = w - capInsets.getMaxX();
        _bottom = h - capInsets.getMaxY();
    }
    clampInsets();
    updateSlices();
}

// Rebuilds the inner rectangle from the stored caps, so it shows the values after clamping.
Rect Scale9Sprite::getCapInsets() const {
    return Rect(_left, _top, _original.width - _left - _right, _original.height - _top - _bottom);
}

// A wide left cap can shrink the right one, since clampInsets settles the left first. Lowering the
// left again does not bring the old right cap back.
void Scale9Sprite::setInsetLeft(float v) {
    _left = v;
    clampInsets();
    updateSlices();
}

// Limited to the width the left cap leaves free; the left cap does not move.
void Scale9Sprite::setInsetRight(float v) {
    _right = v;
    clampInsets();
    updateSlices();
}

void Scale9Sprite::setInsetTop(float v) {
    _top = v;
    clampInsets();
    updateSlices();
}

void Scale9Sprite::setInsetBottom(float v) {
    _bottom = v;
    clampInsets();
    updateSlices();
}

// Keeps each cap at 0 or more and each opposite pair within the picture, so no source cell gets a
// negative size. Left and top win: at width 60, left 50 and right 20 end as 50 and 10.
void Scale9Sprite::clampInsets() {
    const float w = _original.width, h = _original.height;
    bool clamped = false;
    auto clamp = [&](float& v, float max) {
        const float c = std::min(std::max(v, 0.0f), max);
        if (c != v) clamped = true;
        v = c;
    };
    clamp(_left, w);
    clamp(_right, w - _left);
    clamp(_top, h);
    clamp(_bottom, h - _top);
    if (clamped) log("Scale9Sprite: cap insets reach outside the %gx%g picture; clamped", w, h);
}

// --- slices -----------------------------------------------------------------------

void Scale9Sprite::updateSlices() {
    const Size& size = getContentSize();
    // Source columns and rows of the upright picture; rows run from its top.
    const float sx[4] = {0, _left, _original.width - _right, _original.width};
    const float sy[4] = {0, _top, _original.height - _bottom, _original.height};

    // Destination columns and rows in node space; rows run from the bottom.
    auto split = [](float length, float first, float last, float out[4]) {
        const float caps = first + last;
        // Caps longer than the space shrink by a common factor. Caps of 16 and 16 in 24 give k =
        // 0.75 and cuts at 0, 12, 12, 24; in 100 they stay whole, with cuts at 0, 16, 84, 100.
        const float k = caps > length && caps > 0 ? length / caps : 1;
        out[0] = 0;
        out[1] = first * k;
        out[2] = length - last * k;
        out[3] = length;
    };
    float dx[4], dy[4];
    split(size.width, _left, _right, dx);
    // Bottom goes first because node space counts upwards, while the source rows above start with
    // the top.
    split(size.height, _bottom, _top, dy);

    for (int row = 0; row < 3; ++row) {      // 0: bottom
        for (int col = 0; col < 3; ++col) {  // 0: left
            // This index matches the SliceIndex order, so the loops and that enum must change
            // together.
            Slice& s = _slices[row * 3 + col];
            const int srcRow = 2 - row;      // the bottom row is the picture's last
            s.source = Rect(sx[col], sy[srcRow], sx[col + 1] - sx[col], sy[srcRow + 1] - sy[srcRow]);
            s.dest = Rect(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
        }
    }
}

std::vector<SpriteQuad> Scale9Sprite::getQuads() const {
    std::vector<SpriteQuad> quads;
    if (!_texture) return quads;
    const Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity(), _texture->hasPremultipliedAlpha());
    for (const Slice& s : _slices) {
        // A cap of 0 or a squeezed-out centre leaves cells without area; they are skipped, so the
        // result can hold fewer than nine quads and its positions need not match SliceIndex.
        if (s.source.size.width <= 0 || s.source.size.height <= 0 || s.dest.size.width <= 0 ||
            s.dest.size.height <= 0)
            continue;
        quads.push_back(makeSpriteQuad(_region, s.source, s.dest, false, false, color));
    }
    return quads;
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    // Without a picture nothing is drawn, unlike Sprite, which fills a plain rectangle.
    if (!renderer || !_texture) return;
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    for (const Slice& s : _slices) {
        if (s.source.size.width <= 0 || s.source.size.height <= 0 || s.dest.size.width <= 0 ||
            s.dest.size.height <= 0)
            continue;
        renderer->drawTexturedQuad(_texture.get(), makeSpriteQuad(_region, s.source, s.dest, false, false, tint),
                                   transform, tint, _blend);
    }
}

}  // namespace engine
