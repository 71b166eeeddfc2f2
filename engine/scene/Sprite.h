#pragma once
// A node that shows a picture: a texture (or none: a plain rectangle in the
// node's colour), the rectangle of the texture it shows, flips, a blend
// function, and the node's displayed colour and opacity. Its content size is
// the picture's untrimmed size; setting another content size stretches the
// picture to fill it. The anchor point starts at the centre.
//
//     auto* star = Sprite::create("game/star_red.png");      // the whole file
//     auto* head = Sprite::create("picture/layerGame/1-8.png", Rect(0, 0, 178, 220));
//     auto* bubble = Sprite::createWithSpriteFrameName("bubble_1.png");
//
// Every create returns null when the picture or frame is missing, with a log
// line naming it.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteQuad.h"

namespace engine {

class SpriteFrame;

class Sprite : public Node {
public:
    // No texture and no size yet: give it a rectangle and a colour.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    // `rect` in texture pixels, origin at the top-left.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // --- the picture ------------------------------------------------------
    // Shows the whole file. A missing file leaves the sprite as it was.
    virtual void setTexture(const std::string& file);
    // Keeps the texture rectangle, except that a sprite with no rectangle yet
    // takes the whole texture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    // The content size becomes the rectangle's size; no trim offset.
    virtual void setTextureRect(const Rect& rect);
    // The content size becomes `untrimmedSize`; the trim offset is kept.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rotated; }
    // The untrimmed size of the picture (the content size until it is set).
    const Size& getUntrimmedSize() const { return _untrimmedSize; }
    // Offset of the trimmed rectangle's centre from the untrimmed centre.
    const Vec2& getOffsetPosition() const { return _offset; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // A name the frame cache does not know leaves the sprite as it was.
    virtual void setSpriteFrame(const std::string& name);
    // A new frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // --- how it is drawn --------------------------------------------------
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedY() const { return _flippedY; }
    // Until one is set, the blend function follows the texture: premultiplied
    // or straight alpha.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }

    // Drawing data: the picture's corners in node space (stretched to the
    // content size, trim offset and flips applied), colour and texture
    // coordinates.
    SpriteQuad getQuad() const;
    TextureRegion getTextureRegion() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void chooseBlendFunc();

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Size _untrimmedSize;
    Vec2 _offset;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _blendSet = false;
};

}  // namespace engine
