// The screens a player sees first, drawn by the software renderer and
// compared with golden pictures: the login splash on its first frame, the
// hall once the fade from the splash is over, the jewel store over the
// hall, and pop-the-stars' level map (locked levels, the pointer and the
// avatar), its locked-level tip dimming the map, and a level with the
// buy-jewels prompt (the jewel count on its frame, the pair of buttons). A
// wrong transform, z-order, clip or blend fails; a rounding change does not.
// GAMES_UPDATE_GOLDEN=1 rewrites the pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/LoginScene.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/stars/StarLevel.h"
#include "games/stars/StarLevelGame.h"
#include "games/stars/StarPrompts.h"
#include "hall/HallScene.h"
#include "hall/Store.h"
#include "net/ShopGoods.h"

namespace {

ShopGoodsInfo goods(int id, const char* name, int jewels, float price) {
    ShopGoodsInfo g;
    g.goodsId = id;
    g.name = name;
    g.jewels = jewels;
    g.price = price;
    return g;
}

// Runs the login splash; without a host the network counts as down, so the
// hall follows 0.5 s later behind a 0.5 s fade.
void splash(engine::testing::Harness& h) { h.run(LoginScene::create()); }

void hallAfterTheFade(engine::testing::Harness& h) {
    splash(h);
    h.advance(LoginScene::kFirstStepDelay + LoginScene::kHallFadeTime + 0.1f);
    ASSERT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr) << "the hall is not up";
}

void storeOverTheHall(engine::testing::Harness& h) {
    gShopGoods = {goods(1, "60钻石", 60, 6), goods(2, "300钻石", 300, 30), goods(3, "680钻石", 680, 68),
                  goods(4, "1280钻石", 1280, 128)};
    h.run(HallScene::createScene());
    Store* store = Store::create();
    ASSERT_NE(store, nullptr);
    h.runningScene()->addChild(store, 15);
    h.step();
}

// The stars level map with levels 1 to 5 open, once the opening scroll is over.
void starsLevelMap(engine::testing::Harness& h) {
    h.settings()->setIntegerForKey("max_level", 5);
    h.run(StarLevel::createScene());
    h.advance(1.2f);
}

void starsLockedTip(engine::testing::Harness& h) {
    starsLevelMap(h);
    auto* map = dynamic_cast<StarLevel*>(h.runningScene()->getChildren().at(0));
    ASSERT_NE(map, nullptr);
    map->openLockedTip();
    h.step();
}

void starsLevelWithBuyJewels(engine::testing::Harness& h) {
    h.settings()->setIntegerForKey("star_at_present_level", 3);
    h.run(StarLevelGame::createScene());
    h.advance(3);
    StarBuyJewelLayer* prompt = StarBuyJewelLayer::create();
    ASSERT_NE(prompt, nullptr);
    h.runningScene()->addChild(prompt, 10);
    h.step();
}

TEST(Screens, MatchTheirGoldenPictures) {
    struct Case {
        const char* golden;
        std::function<void(engine::testing::Harness&)> show;
    };
    const std::vector<Case> cases = {
        {"screen_login_splash", splash},
        {"screen_hall", hallAfterTheFade},
        {"screen_store_over_hall", storeOverTheHall},
        {"screen_stars_level_map", starsLevelMap},
        {"screen_stars_locked_tip", starsLockedTip},
        {"screen_stars_level_buy_jewels", starsLevelWithBuyJewels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        engine::testing::Harness h;
        c.show(h);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_MATCHES_GOLDEN(h, c.golden);
        gShopGoods.clear();
    }
}

}  // namespace
