#pragma once
// A scroll view whose container holds a list of widgets laid out one after
// the other: top to bottom (vertical, the default) or left to right, with a
// margin between items and a gravity across the list. The container grows
// with the items; the first item starts at the top (left). The gravity
// places items across the list: LEFT, RIGHT or CENTER_HORIZONTAL in a
// vertical list (any other value: left), TOP, BOTTOM or CENTER_VERTICAL in a
// horizontal one (any other value: centred); the default is CENTER_VERTICAL.
//     list->setItemModel(row);           // a widget to copy
//     list->pushBackDefaultItem();       // appends a clone of it
//     list->getItem(0)->addChild(picture);
// A touch that begins on an item and is not turned into a drag selects it:
// ON_SELECTED_ITEM_START when it begins, ON_SELECTED_ITEM_END when it ends.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/core/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ccListViewCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();
    ListView();
    bool init() override;

    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _model.get(); }
    // Appends / inserts a clone of the item model (nothing without one).
    void pushBackDefaultItem();
    void insertDefaultItem(long index);
    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, long index);
    void removeItem(long index);
    void removeLastItem();
    void removeAllItems();
    // Null when out of range.
    Widget* getItem(long index) const;
    const Vector<Widget*>& getItems() const { return _items; }
    // -1 when the widget is no item of this list.
    long getIndex(Widget* item) const;
    long getCurSelectedIndex() const { return _selectedIndex; }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }

    // Lays the items out again (done by every change above; for changes made
    // to the items themselves).
    void refreshView();
    void forceDoLayout() override;

    void addEventListener(const ccListViewCallback& callback) { _listCallback = callback; }
    using ScrollView::addEventListener;

    // Children added directly become items when they are widgets.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using ScrollView::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void onSizeChanged() override;
    void doLayout() override;

private:
    Widget* itemHolding(Node* node) const;

    RefPtr<Widget> _model;
    Vector<Widget*> _items;
    float _margin = 0;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    long _selectedIndex = -1;
    ccListViewCallback _listCallback;
    bool _refreshing = false;
};

}  // namespace ui
}  // namespace engine
