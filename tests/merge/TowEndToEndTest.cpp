// From the hall's panel through play and back. The swipe game: "Button_10",
// "TZFE" "Button_2" (5 x 5), swipes, a bomb, the pause's new game, the back
// key's quit prompt to the hall. The tap game: "Button_4", a dealt board
// with one pair from a replaced rand, its merge, a refill without pairs,
// the game over with the best stored, and the panel's back to the hall.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/merge/TowGridItem.h"
#include "hall/HallScene.h"
#include "hall/PromptLayer.h"
#include "tests/merge/TowScreenSupport.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;
using namespace merge_test;
namespace keys = merge::keys;

bool tapWidget(Harness& h, engine::Node* root, const char* name) {
    engine::Node* widget = root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!widget) return false;
    tapNode(h, widget);
    return true;
}

PromptLayer* dialogAt(TowPlayLayer* layer, int z) {
    for (engine::Node* child : layer->getChildren())
        if (auto* prompt = dynamic_cast<PromptLayer*>(child))
            if (child->getLocalZOrder() == z && prompt->getHolder() && prompt->getHolder()->getParent()) return prompt;
    return nullptr;
}

HallScene* openHall(Harness& h) {
    registerTowGame();
    h.run(HallScene::createScene());
    h.step();
    return dynamic_cast<HallScene*>(h.runningScene());
}

TEST(TowEndToEnd, TheSwipeGameFromTheHallThroughPlayAPropANewGameAndBack) {
    Harness h;
    HallScene* hall = openHall(h);
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(tapWidget(h, hall, "Button_10"));
    ASSERT_TRUE(tapWidget(h, hall->getChildByName("TZFE"), "Button_2"));
    h.step(2);
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kTowWhichGame), 202);
    EXPECT_EQ(getInt(h, keys::kTowFiveIsContinu), 301);
    TowGameLayer* game = findLayer<TowGameLayer>(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getSide(), 5);
    EXPECT_EQ(game->getPlay().board().tileCount(), 1);
    EXPECT_EQ(game->propCount(merge::kBomb), 3) << "the hall's first-run gift";

    // Swipes until the board holds a few tiles.
    for (int round = 0; round < 4; ++round) {
        swipeLeft(h);
        swipeDown(h);
        swipeRight(h);
        swipeUp(h);
    }
    const int tiles = game->getPlay().board().tileCount();
    EXPECT_GE(tiles, 5);
    EXPECT_EQ(game->getScore() > 0, getInt(h, keys::kFiveHeightScore) > 0);

    // A bomb on the first tile in scan order.
    ASSERT_TRUE(tapNamed(h, game, TowPlayLayer::kBombName));
    ASSERT_TRUE(game->isBombArmed());
    merge::TowCell target{-1, -1};
    for (int i = 0; i < 25 && target.column < 0; ++i)
        if (game->getPlay().board().at(game->getPlay().board().cellAt(i))) target = game->getPlay().board().cellAt(i);
    const Vec2 p = cellPoint(5, target.column, target.row);
    h.tap(p.x, p.y);
    h.step();
    EXPECT_FALSE(game->isBombArmed());
    EXPECT_EQ(game->getPlay().board().at(target), 0);
    EXPECT_EQ(game->propCount(merge::kBomb), 2);

    // The pause's new game: a new screen with a new board.
    ASSERT_TRUE(tapNamed(h, game, TowPlayLayer::kPauseName));
    PromptLayer* pause = dynamic_cast<PromptLayer*>(game->getChildByTag(TowPlayLayer::kPauseTag));
    ASSERT_NE(pause, nullptr);
    tapNode(h, panelButtons(pause)[1]);
    h.step();
    TowGameLayer* fresh = findLayer<TowGameLayer>(h);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, game);
    EXPECT_EQ(fresh->getSide(), 5);
    EXPECT_EQ(fresh->getPlay().board().tileCount(), 1);
    EXPECT_EQ(fresh->getScore(), 0);
    EXPECT_EQ(fresh->propCount(merge::kBomb), 2) << "the counts are the stored ones";

    // The back key's quit prompt, and its yes to the hall.
    backKey(h);
    PromptLayer* quit = dialogAt(fresh, TowPlayLayer::kQuitZ);
    ASSERT_NE(quit, nullptr);
    tapNode(h, panelButtons(quit)[0]);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), countLog(h, "function:closeBannerStatic"));
}

TEST(TowEndToEnd, TheTapGameFromTheHallToItsGameOverAndBack) {
    // One pair (the 2s at the bottom left); the refill's 2 leaves none.
    const std::vector<std::string> dealt = {"4 2 8 2 4", "2 8 4 8 2", "8 4 8 2 8", "4 8 2 8 4", "2 2 8 4 2"};
    std::vector<int> draws;
    for (int value : merge::TowGrid::fromPicture(dealt).values()) draws.push_back(value == 2 ? 0 : value == 4 ? 1 : 2);
    draws.push_back(0);  // the refill
    size_t next = 0;
    engine::setCRandFunction([&] { return next < draws.size() ? draws[next++] : 0; });

    Harness h;
    HallScene* hall = openHall(h);
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(tapWidget(h, hall, "Button_10"));
    ASSERT_TRUE(tapWidget(h, hall->getChildByName("TZFE"), "Button_4"));
    h.step(2);
    CompoundLayer* game = findLayer<CompoundLayer>(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlay().board().picture(), dealt);
    EXPECT_EQ(game->itemAt(1, 0)->getNum(), 2);

    const Vec2 p = cellPoint(5, 1, 0);
    h.tap(p.x, p.y);
    h.advance(0.5f);
    EXPECT_EQ(game->getScore(), 2);
    ASSERT_TRUE(game->isGameEnded());
    PromptLayer* panel = dynamic_cast<PromptLayer*>(game->getChildByTag(TowPlayLayer::kGameOverTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(spriteShowing(h, "over_bg.png"), nullptr);
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kComHeightScore), 2);

    tapNode(h, panelButtons(panel)[0]);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kTowComIsContinu), 305);
    engine::setCRandFunction(nullptr);
}

}  // namespace
