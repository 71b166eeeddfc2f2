/*
 * Keeps a texture, the rectangle shown from it and its trim data, and turns them into a single
 * quad when drawn. Inits from a file, texture or frame go through the three-argument
 * initWithTexture, and a frame then adds its trim data through setSpriteFrame. Nothing is cached
 * for drawing: getQuad works from the current fields each time, so flips and sizes can change in
 * any order. The trim offset is the exception to watch, because the three-argument setTextureRect
 * leaves it alone and its callers set it themselves.
 */
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Make.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {
namespace {

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
}

// Negative sizes make no picture.
Rect sane(const Rect& r) {
    // The origin is kept: Rect(4, 4, -10, 20) becomes 0 wide and 20 high at (4, 4).
    return Rect(r.origin.x, r.origin.y, std::max(0.0f, r.size.width), std::max(0.0f, r.size.height));
}

}  // namespace

Sprite* Sprite::create() { return makeWith<Sprite>([](Sprite* s) { return s->init(); }); }

Sprite* Sprite::create(const std::string& file) {
    return makeWith<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeWith<Sprite>([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Running init again drops the picture and its size, but a blend function set by the caller
    // stays.
    _texture.reset();
    _offset = Vec2::ZERO;
    setTextureRect(Rect::ZERO);
    chooseBlendFunc();
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // The texture cache logs a missing or undecodable picture by name.
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    // The rectangle is used as given; a zero one is not widened to the whole file as in
    // Scale9Sprite.
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _texture = texture;
    // Clears any trim left from an earlier frame, since the setTextureRect overload below does
    // not.
    _offset = Vec2::ZERO;
    // The untrimmed size equals the rectangle, so the picture counts as untrimmed until a frame
    // says otherwise.
    setTextureRect(rect, rotated, sane(rect).size);
    chooseBlendFunc();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame");
        return false;
    }
    // Sets up the node and fails if the frame has no texture. The size is only provisional: a
    // frame trimmed from 50x50 to 40x30 gives 40x30 here, and setSpriteFrame then makes it 50x50
    // and adds the offset.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// --- the picture ----------------------------------------------------------------

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // Returns before any field changes, which is what keeps the old picture on failure.
    if (!texture) return;
    _texture = texture;
    _offset = Vec2::ZERO;
    setTextureRect(wholeTexture(texture));
    chooseBlendFunc();
}

// Null is accepted: the rectangle and content size stay, and draw then fills that area with the
// node's colour.
void Sprite::setTexture(Texture2D* texture) {
    _texture = texture;
    // Both sides must be without length; a rectangle of 0 by 20 counts as set and is kept.
    if (texture && _rect.size.width <= 0 && _rect.size.height <= 0) setTextureRect(wholeTexture(texture));
    chooseBlendFunc();
}

void Sprite::setTextureRect(const Rect& rect) {
    _offset = Vec2::ZERO;
    const Rect r = sane(rect);
    setTextureRect(r, false, r.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = sane(rect);
    _rotated = rotated;
    _untrimmedSize = Size(std::max(0.0f, untrimmedSize.width), std::max(0.0f, untrimmedSize.height));
    // Replaces the content size, so a stretch set earlier is lost with each new rectangle or frame
    // and has to be applied again.
    setContentSize(_untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: setSpriteFrame with no frame ignored");
        return;
    }
    // With the same texture, as when stepping through frames of one sheet, the blend function
    // still fits and only the rectangle and trim data change.
    if (frame->getTexture() != _texture.get()) {
        _texture = frame->getTexture();
        chooseBlendFunc();
    }
    // Written separately because the call below takes the untrimmed size but not the offset.
    _offset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    return SpriteFrame::createWithTexture(_texture.get(), _rect, _rotated, _offset, _untrimmedSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // The untrimmed size is not compared, so frames that differ only in it count as the same.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rotated && frame->getOffset() == _offset;
}

// --- drawing data -----------------------------------------------------------------

void Sprite::setBlendFunc(const BlendFunc& blend) {
    _blend = blend;
    // From now on chooseBlendFunc returns at once, so later textures do not change the caller's
    // choice.
    _blendSet = true;
}

// Has to run after each change of _texture, as it reads the premultiplied flag from there.
void Sprite::chooseBlendFunc() {
    if (_blendSet) return;
    _blend = _texture && _texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                           : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

TextureRegion Sprite::getTextureRegion() const {
    TextureRegion region;
    if (_texture) region.textureSize = _texture->getContentSize();
    region.rect = _rect;
    region.rotated = _rotated;
    return region;
}

SpriteQuad Sprite::getQuad() const {
    // The trimmed rectangle inside the untrimmed picture, y up; flips mirror
    // its place as well as its pixels.
    const Size& full = _untrimmedSize;
    // Centres the trimmed part, then shifts it: 60 wide in a full width of 100 with offset 5
    // starts at 20 + 5 = 25.
    float x = (full.width - _rect.size.width) / 2 + _offset.x;
    float y = (full.height - _rect.size.height) / 2 + _offset.y;
    // Mirrors the place within the full width: the 25 above becomes 100 - 60 - 25 = 15, so the
    // wider margin changes sides.
    if (_flippedX) x = full.width - _rect.size.width - x;
    if (_flippedY) y = full.height - _rect.size.height - y;

    const Size& content = getContentSize();
    // The stretch is relative to the untrimmed size, so transparent margins scale along: content
    // 200 over full 100 gives 2, and the part at 25, 60 wide, lands at 50, 120 wide. A picture
    // without size uses 1 to avoid dividing by zero.
    const float sx = full.width > 0 ? content.width / full.width : 1;
    const float sy = full.height > 0 ? content.height / full.height : 1;
    const Rect dest(x * sx, y * sy, _rect.size.width * sx, _rect.size.height * sy);

    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    const Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity(), premultiplied);
    // The source covers the rectangle's size from zero because the region already holds its
    // origin. The flips passed here mirror the pixels; the place was mirrored above.
    return makeSpriteQuad(getTextureRegion(), Rect(Vec2::ZERO, _rect.size), dest, _flippedX, _flippedY, color);
}

// --- drawing --------------------------------------------------------------------

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    // Holds the plain colour and opacity; the version adapted to premultiplied alpha is made in
    // getQuad.
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    if (!_texture) {
        // No picture: a plain rectangle in the node's colour.
        renderer->fillRect(Rect(Vec2::ZERO, getContentSize()), transform, tint, _blend);
        return;
    }
    renderer->drawTexturedQuad(_texture.get(), getQuad(), transform, tint, _blend);
}

}  // namespace engine
