// The jewel store: one row per catalogue record, the buy button of row k
// ordering record k - 1, closing on the ended phase only, and nothing
// beneath it reacting while it is open.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "hall/Store.h"
#include "hall/StoreRows.h"
#include "net/ShopGoods.h"
#include "net/codec/IDataX.h"
#include "tests/hall/support/HallTestSupport.h"
#include "tests/net/support/NetFixture.h"

namespace {

using engine::testing::Harness;

ShopGoodsInfo goods(int id, int jewels, float price) {
    ShopGoodsInfo g;
    g.goodsId = id;
    g.jewels = jewels;
    g.price = price;
    return g;
}

// Record i gets id 100 + i, 60 * (i + 1) jewels and a price of 6 * (i + 1) - 0.5, so record 0 is
// 100, 60 and 5.5. The half yuan is needed: it tells cutting off the fraction (5) from rounding up
// (6).
std::vector<ShopGoodsInfo> catalogue(int n) {
    std::vector<ShopGoodsInfo> all;
    for (int i = 0; i < n; ++i) all.push_back(goods(100 + i, 60 * (i + 1), 6.0f * (i + 1) - 0.5f));
    return all;
}

// Looks at direct children only and keeps their order, which the row checks rely on when they
// index the result. The cast also accepts classes derived from T.
template <class T>
std::vector<T*> childrenOf(engine::Node* node) {
    std::vector<T*> out;
    for (engine::Node* child : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
    }
    return out;
}

// The picture file a sprite shows, as the store named it.
std::string pictureOf(const engine::Sprite* sprite) {
    const std::string& path = sprite->getTexture()->getPath();
    // Cutting the path at "Store/" keeps the comparison independent of any folder in front of it;
    // a path without that part comes back whole, so a wrong picture still shows up in the failure
    // message.
    const auto at = path.find("Store/");
    return at == std::string::npos ? path : path.substr(at);
}

// The menu item sits two levels down, inside a child of the row, so both levels are walked. The
// first match wins, and a row without one gives nullptr.
engine::MenuItem* buyButton(engine::ui::Widget* row) {
    for (engine::Node* child : row->getChildren()) {
        for (engine::Node* item : child->getChildren()) {
            if (auto* menuItem = dynamic_cast<engine::MenuItem*>(item)) return menuItem;
        }
    }
    return nullptr;
}

class StoreTest : public nettest::NetFixture {
protected:
    // The global records are replaced before the store is created, and each call runs a new scene.
    // A null store is reported with EXPECT, since ASSERT cannot be used in a function that returns
    // a value; callers must therefore check the result themselves.
    Store* openStore(const std::vector<ShopGoodsInfo>& records) {
        gShopGoods = records;
        h().run(engine::Scene::create());
        Store* store = Store::create();
        EXPECT_NE(store, nullptr);
        if (store) h().runningScene()->addChild(store, 15);
        h().step();
        return store;
    }
};

TEST_F(StoreTest, EveryRecordGetsARow) {
    struct Case {
        int records;
        std::vector<std::string> pictures;
    };
    // The sixth record has no picture of its own: rows five and six both show picture 5.
    const Case cases[] = {
        {0, {}},
        {1, {"Store/1.png"}},
        {6, {"Store/1.png", "Store/2.png", "Store/3.png", "Store/4.png", "Store/5.png", "Store/5.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        Store* store = openStore(catalogue(c.records));
        ASSERT_NE(store, nullptr);
        engine::ui::ListView* list = store->getListView();
        if (c.records == 0) {  // background, title and close button only
            EXPECT_EQ(list, nullptr);
            EXPECT_EQ(store->getBackground()->getChildrenCount(), 2u);
            store->removeFromParent();
            continue;
        }
        ASSERT_NE(list, nullptr);
        // The count must match before the loop, which indexes rows and pictures together.
        ASSERT_EQ(list->getItems().size(), c.pictures.size());
        for (std::size_t k = 0; k < c.pictures.size(); ++k) {
            engine::ui::Widget* row = list->getItem(static_cast<long>(k));
            const auto sprites = childrenOf<engine::Sprite>(row);
            ASSERT_EQ(sprites.size(), 2u);  // the strip and the row picture
            EXPECT_EQ(pictureOf(sprites[0]), "Store/store_len.png");
            EXPECT_EQ(pictureOf(sprites[1]), c.pictures[k]);
            const auto labels = childrenOf<engine::Label>(row);
            ASSERT_EQ(labels.size(), 2u);
            EXPECT_EQ(labels[0]->getString(), std::to_string(60 * (k + 1)));
            // The last row, k = 5, has the price 35.5 and so shows 35, beside 360 jewels.
            EXPECT_EQ(labels[1]->getString(), std::to_string(6 * (k + 1) - 1));  // 5.5 yuan shows 5
            ASSERT_NE(buyButton(row), nullptr);
            // The tag is the zero-based record index, so the first row's button carries 0.
            EXPECT_EQ(buyButton(row)->getTag(), static_cast<int>(k));
        }
        store->removeFromParent();
    }
}

TEST_F(StoreTest, PricesAndAmountsFromTheServerAreShownSafely) {
    struct Case {
        float price;
        const char* text;
    };
    // Fractions are cut off (0.99 gives 0). A negative price shows as 0, and so does 1e12, which
    // is too large for a 32-bit int.
    const Case cases[] = {{5.5f, "5"}, {0.99f, "0"}, {198.0f, "198"}, {-3.0f, "0"}, {1e12f, "0"}};
    for (const Case& c : cases) EXPECT_EQ(hall::wholeYuanText(c.price), c.text) << c.price;
    EXPECT_EQ(hall::wholeYuanText(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(hall::jewelText(-60), "0");
    EXPECT_EQ(hall::jewelText(2500), "2500");
}

TEST_F(StoreTest, TheBuyButtonOfRowKOrdersRecordKMinusOne) {
    nettest::Peer peer;
    connectTo(peer);
    Store* store = openStore(catalogue(6));
    ASSERT_NE(store, nullptr);
    // Rows are counted from one here: row 3 is list item 2 and must order goods id 102. Two
    // different rows show that the id follows the row tapped.
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        // Without this the frame of the previous order would end the wait below at once and be
        // read as the new one.
        peer.clearFrames();
        const engine::Vec2 at = Harness::centreOf(buyButton(store->getListView()->getItem(row - 1)));
        h().tap(at.x, at.y);
        ASSERT_TRUE(nettest::waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
        ASSERT_EQ(peer.frameNames(), std::vector<std::string>{"c75"});
        int goodsId = 0;
        EXPECT_TRUE(peer.frames()[0].body->GetInt(0xFE68, goodsId));
        EXPECT_EQ(goodsId, 100 + row - 1);
        EXPECT_EQ(store->getParent(), h().runningScene());  // a purchase does not close the store
        h().advance(2.1f);                                   // past the order limit
    }
}

TEST_F(StoreTest, ClosesOnlyOnTheEndedPhaseAndSwallowsTouchesBeneath) {
    Store* store = openStore(catalogue(2));
    ASSERT_NE(store, nullptr);
    int beneath = 0;
    auto* under = engine::ui::Button::create("Store/but.png");
    ASSERT_NE(under, nullptr);
    under->setPosition(engine::Vec2(270, 100));
    under->addClickEventListener([&](engine::Ref*) { ++beneath; });
    // Placed at order 0, below the store's 15, and added after the store opened, so the tap that
    // follows reaches the button only if the store lets it through.
    h().runningScene()->addChild(under, 0);
    h().step();
    h().tap(270, 100);
    EXPECT_EQ(beneath, 0);

    engine::ui::Widget* close = nullptr;
    // Keeps the last button among the background's direct children; the assertion after it catches
    // a background that has none.
    for (auto* b : childrenOf<engine::ui::Button>(store->getBackground())) close = b;
    ASSERT_NE(close, nullptr);
    const engine::Vec2 at = Harness::centreOf(close);
    h().touchDown(at.x, at.y);
    // Pressing on the button and releasing 200 units away on both axes must leave the store open.
    // A store that closed on the press, or on any release, would fail here.
    h().touchMove(at.x - 200, at.y - 200);  // slides off before release
    h().touchUp(at.x - 200, at.y - 200);
    h().step();
    EXPECT_EQ(store->getParent(), h().runningScene());
    h().tap(at.x, at.y);
    h().step();
    EXPECT_EQ(h().runningScene()->getChildByTag(15), nullptr);
    // Searching by type as well as by tag also finds a store that is still in the scene under
    // another tag.
    EXPECT_EQ(childrenOf<Store>(h().runningScene()).size(), 0u);

    h().tap(270, 100);  // the store is gone: the button beneath works again
    EXPECT_EQ(beneath, 1);
}

}  // namespace
