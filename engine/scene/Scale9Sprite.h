#pragma once
// A nine-slice picture: the cap insets cut the picture into a 3 x 3 grid;
// drawn at its preferred size (= content size), the four corners keep their
// size, the edges stretch along their length and the centre stretches both
// ways. When the preferred size is smaller than the two corners together,
// the corners shrink in proportion and the centre vanishes.
//
// Cap insets are the stretchable inner rectangle in picture pixels, from
// the picture's top-left (y down), as editors give them. An empty inner
// rectangle means the middle third.
//
//     auto* bubble = Scale9Sprite::create("public/GameTipsBg.png", Rect(0, 0, 68, 68), Rect(16, 16, 36, 36));
//     bubble->setPreferredSize(label->getContentSize() + Size(32, 32));
#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteQuad.h"

namespace engine {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    // One cell of the grid. `source`: pixels of the upright picture from its
    // top-left (y down). `dest`: node space (y up).
    struct Slice {
        Rect source;
        Rect dest;
    };
    // Slices in drawing order: bottom row first, each row left to right.
    enum SliceIndex {
        BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT,
        LEFT, CENTER, RIGHT,
        TOP_LEFT, TOP, TOP_RIGHT,
    };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    Scale9Sprite();
    bool init() override;
    // A zero `rect` means the whole picture. Null-returning creates log the
    // missing file or frame by name.
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    // Another picture; the preferred size and the cap insets stay.
    virtual bool setSpriteFrame(SpriteFrame* frame);

    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The picture's own size.
    const Size& getOriginalSize() const { return _original; }

    // Clamped to the picture.
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    void setInsetLeft(float v);
    void setInsetRight(float v);
    void setInsetTop(float v);
    void setInsetBottom(float v);
    float getInsetLeft() const { return _left; }
    float getInsetRight() const { return _right; }
    float getInsetTop() const { return _top; }
    float getInsetBottom() const { return _bottom; }

    Texture2D* getTexture() const { return _texture.get(); }
    const TextureRegion& getTextureRegion() const { return _region; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    const std::array<Slice, 9>& getSlices() const { return _slices; }
    // One quad per slice that has an area, in the order of getSlices().
    std::vector<SpriteQuad> getQuads() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    bool setPicture(Texture2D* texture, const Rect& rect, bool rotated, const Rect& capInsets);
    void clampInsets();
    void updateSlices();

    RefPtr<Texture2D> _texture;
    TextureRegion _region;
    Size _original;
    float _left = 0, _right = 0, _top = 0, _bottom = 0;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::array<Slice, 9> _slices{};
};

}  // namespace engine
