/*
 * Wraps a single node as a menu item sized to that node, and shows the item's state through scale
 * and colour. selected() stores the current scale and enlarges the item; unselected() or
 * activate() restores it, with _zoomed telling whether a stored scale is waiting. setEnabled()
 * likewise keeps the label's own colour aside while the disabled colour is on.
 */
#include "engine/scene/MenuItemLabel.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Make.h"

namespace engine {

namespace {
constexpr float kZoom = 1.2f;
}

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    if (!label) {
        log("MenuItemLabel: no label given");
        return nullptr;
    }
    return makeWith<MenuItemLabel>([&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, ccMenuCallback()); }

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    if (!MenuItem::initWithCallback(callback)) return false;
    _originalScale = 1;
    _colorBackup = Color3B::WHITE;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    // setLabel() leaves _label null when the node already has a parent, and creation then fails.
    return _label != nullptr;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == _label) return;
    if (_label) removeChild(_label, true);
    addChild(label);
    if (label->getParent() != this) return;
    _label = label;
    _label->setAnchorPoint(Vec2(0, 0));
    _label->setPosition(0, 0);
    _colorBackup = _label->getColor();
    fitToLabel();
}

void MenuItemLabel::fitToLabel() {
    if (!_label) return;
    const Size s = _label->getContentSize();
    // A label of 100 x 20 with scale 2 x 1 makes the item 200 x 20.
    setContentSize(Size(s.width * _label->getScaleX(), s.height * _label->getScaleY()));
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* l = dynamic_cast<Label*>(_label)) {
        l->setString(text);
        fitToLabel();
    }
}

std::string MenuItemLabel::getString() const {
    if (auto* l = dynamic_cast<Label*>(_label)) return l->getString();
    return std::string();
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    _disabledColor = color;
    if (!isEnabled() && _label) _label->setColor(color);
}

void MenuItemLabel::activate() {
    if (!isEnabled()) return;
    // The scale goes back before the call-back runs, so the call-back finds the item at its normal
    // size.
    if (_zoomed) {
        setScale(_originalScale);
        _zoomed = false;
    }
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    MenuItem::selected();
    // Saved only on the first call: from 0.5 the item goes to 0.6, and a second call gives 0.6
    // again, not 0.72.
    if (!_zoomed) {
        _originalScale = getScale();
        _zoomed = true;
    }
    setScale(_originalScale * kZoom);
}

void MenuItemLabel::unselected() {
    if (!isEnabled()) return;
    MenuItem::unselected();
    if (_zoomed) {
        setScale(_originalScale);
        _zoomed = false;
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this, disabling twice would store the disabled colour as the backup and lose the
    // label's own.
    if (enabled == isEnabled()) return;
    if (_label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
