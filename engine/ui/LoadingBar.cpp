/*
 * Shows a percentage of one picture by narrowing both the sprite's texture rectangle and its node.
 * The setters for percent, direction and cap insets store their value and end in updateBar, which
 * works out the shown part afresh from the stored state and the content size. _fullRect remembers
 * the whole rectangle, since updateBar leaves the sprite with a cut one.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Make.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

namespace {
constexpr int kBarZ = -1;
}

LoadingBar* LoadingBar::create() { return makeWith<LoadingBar>([](LoadingBar* b) { return b->init(); }); }

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    return create(file, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& file, TextureResType type, float percent) {
    return makeWith<LoadingBar>([&](LoadingBar* b) {
        if (!b->init() || !b->loadTexture(file, type)) return false;
        b->setPercent(percent);
        return true;
    });
}

LoadingBar::LoadingBar() = default;

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

bool LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    // Taken before load, which replaces the slot's node.
    Node* old = _bar.node();
    if (!_bar.load(file, type, "LoadingBar")) return false;
    replaceProtectedChild(old, _bar.node(), kBarZ);
    if (auto* s = dynamic_cast<Sprite*>(_bar.node())) _fullRect = s->getTextureRect();
    updateContentSizeWithRenderer();
    return true;
}

void LoadingBar::setPercent(float percent) {
    // NaN and infinity count as 0, while 250 becomes 100 and -5 becomes 0.
    if (!std::isfinite(percent)) percent = 0;
    _percent = std::min(100.0f, std::max(0.0f, percent));
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    _direction = direction;
    updateBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == _bar.isScale9Enabled()) return;
    Node* old = _bar.node();
    _bar.setScale9Enabled(enabled);
    replaceProtectedChild(old, _bar.node(), kBarZ);
    if (auto* s = dynamic_cast<Sprite*>(_bar.node())) _fullRect = s->getTextureRect();
    if (enabled) {
        // Nine-slice stretches to a given size, so the current size becomes the custom one unless
        // one was already set.
        if (_customSize == Size::ZERO) _customSize = getContentSize();
        _ignoreSize = false;
    }
    updateContentSizeWithRenderer();
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    _bar.setCapInsets(capInsets);
    updateBar();
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateBar();
}

void LoadingBar::updateBar() {
    Node* node = _bar.node();
    if (!node) return;
    const Size size = getContentSize();
    const float part = _percent / 100;
    const bool left = _direction == Direction::LEFT;
    // Growing from the right at 25 percent, a 200 wide bar whose picture rectangle starts at x 10
    // and is 80 wide shows 20 of it from x 70; the node is 50 wide with its right edge at 200.
    node->setAnchorPoint(Vec2(left ? 0.0f : 1.0f, 0.5f));
    node->setPosition(left ? 0 : size.width, size.height / 2);
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        // Show the leading part of the picture itself rather than squeezing it.
        Rect shown = _fullRect;
        if (!sprite->isTextureRectRotated()) {
            shown.size.width = _fullRect.size.width * part;
            if (!left) shown.origin.x = _fullRect.origin.x + _fullRect.size.width - shown.size.width;
            sprite->setTextureRect(shown);
        }
    }
    node->setContentSize(Size(size.width * part, size.height));
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const LoadingBar*>(model);
    if (!m) return;
    // Mode and cap insets go first so loadTexture builds the right kind of node; setPercent goes
    // last because its updateBar also applies the direction assigned just before.
    setScale9Enabled(m->isScale9Enabled());
    _bar.setCapInsets(m->_bar.getCapInsets());
    if (!m->_bar.empty()) loadTexture(m->_bar.file(), m->_bar.type());
    _direction = m->_direction;
    setPercent(m->_percent);
}

}  // namespace ui
}  // namespace engine
