// From the hall's "Button_1": the bubble shooter pushed over the hall, one
// popping shot, the pause, home: a new hall alone on the scene stack. And the
// result's way to the hall, which cuts the stack the same way.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "games/bubbles/BubbleDialogs.h"
#include "games/bubbles/BubbleGame.h"
#include "games/bubbles/BubbleKeys.h"
#include "games/bubbles/BubbleLook.h"
#include "hall/HallScene.h"
#include "tests/bubbles/BubbleScreenSupport.h"

namespace {

using engine::Vec2;
using namespace bubbles_test;
namespace look = bubbles::look;

template <typename T>
T* first(engine::testing::Harness& h) {
    auto found = h.findAll([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; });
    return found.empty() ? nullptr : static_cast<T*>(found.front());
}

// The hall, then its "Button_1": the game scene, its first layout landed.
GameScene* openFromHall(engine::testing::Harness& h) {
    registerBubbleGame();
    UserGData::resetInstance();
    h.run(HallScene::createScene());
    h.step();
    engine::Node* button = engine::ui::Helper::seekWidgetByName(h.runningScene(), "Button_1");
    if (!button) return nullptr;
    tapNode(h, button);
    h.step(2);
    h.advance(1.5f);
    return dynamic_cast<GameScene*>(h.runningScene());
}

TEST(BubbleEndToEnd, HallButtonOnePoppingShotPauseHomeLeavesOneHallOnTheStack) {
    engine::testing::Harness h;
    ScriptedCRand draws({drawOf(3), drawOf(1)}, drawOf(7));
    GameScene* game = openFromHall(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(h.director()->getSceneStackDepth(), 2u);  // pushed over the hall
    EXPECT_TRUE(h.logContains("function:showBannerStatic"));

    release(h, Vec2(270, 600));
    h.advance(0.5f);
    EXPECT_EQ(countOf(effects(), look::kRemoveSound), 32);
    EXPECT_EQ(game->getBubbleLayer()->getBoard().count(), 63 - 15);

    tapNode(h, hudNode(game, look::hud::kPauseButton));
    PausePLayer* pause = first<PausePLayer>(h);
    ASSERT_NE(pause, nullptr);
    tapNode(h, pause->getChildren().front()->getChildByTag(look::pause::kHome));
    h.step(2);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_EQ(h.director()->getSceneStackDepth(), 1u);
    EXPECT_TRUE(h.logContains("function:closeBannerStatic"));
    EXPECT_FALSE(h.settings()->getBoolForKey(bubbles::keys::kBeginner, true));  // saved on the way home

    // The new hall opens the game again.
    tapNode(h, engine::ui::Helper::seekWidgetByName(h.runningScene(), "Button_2"));
    h.step(2);
    EXPECT_NE(dynamic_cast<GameScene*>(h.runningScene()), nullptr);
    EXPECT_EQ(h.director()->getSceneStackDepth(), 2u);
}

TEST(BubbleEndToEnd, TheResultsWayToTheHallCutsTheStackToTheNewHall) {
    engine::testing::Harness h;
    ScriptedCRand draws({drawOf(3), drawOf(1)}, drawOf(7));
    GameScene* game = openFromHall(h);
    ASSERT_NE(game, nullptr);
    game->gameOver(true);
    GameoverPLayer* result = first<GameoverPLayer>(h);
    ASSERT_NE(result, nullptr);
    tapNode(h, result->getChildren().front()->getChildByTag(look::result::kHall));
    h.step(2);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_EQ(h.director()->getSceneStackDepth(), 1u);
}

}  // namespace
