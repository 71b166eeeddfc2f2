/*
 * Paints a node's content box in one colour. The create functions go through make, and the
 * initialisers lead to the three-argument initWithColor, which splits the colour into node colour
 * and opacity. draw reads the displayed values back on each call, so later changes to colour,
 * opacity or size need no extra step here.
 */
#include "engine/scene/LayerColor.h"

#include <new>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
template <typename F>
LayerColor* make(F&& initialise) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && initialise(layer)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}
}  // namespace

LayerColor* LayerColor::create() {
    return make([](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return make([&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return make([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Named explicitly: a virtual init() call would land in LayerColor::init and recurse without
    // end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Replaces the window size that Layer::init has just set.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    renderer->fillRect(Rect(Vec2::ZERO, getContentSize()), transform,
                       Color4B(getDisplayedColor(), getDisplayedOpacity()), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace engine
