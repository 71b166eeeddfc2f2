#pragma once
// A menu item that cycles through sub-items (usually two image items: on and
// off). Only the selected sub-item is shown, as its child at its centre. On
// activation it first switches to the next sub-item (wrapping), then runs
// its call-back, so the call-back reads the new index:
//     auto* music = MenuItemToggle::createWithCallback(
//         [](Ref* sender) { bool off = static_cast<MenuItemToggle*>(sender)->getSelectedIndex() == 1; ... },
//         MenuItemImage::create("musicon.png", "musicon1.png"),
//         MenuItemImage::create("musicoff.png", "musicoff1.png"), nullptr);
#include <cstddef>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    // Sub-items up to the first null (the list ends with nullptr).
    template <typename... Items>
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, MenuItem* first, Items... rest) {
        std::vector<MenuItem*> items;
        bool ended = false;
        auto add = [&](MenuItem* item) {
            if (!item) ended = true;
            if (!ended) items.push_back(item);
        };
        add(first);
        (add(rest), ...);
        return createWithCallback(callback, items);
    }
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& items) {
        return createWithCallback(callback, items.data());
    }
    // One sub-item, no call-back; add more with addSubItem.
    static MenuItemToggle* create(MenuItem* item);
    static MenuItemToggle* create();

    bool initWithCallback(const ccMenuCallback& callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // Out-of-range indexes are ignored (with a log line).
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void showSelected();

    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
    MenuItem* _shown = nullptr;  // the child now shown
};

}  // namespace engine
