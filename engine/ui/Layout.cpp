/*
 * Draws a panel's background, places its children in a row or column and clips them to its box.
 * The background colour and picture are protected children, so the linear layout, which runs over
 * getChildren(), leaves them alone. Setters rebuild or refit the part they touch, and
 * onSizeChanged refreshes all of it and then the children. Changes to the children come through
 * the addChild and remove overrides, which end in forceDoLayout.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Make.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

namespace {

// Both lie below 0, with the colour under the picture.
constexpr int kColorZ = -2;
constexpr int kImageZ = -1;
constexpr int kGradientStrips = 32;

// The overlap of two boxes. Boxes that only touch or lie apart give a rectangle of size 0, not a
// negative one: x from 0 to 100 against 100 to 200 gives x0 = x1 = 100, hence width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

Layout* Layout::create() { return makeWith<Layout>([](Layout* l) { return l->init(); }); }

Layout::Layout() = default;

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    // A panel keeps the size it is given and does not follow its content.
    _ignoreSize = false;
    return true;
}

// --- background ---------------------------------------------------------------

void Layout::setBackGroundColorType(BackGroundColorType type) {
    if (_colorType == type) return;
    _colorType = type;
    updateColorRenderer();
}

void Layout::setBackGroundColor(const Color3B& color) {
    _color = color;
    updateColorRenderer();
}

// Kept apart from the single colour: SOLID draws _color, GRADIENT draws these two, and neither
// setter changes the type.
void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    _startColor = start;
    _endColor = end;
    updateColorRenderer();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    _colorOpacity = opacity;
    updateColorRenderer();
}

// Makes a new node on each call instead of changing the old one, as the two types use different
// node classes. With NONE, `now` stays null and the old node is only taken out.
void Layout::updateColorRenderer() {
    Node* old = _colorRenderer.get();
    Node* now = nullptr;
    const Size size = getContentSize();
    if (_colorType == BackGroundColorType::SOLID) {
        Sprite* rect = Sprite::create();
        if (rect) {
            rect->setTextureRect(Rect(0, 0, size.width, size.height));
            rect->setAnchorPoint(Vec2(0, 0));
            rect->setColor(_color);
            rect->setOpacity(_colorOpacity);
        }
        now = rect;
    } else if (_colorType == BackGroundColorType::GRADIENT) {
        DrawNode* draw = DrawNode::create();
        if (draw) {
            // Strips from the top (start colour) down to the bottom (end colour).
            const float h = size.height / kGradientStrips;
            // At a height of 320 each strip is 10 high: strip 0 covers 320 down to 310 with t = 0,
            // strip 31 covers 10 down to 0 with t = 31 / 31 = 1. Dividing by one less than the
            // count lets the last strip reach the end colour exactly.
            for (int i = 0; i < kGradientStrips; ++i) {
                const float t = kGradientStrips > 1 ? static_cast<float>(i) / (kGradientStrips - 1) : 0;
                auto mix = [t](uint8_t a, uint8_t b) { return (a + (b - a) * t) / 255.0f; };
                const Color4F c(mix(_startColor.r, _endColor.r), mix(_startColor.g, _endColor.g),
                                mix(_startColor.b, _endColor.b), _colorOpacity / 255.0f);
                const float top = size.height - h * static_cast<float>(i);
                draw->drawSolidRect(Vec2(0, top - h), Vec2(size.width, top), c);
            }
        }
        now = draw;
    }
    _colorRenderer = now;
    replaceProtectedChild(old, now, kColorZ);
}

void Layout::setBackGroundImage(const std::string& file, TextureResType type) {
    Node* old = _image.node();
    if (!_image.load(file, type, "Layout")) return;
    replaceProtectedChild(old, _image.node(), kImageZ);
    updateImageRenderer();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    Node* old = _image.node();
    _image.setScale9Enabled(enabled);
    replaceProtectedChild(old, _image.node(), kImageZ);
    updateImageRenderer();
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _image.setCapInsets(capInsets);
    updateImageRenderer();
}

void Layout::removeBackGroundImage() {
    Node* old = _image.node();
    _image.load("", TextureResType::LOCAL, "Layout");
    replaceProtectedChild(old, nullptr, kImageZ);
}

void Layout::updateImageRenderer() {
    const Size size = getContentSize();
    const Vec2 center(size.width / 2, size.height / 2);
    // The picture keeps its own size unless nine-slice is on, so a small one sits in the middle
    // and a large one reaches past the panel.
    _image.fit(_image.isScale9Enabled() ? size : _image.originalSize(), center);
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    if (_colorType != BackGroundColorType::NONE) updateColorRenderer();
    updateImageRenderer();
    forceDoLayout();
}

// --- clipping -------------------------------------------------------------------

Rect Layout::getClippingRect() const {
    const Size size = getContentSize();
    Rect rect = getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
    // Only Layout ancestors with clipping on cut the box; a ClippingNode on the way up is passed
    // over. The panel's own box counts whether or not its own clipping is on.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (auto* layout = dynamic_cast<const Layout*>(p)) {
            if (layout->isClippingEnabled()) {
                const Size s = layout->getContentSize();
                rect = intersection(rect, layout->getNodeToWorldTransform().apply(Rect(0, 0, s.width, s.height)));
            }
        }
    }
    return rect;
}

// --- children --------------------------------------------------------------------

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    forceDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    // Percent positions come first. In a linear layout the call below then overwrites them, so
    // they last only with ABSOLUTE.
    if (auto* w = dynamic_cast<Widget*>(child)) w->applyPositionPercent(getContentSize());
    forceDoLayout();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    if (auto* w = dynamic_cast<Widget*>(child)) w->applyPositionPercent(getContentSize());
    forceDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    forceDoLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    forceDoLayout();
}

void Layout::forceDoLayout() {
    // doLayout is virtual and may change the panel's size or children, which leads back here; the
    // flag stops that from recursing.
    if (_layoutType == Type::ABSOLUTE || _inLayout) return;
    _inLayout = true;
    doLayout();
    _inLayout = false;
}

void Layout::doLayout() {
    const Size size = getContentSize();
    // Vertical stacking starts at the top edge, as y grows upwards. In a panel 300 high, a 100 by
    // 40 child at scale 0.5 with a centred anchor has w = 50 and h = 20: it goes to (25, 300 - 20
    // + 10 = 290) and the cursor drops to 280. Hidden children take up room too.
    float cursor = _layoutType == Type::VERTICAL ? size.height : 0;
    for (Node* child : getChildren()) {
        const Size cs = child->getContentSize();
        const float w = cs.width * child->getScaleX();
        const float h = cs.height * child->getScaleY();
        const Vec2 anchor = child->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : child->getAnchorPoint();
        if (_layoutType == Type::VERTICAL) {
            child->setPosition(anchor.x * w, cursor - h + anchor.y * h);
            cursor -= h;
        } else {
            child->setPosition(cursor + anchor.x * w, size.height - h + anchor.y * h);
            cursor += w;
        }
    }
}

// --- copies ------------------------------------------------------------------------

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Layout*>(model);
    if (!m) return;
    _clippingEnabled = m->_clippingEnabled;
    _clippingType = m->_clippingType;
    _layoutType = m->_layoutType;
    _color = m->_color;
    _startColor = m->_startColor;
    _endColor = m->_endColor;
    _colorOpacity = m->_colorOpacity;
    // Reset so that the setter below sees a change and builds the renderer from the colours just
    // copied; with an equal type it would return at once.
    _colorType = BackGroundColorType::NONE;
    setBackGroundColorType(m->_colorType);
    _image.setCapInsets(m->_image.getCapInsets());
    setBackGroundImageScale9Enabled(m->_image.isScale9Enabled());
    if (!m->_image.empty()) setBackGroundImage(m->_image.file(), m->_image.type());
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!renderer || !_clippingEnabled || !isVisible()) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The clip is set up before Widget::visit, so the panel's own place has to be worked out here
    // from the parent's transform.
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    const Rect box(Vec2::ZERO, getContentSize());
    // An upright box clips as a scissor rectangle; a turned one through a stencil.
    if (!renderer->pushClipRect(box, transform)) {
        renderer->beginStencil(1, false);
        renderer->fillRect(box, transform, Color4B::WHITE, BlendFunc::DISABLE);
        renderer->endStencil();
    }
    Widget::visit(renderer, parentTransform, parentFlags);
    renderer->popStencil();
}

}  // namespace ui
}  // namespace engine
