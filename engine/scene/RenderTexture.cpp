/*
 * Captures drawing in a picture that is then shown as a sprite. begin() puts the object on a
 * shared stack and makes its image the renderer's target; end() takes the entry off again and
 * hands the pixels to the texture behind the sprite. Begins and ends must nest like brackets
 * across all render textures. _renderer is set only while the image is a target, and clear() uses
 * that to decide whether to refresh the texture itself.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Make.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// begin() pushes, end() pops; the top is where visits draw.
std::vector<RenderTexture*>& targets() {
    static std::vector<RenderTexture*> stack;
    return stack;
}

// Rounds to the nearest step, so 0.5 gives 128. NaN gives 0, because std::max keeps its first
// argument when the comparison is false.
uint8_t channel(float v) { return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f); }

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return makeWith<RenderTexture>([&](RenderTexture* rt) { return rt->initWithWidthAndHeight(width, height); });
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide ||
        static_cast<long long>(width) * height > Image::kMaxPixels) {
        log("RenderTexture: size %dx%d refused", width, height);
        return false;
    }
    if (!Node::init()) return false;
    _image = Image::createBlank(width, height, Color4B(0, 0, 0, 0));
    _texture = RefPtr<Texture2D>(new Texture2D());
    _texture->release();  // the RefPtr holds the one reference
    if (!_image || !_texture->initWithData(width, height, _image->getPixels(), true)) return false;
    _sprite = Sprite::createWithTexture(_texture.get());
    if (!_sprite) return false;
    // The picture's rows run from the bottom up, which is also why saveToFile reverses them; the
    // flip shows them upright.
    _sprite->setFlippedY(true);
    const Size size(static_cast<float>(width), static_cast<float>(height));
    // The sprite is not added as a child: visit() draws it directly, with this position in the
    // node's own space.
    _sprite->setPosition(Vec2(size.width / 2, size.height / 2));
    setContentSize(size);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

RenderTexture::~RenderTexture() {
    auto& stack = targets();
    // The stack holds plain pointers and may list this object several times, so every entry has to
    // go. The renderer must also let go of the image before it is freed.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (_renderer) _renderer->popRenderTarget(_image.get());
}

void RenderTexture::begin() {
    targets().push_back(this);
    // Nested begins on one texture draw into it once.
    if (_renderer) return;
    // Without a renderer the entry still stands on the stack, so end() matches as usual, but no
    // drawing is redirected.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        _renderer = renderer;
        renderer->pushRenderTarget(_image.get());
    }
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    auto& stack = targets();
    // Only the innermost target may end. After A.begin() and B.begin(), a call to A.end() is
    // ignored and B stays on top.
    if (stack.empty() || stack.back() != this) {
        log("RenderTexture: end without a matching begin ignored");
        return;
    }
    stack.pop_back();
    // With begin() called twice on one texture, the first end() still finds an entry and keeps the
    // render target; the second one releases it.
    if (_renderer && std::find(stack.begin(), stack.end(), this) == stack.end()) {
        _renderer->popRenderTarget(_image.get());
        _renderer.reset();
    }
    updateTexture();
}

bool RenderTexture::isDrawing() const {
    // True at any depth of the stack, whereas getCurrentTarget() reports only the top.
    const auto& stack = targets();
    return std::find(stack.begin(), stack.end(), this) != stack.end();
}

RenderTexture* RenderTexture::getCurrentTarget() {
    const auto& stack = targets();
    return stack.empty() ? nullptr : stack.back();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!_image) return;
    const uint8_t alpha = channel(a);
    const float k = std::min(1.0f, std::max(0.0f, a));
    // Colours are stored multiplied by alpha: clear(1, 0, 0, 0.5) writes 128, 0, 0, 128.
    const uint8_t px[4] = {channel(r * k), channel(g * k), channel(b * k), alpha};
    uint8_t* data = _image->getMutableData();
    const std::size_t count = static_cast<std::size_t>(_image->getWidth()) * _image->getHeight();
    for (std::size_t i = 0; i < count; ++i) std::memcpy(data + i * 4, px, 4);
    // While a renderer draws into the picture it must stay the only owner of
    // its pixels; end() hands them to the texture.
    if (!_renderer) updateTexture();
}

void RenderTexture::updateTexture() {
    if (_image && _texture) _texture->initWithData(_image->getWidth(), _image->getHeight(), _image->getPixels(), true);
}

bool RenderTexture::saveToFile(const std::string& name) const {
    if (!_image || name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
        log("RenderTexture: cannot save to \"%s\"", name.c_str());
        return false;
    }
    // Upright rows and straight alpha for the file.
    const int w = _image->getWidth(), h = _image->getHeight();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    PixelBuffer upright(row * static_cast<std::size_t>(h));
    const uint8_t* src = _image->getData();
    // With a height of 3, row 0 of the file comes from row 2 of the picture.
    for (int y = 0; y < h; ++y) std::memcpy(&upright[row * static_cast<std::size_t>(y)], src + row * (h - 1 - y), row);
    RefPtr<Image> out(new Image());
    out->release();
    if (!out->initWithRawData(w, h, std::move(upright), true)) return false;
    return out->saveToFile(FileUtils::getInstance()->getWritablePath() + name);
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // A hidden node returns before this point, so its children are not drawn either.
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The children are visited in two passes, with the picture drawn between them. While this
    // object is the current target they are drawn into its own picture.
    visitChildren(renderer, transform, parentFlags, true);
    // A target never draws itself into itself.
    if (_sprite && getCurrentTarget() != this) _sprite->visit(renderer, transform, parentFlags);
    draw(renderer, transform, parentFlags);
    visitChildren(renderer, transform, parentFlags, false);
}

}  // namespace engine
