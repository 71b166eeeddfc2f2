/*
 * Holds a list of menu items and makes the one at _selectedIndex its child, taking over that
 * item's size. A change of index goes through setSelectedIndex() to showSelected(), which swaps
 * the child; the others stay in _subItems without being in the tree. Selected and unselected
 * states pass to the current sub-item, the enabled state to the whole list.
 */
#include "engine/scene/MenuItemToggle.h"

#include "engine/base/Log.h"
#include "engine/scene/Make.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback,
                                                   const std::vector<MenuItem*>& items) {
    return makeWith<MenuItemToggle>([&](MenuItemToggle* t) { return t->initWithCallback(callback, items); });
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    std::vector<MenuItem*> items;
    if (item) items.push_back(item);
    return createWithCallback(ccMenuCallback(), items);
}

MenuItemToggle* MenuItemToggle::create() { return createWithCallback(ccMenuCallback(), std::vector<MenuItem*>()); }

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) _subItems.pushBack(item);
    _selectedIndex = 0;
    showSelected();
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    _subItems.pushBack(item);
    // The first item has index 0, the starting index, so it shows at once; later ones wait in the
    // list for their turn.
    if (_subItems.size() == 1) showSelected();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // Null while the list is empty, so callers must check.
    return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= _subItems.size()) {
        log("MenuItemToggle: index %u out of range (%zu items)", index, _subItems.size());
        return;
    }
    // The same index goes on to showSelected() when nothing is shown, which gives an item refused
    // earlier another try.
    if (index == _selectedIndex && _shown) return;
    _selectedIndex = index;
    showSelected();
}

void MenuItemToggle::showSelected() {
    MenuItem* item = getSelectedItem();
    if (_shown == item) return;
    if (_shown) {
        RefPtr<MenuItem> keep(_shown);
        // Removed without cleanup, so the sub-item keeps its actions and scheduled call-backs for
        // when it is shown again.
        removeChild(_shown, false);
        _shown = nullptr;
    }
    if (!item) return;
    addChild(item);
    // An item that has another parent is refused by addChild(); _shown then stays null.
    if (item->getParent() != this) return;
    _shown = item;
    const Size s = item->getContentSize();
    setContentSize(s);
    item->setPosition(s.width / 2, s.height / 2);
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // With two items, index 1 gives (1 + 1) % 2 = 0. The empty check also avoids a remainder by
    // zero.
    if (!_subItems.empty()) setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

}  // namespace engine
