#pragma once
// The jewel store: a dialog any game adds over its own scene. It lists the
// server's goods catalogue (read once, when it is built) in a scrolling list,
// one row per record (see StoreRows.h), takes every touch while it is open,
// places an order when a row's buy button is tapped (the store stays open)
// and closes with its close button, on the touch's ended phase only.
//     scene->addChild(Store::create(), 15);
#include "engine/base/Geometry.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
namespace ui {
class ListView;
}
}  // namespace engine

class Store : public engine::LayerColor {
public:
    static Store* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onBackClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Orders the catalogue record of the sender's tag.
    void onBtnClick(engine::Ref* sender);

    engine::Sprite* getBackground() const { return _bg; }
    // Null when the catalogue was empty.
    engine::ui::ListView* getListView() const { return _listView; }

private:
    void addRows();

    engine::Size _visibleSize;
    engine::Sprite* _bg = nullptr;
    engine::ui::ListView* _listView = nullptr;
    float _LW = 0;
    float _LH = 0;
};
