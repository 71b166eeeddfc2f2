/*
 * Shows the goods catalogue as a scrolling dialog and passes a tapped row's record number on to
 * the payment code. init() builds the background, close button and touch listener, then calls
 * addRows() if there are goods. Everything visible hangs under the background sprite, so it moves
 * and scales with it. The record number travels as the tag of the buy button, which onBtnClick()
 * reads back.
 */
#include "hall/Store.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "hall/StoreRows.h"
#include "net/PayUtil.h"
#include "net/ShopGoods.h"

using engine::Vec2;

namespace {

constexpr float kListWidth = 500;
constexpr float kListHeight = 600;
constexpr float kRowHeight = 115;

}  // namespace

Store* Store::create() { return engine::createWithInit<Store>(); }

bool Store::init() {
    auto* director = engine::Director::getInstance();
    _visibleSize = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    if (!initWithColor(engine::Color4B(60, 80, 60, 80), _visibleSize.width, _visibleSize.height)) return false;

    _bg = engine::Sprite::create("Store/bg.png");
    // The background carries all other parts, so without it init fails; a missing title or close
    // picture is simply left out.
    if (!_bg) return false;
    _bg->setPosition(origin.x + _visibleSize.width / 2, origin.y + _visibleSize.height / 2);
    // The scale also applies to the children. Their positions are therefore given in the
    // background's unscaled size: 100 units there cover 65 in the layer.
    _bg->setScale(0.65f);
    addChild(_bg);
    const engine::Size bgSize = _bg->getContentSize();

    if (auto* title = engine::Sprite::create("Store/store_title.png")) {
        title->setPosition(bgSize.width / 2, bgSize.height - 90);
        _bg->addChild(title);
    }
    if (auto* close = engine::ui::Button::create("service/close.png", "service/close.png")) {
        close->setPosition(Vec2(bgSize.width - 50, bgSize.height - 90));
        close->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onBackClick(sender, type); });
        _bg->addChild(close);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims each touch that gets this far, so the scene under the dialog does not react to it.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    if (!gShopGoods.empty()) addRows();
    return true;
}

// Needs _bg to be set. Builds from the outside in: clip, list, row model, then one item per
// catalogue record.
void Store::addRows() {
    const engine::Size bgSize = _bg->getContentSize();
    const engine::Color4F white(1, 1, 1, 1);
    auto* stencil = engine::DrawNode::create();
    // The window is 580 high and the list 600, both starting at y 0, so the top 20 units of the
    // list are cut off.
    const Vec2 corners[] = {Vec2(0, 0), Vec2(kListWidth, 0), Vec2(kListWidth, 580), Vec2(0, 580)};
    stencil->drawPolygon(corners, 4, white, 2, white);
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setAnchorPoint(Vec2(0, 0));
    // 250 and 300 are half of kListWidth and kListHeight, which centres the list on the
    // background; change them together.
    clip->setPosition(bgSize.width / 2 - 250, bgSize.height / 2 - 300);
    _bg->addChild(clip);

    _listView = engine::ui::ListView::create();
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setContentSize(engine::Size(kListWidth, kListHeight));
    _listView->setBounceEnabled(true);
    _listView->setScrollBarEnabled(false);
    _listView->setPosition(Vec2(0, 0));
    _listView->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    _listView->setBackGroundColor(engine::Color3B::BLACK);
    clip->addChild(_listView);
    _LW = kListWidth;
    _LH = kListHeight;

    auto* model = engine::ui::Layout::create();
    model->setContentSize(engine::Size(kListWidth, kRowHeight));
    model->setTouchEnabled(true);
    // pushBackDefaultItem() makes each row from this model, so it has to be set before the loop.
    _listView->setItemModel(model);

    for (const hall::StoreRow& row : hall::storeRows(gShopGoods)) {
        _listView->pushBackDefaultItem();
        // The new row is the last item: after the third push the size is 3 and the index 2.
        engine::ui::Widget* item = _listView->getItem(static_cast<long>(_listView->getItems().size()) - 1);
        if (!item) continue;
        if (auto* strip = engine::Sprite::create("Store/store_len.png")) {
            strip->setPosition(_LW / 2, 40);
            item->addChild(strip);
        }
        if (auto* picture = engine::Sprite::create(row.picture)) {
            // Columns derive from _LW. With 500 the picture sits at x 95, the jewel amount starts
            // at 150, and the buy button is at 400.
            picture->setPosition(_LW / 4 - 30, 40);
            item->addChild(picture);
        }
        // The atlas maps characters to 25 by 32 cells counted from '0'; the row text holds decimal
        // digits only.
        if (auto* jewels = engine::LabelAtlas::create(row.jewels, "Store/0-9+.png", 25, 32, '0')) {
            // Anchored at the left edge, so longer amounts grow to the right and keep their
            // starting column.
            jewels->setAnchorPoint(Vec2(0, 0.5f));
            jewels->setPosition(_LW / 2 - 100, 40);
            item->addChild(jewels);
        }
        if (auto* buy = engine::MenuItemImage::create("Store/but.png", "Store/but.png",
                                                      [this](engine::Ref* sender) { onBtnClick(sender); })) {
            // The zero-based catalogue index, not the row number shown in the picture name.
            buy->setTag(row.record);
            // The null ends the variable argument list.
            auto* menu = engine::Menu::create(buy, nullptr);
            menu->setPosition(_LW - 100, 40);
            item->addChild(menu);
        }
        // Added after the menu, so the price is drawn on top of the buy button.
        if (auto* price = engine::LabelAtlas::create(row.price, "Store/0-9.png", 17, 22, '0')) {
            price->setPosition(_LW - 120, 45);
            item->addChild(price);
        }
    }
}

bool Store::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void Store::onBackClick(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) removeFromParentAndCleanup(true);
}

void Store::onBtnClick(engine::Ref* sender) {
    // A null sender or one that is not a node gives null here, and no order is placed.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    PayUtil::getInstance()->doOrder(this, node->getTag());
}
