/*
 * Turns touches into selection and activation of menu items. initWithArray prepares the layer,
 * adds the items and registers a listener that forwards to the four onTouch methods. These share
 * _state and _selectedItem: a claimed touch changes WAITING to TRACKING_TOUCH, moves look the item
 * up again through getItemForTouch, and release, cancel or onExit go back to WAITING. The align
 * methods only reposition the children already added.
 */
#include "engine/scene/Menu.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Make.h"
#include "engine/ui/HitTest.h"

namespace engine {

namespace {
constexpr float kDefaultPadding = 5;
}

Menu* Menu::create() { return createWithArray(std::vector<MenuItem*>()); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return makeWith<Menu>([&](Menu* m) { return m->initWithArray(items); });
}

// The trailing null ends the variadic list; a null item gives an empty menu.
Menu* Menu::createWithItem(MenuItem* item) { return create(item, nullptr); }

bool Menu::init() { return initWithArray(std::vector<MenuItem*>()); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    _enabled = true;
    _state = State::WAITING;
    _selectedItem = nullptr;
    const Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    // Because the anchor is ignored, this puts the menu's origin, not its middle, at the window's
    // centre; the align methods centre the items on that origin.
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items) {
        // Nulls are skipped without using up a z value: item, null, item get 0 and 1.
        if (item) addChild(item, z++);
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        log("Menu: only menu items can be added; child refused");
        return;
    }
    Layer::addChild(child, localZOrder, tag);
}

void Menu::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !dynamic_cast<MenuItem*>(child)) {
        log("Menu: only menu items can be added; child refused");
        return;
    }
    Layer::addChild(child, localZOrder, name);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // _selectedItem is a plain pointer, so it must be cleared before the child goes. Back in
    // WAITING, the rest of the current touch is ignored and its release activates nothing.
    if (child && child == _selectedItem) {
        _selectedItem = nullptr;
        _state = State::WAITING;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const Vector<Node*> items = getChildren();
    // Starting at minus one padding cancels the extra gap the loop adds. Two items 40 high with
    // padding 5 give 85, so y starts at 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (Node* item : items) height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (Node* item : items) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const Vector<Node*> items = getChildren();
    float width = -padding;
    for (Node* item : items) width += item->getContentSize().width * item->getScaleX() + padding;
    // Widths 30 and 50 with padding 10 total 90: x starts at -45 and the centres land at -30 and
    // 20. The positions are centres because MenuItem sets its anchor to the middle.
    float x = -width / 2;
    for (Node* item : items) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const Vector<Node*> children = getChildren();
    // Goes from last child to first, so where items overlap the later one wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (ui::isPointInContent(item, location) && ui::isPointInsideClippingAncestors(item, location)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // Refusing while a touch is tracked keeps the menu to one finger at a time.
    if (_state != State::WAITING || !_enabled || !ui::isVisibleInTree(this)) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    _selectedItem = item;
    _state = State::TRACKING_TOUCH;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    MenuItem* item = getItemForTouch(touch);
    if (item == _selectedItem) return;
    // selected() and unselected() are virtual; the reference keeps the menu alive if an override
    // releases it.
    RefPtr<Menu> keep(this);
    if (_selectedItem) _selectedItem->unselected();
    // May become null while the state stays TRACKING_TOUCH, so sliding back onto an item selects
    // it again.
    _selectedItem = item;
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item(_selectedItem);
    // The state is reset before the item runs its call-back, which may remove the item or the
    // menu; the two references above keep both alive until this returns.
    _selectedItem = nullptr;
    _state = State::WAITING;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (_state != State::TRACKING_TOUCH) return;
    RefPtr<MenuItem> item(_selectedItem);
    _selectedItem = nullptr;
    _state = State::WAITING;
    if (item) item->unselected();
}

void Menu::onExit() {
    // Without this reset, a menu that leaves the scene in mid-touch would refuse new touches when
    // it comes back.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) {
            _selectedItem->unselected();
            _selectedItem = nullptr;
        }
        _state = State::WAITING;
    }
    Layer::onExit();
}

}  // namespace engine
