/*
 * Keeps an ordered list of widgets, _items, alongside the scroll view's own children and places
 * them one after another in the inner container. Insertions, whether of a model's clone, a given
 * widget or a widget passed to addChild, end in insertCustomItem, which updates both and asks for
 * a layout. Layout requests go through forceDoLayout, which keeps doLayout from being entered
 * twice. Touches are traced back to the item that holds them to set the selected index and call
 * the list callback.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"
#include "engine/scene/Make.h"

namespace engine {
namespace ui {

ListView* ListView::create() { return makeWith<ListView>([](ListView* l) { return l->init(); }); }

ListView::ListView() = default;

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setItemModel(Widget* model) { _model = model; }

void ListView::pushBackDefaultItem() { insertDefaultItem(static_cast<long>(_items.size())); }

void ListView::insertDefaultItem(long index) {
    if (!_model) {
        log("ListView: no item model to copy");
        return;
    }
    insertCustomItem(_model->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<long>(_items.size())); }

void ListView::insertCustomItem(Widget* item, long index) {
    if (!item) return;
    if (item->getParent()) {
        log("ListView: the item already has a parent; not added");
        return;
    }
    // Without this the cast below would turn -1 into a huge index; with it a negative index
    // inserts at the front.
    if (index < 0) index = 0;
    _items.insert(static_cast<std::size_t>(index), item);
    // The base version is named on purpose: this class's addChild sends widgets back to
    // insertCustomItem and would recurse without end.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getName());
    refreshView();
}

void ListView::removeItem(long index) {
    Widget* item = getItem(index);
    if (!item) return;
    RefPtr<Widget> keep(item);
    _items.erase(static_cast<std::size_t>(index));
    ScrollView::removeChild(item, true);
    if (_selectedIndex >= static_cast<long>(_items.size())) _selectedIndex = -1;
    refreshView();
}

// An empty list gives index -1, for which getItem returns null and removeItem does nothing.
void ListView::removeLastItem() { removeItem(static_cast<long>(_items.size()) - 1); }

void ListView::removeAllItems() {
    // The loop needs its own copy because _items is emptied first; the layout is then requested
    // once for the whole removal.
    const Vector<Widget*> items = _items;
    _items.clear();
    for (Widget* item : items) ScrollView::removeChild(item, true);
    _selectedIndex = -1;
    refreshView();
}

Widget* ListView::getItem(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) return nullptr;
    return _items.at(static_cast<std::size_t>(index));
}

long ListView::getIndex(Widget* item) const { return _items.getIndex(item); }

void ListView::setItemsMargin(float margin) {
    _margin = margin;
    refreshView();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    refreshView();
}

void ListView::refreshView() { forceDoLayout(); }

// Returns at once while a layout is already running, since resizing the container inside doLayout
// may lead back here, and also when there is no inner container.
void ListView::forceDoLayout() {
    if (_refreshing || !getInnerContainer()) return;
    _refreshing = true;
    doLayout();
    _refreshing = false;
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshView();
}

// Sums the lengths first to size the container, then places the items. In a vertical list, three
// items 40 high with a margin of 10 give a total of 140; in a container of that height their
// bottoms land at 100, 50 and 0.
void ListView::doLayout() {
    const Size view = getContentSize();
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    float total = 0;
    for (Widget* item : _items) {
        total += vertical ? item->getContentSize().height * item->getScaleY()
                          : item->getContentSize().width * item->getScaleX();
    }
    // Margins lie between items, so there is one fewer than items; the check also keeps the
    // unsigned size() - 1 from wrapping on an empty list.
    if (_items.size() > 1) total += _margin * static_cast<float>(_items.size() - 1);
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    const Size inner = getInnerContainerSize();
    float cursor = vertical ? inner.height : 0;
    for (Widget* item : _items) {
        const float w = item->getContentSize().width * item->getScaleX();
        const float h = item->getContentSize().height * item->getScaleY();
        // setPosition places the anchor point, so its share of the scaled size is added to the
        // item's lower left corner: 50 for a width of 100 and an anchor of 0.5.
        const Vec2 a = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
        if (vertical) {
            float x = 0;
            if (_gravity == Gravity::RIGHT) x = inner.width - w;
            if (_gravity == Gravity::CENTER_HORIZONTAL) x = (inner.width - w) / 2;
            item->setPosition(x + a.x * w, cursor - h + a.y * h);
            cursor -= h + _margin;
        } else {
            float y = (inner.height - h) / 2;
            if (_gravity == Gravity::TOP) y = inner.height - h;
            if (_gravity == Gravity::BOTTOM) y = 0;
            item->setPosition(cursor + a.x * w, y + a.y * h);
            cursor += w + _margin;
        }
    }
}

// --- children --------------------------------------------------------------------------

void ListView::addChild(Node* child, int localZOrder, int tag) {
    if (auto* w = dynamic_cast<Widget*>(child)) {
        // Order and tag go on the widget first, because insertCustomItem reads the z order back
        // from it and takes no tag.
        w->setLocalZOrder(localZOrder);
        w->setTag(tag);
        pushBackCustomItem(w);
    } else {
        ScrollView::addChild(child, localZOrder, tag);
    }
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (auto* w = dynamic_cast<Widget*>(child)) {
        w->setLocalZOrder(localZOrder);
        w->setName(name);
        pushBackCustomItem(w);
    } else {
        ScrollView::addChild(child, localZOrder, name);
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto* w = dynamic_cast<Widget*>(child);
    const long index = w ? getIndex(w) : -1;
    if (index >= 0) {
        RefPtr<Widget> keep(w);
        _items.erase(static_cast<std::size_t>(index));
        ScrollView::removeChild(child, cleanup);
        refreshView();
    } else {
        ScrollView::removeChild(child, cleanup);
    }
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    _selectedIndex = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    refreshView();
}

Widget* ListView::itemHolding(Node* node) const {
    // Climbs to the ancestor directly under the inner container, so a touch on a button nested in
    // a row yields the row.
    for (Node* n = node; n; n = n->getParent()) {
        if (n->getParent() == getInnerContainer()) {
            auto* w = dynamic_cast<Widget*>(n);
            return w && _items.contains(w) ? w : nullptr;
        }
    }
    return nullptr;
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (event == TouchEventType::MOVED || event == TouchEventType::CANCELED) return;
    Widget* item = itemHolding(sender);
    if (!item) return;
    if (event == TouchEventType::BEGAN) {
        // Stored before the callback so a listener calling getCurSelectedIndex gets this item.
        _selectedIndex = getIndex(item);
        if (_listCallback) _listCallback(this, EventType::ON_SELECTED_ITEM_START);
    } else if (!sender->isTouchYielded()) {
        if (_listCallback) _listCallback(this, EventType::ON_SELECTED_ITEM_END);
    }
}

// --- copies -------------------------------------------------------------------------------

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* m = dynamic_cast<const ListView*>(model);
    if (!m) return;
    // The clone shares the same model widget, while the items are cloned one by one in
    // copyClonedWidgetChildren.
    _model = m->_model;
    _margin = m->_margin;
    _gravity = m->_gravity;
    _listCallback = m->_listCallback;
}

void ListView::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const ListView*>(model);
    if (!m) return;
    for (Widget* item : m->_items) pushBackCustomItem(item->clone());
}

}  // namespace ui
}  // namespace engine
