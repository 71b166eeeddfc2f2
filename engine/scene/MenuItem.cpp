/*
 * Holds a call-back with an enabled and a selected flag. The create functions and init end in
 * initWithCallback, which resets both flags. activate checks only the enabled flag and the
 * call-back, so it also works on an item that is not selected.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Make.h"

namespace engine {

MenuItem* MenuItem::create() { return create(ccMenuCallback()); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    return makeWith<MenuItem>([&](MenuItem* item) { return item->initWithCallback(callback); });
}

bool MenuItem::init() { return initWithCallback(ccMenuCallback()); }

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The call-back may drop the last other reference to this item, for instance by removing its
    // menu.
    RefPtr<MenuItem> keep(this);
    // A copy: the call-back may replace itself.
    ccMenuCallback callback = _callback;
    callback(this);
}

void MenuItem::selected() { _selected = true; }

void MenuItem::unselected() { _selected = false; }

void MenuItem::setEnabled(bool enabled) { _enabled = enabled; }

Rect MenuItem::rect() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, getContentSize().width, getContentSize().height));
}

}  // namespace engine
