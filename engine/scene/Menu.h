#pragma once
// A layer of menu items that handles their touches. Like the engine's other
// menus it covers the window, is positioned by its origin and starts at the
// window's centre; callers usually place it at (0, 0).
//
// Touch: a one-by-one listener with scene-graph priority that swallows. A
// touch is claimed when it begins on an enabled, visible item (tested
// through the item's whole world transform, and not where a clipping
// ancestor hides the item) while the menu and its ancestors are visible
// and the menu is enabled. The item under the finger is selected; moving
// onto another item selects that one instead, moving off every item selects
// none; releasing activates the item selected at that moment, if any.
//     auto* menu = Menu::create(buy, close, nullptr);
//     menu->setPosition(Vec2::ZERO);
//     panel->addChild(menu);
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    // Items up to the first null (the list ends with nullptr).
    template <typename... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> items;
        bool ended = false;
        auto add = [&](MenuItem* item) {
            if (!item) ended = true;
            if (!ended) items.push_back(item);
        };
        add(first);
        (add(rest), ...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithArray(const Vector<MenuItem*>& items) { return createWithArray(items.data()); }
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // Only menu items are taken (anything else is refused with a log line).
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;

    // Items centred on the menu's origin, top to bottom / left to right,
    // `padding` points apart (5 by default).
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onExit() override;

protected:
    // The front-most enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;

private:
    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;  // one of the children while tracking
};

}  // namespace engine
