/*
 * Shows one of several child nodes according to the state of the menu item. The image setters go
 * through replaceImage(), which swaps the child and then refreshes what is visible. State changes
 * go to MenuItem first and then to updateImagesVisibility(), which works the choice out afresh
 * from isEnabled() and isSelected() and keeps no state of its own.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Log.h"
#include "engine/scene/Make.h"

namespace engine {

namespace {
enum ImageZ { kNormalZ = 1, kSelectedZ = 2, kDisabledZ = 3 };
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const ccMenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback) {
    if (!normal) {
        log("MenuItemSprite: no normal picture given");
        return nullptr;
    }
    return makeWith<MenuItemSprite>(
        [&](MenuItemSprite* item) { return item->initWithNormalSprite(normal, selected, disabled, callback); });
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, ccMenuCallback());
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const ccMenuCallback& callback) {
    if (!MenuItem::initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return _normal != nullptr;
}

// The slot is passed by reference, so one routine serves the three pictures. A null image empties
// the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    if (image) {
        addChild(image, z);
        // The new picture is added before the old one goes, so when addChild() refuses it, because
        // it has another parent, the slot keeps the old picture.
        if (image->getParent() != this) return;
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
    }
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image, kNormalZ);
    // Clearing the normal picture leaves the item at its last size.
    if (_normal) setContentSize(_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selected, image, kSelectedZ); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabled, image, kDisabledZ); }

void MenuItemSprite::selected() {
    // The base call must come first, as the choice of picture reads isSelected().
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normal;
    // Being disabled outranks being selected: an item that is both shows the disabled picture, or
    // the normal one when there is none, but not the selected one.
    if (!isEnabled()) {
        if (_disabled) shown = _disabled;
    } else if (isSelected() && _selected) {
        shown = _selected;
    }
    for (Node* image : {_normal, _selected, _disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
