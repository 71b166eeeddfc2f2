// From the hall: the "HuaRongDao" panel's 3 x 3 button, the map, level 1
// played to its solve with the solver's slides, the result screen, back to
// the map (the time under level 1, level 2 open) and back to the hall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelAtlas.h"
#include "engine/ui/Helper.h"
#include "games/sliding/HRLevel.h"
#include "games/sliding/HRWinLayer.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/sliding/HRScreenSupport.h"
#include "tools/sliding_levels/HRLevelCheck.h"

namespace {

using namespace sliding_test;

using HREndToEnd = SlidingScreen;

// Walks one player's whole trip through the real screens, so it catches breaks in the hand-over
// between hall, map, play screen and result that the narrower tests do not reach. Each stage looks
// up the front screen again after a transition and relies on the one before: the panel button
// stores the size, the map button picks the level, and the solve writes the times and the unlock
// that the second map visit shows. The waits matter, because the result appears a second after the
// solve.
TEST_F(HREndToEnd, HallPanelMapLevelOneSolvedResultMapAndBackToTheHall) {
    Harness h;
    registerHRGame();
    h.run(HallScene::createScene());
    h.step();
    engine::Scene* hall = h.runningScene();
    ASSERT_TRUE(tapWidget(h, hall, "Button_8"));
    ASSERT_TRUE(tapWidget(h, hall->getChildByName("HuaRongDao"), "Button_1"));
    h.advance(1.2f);
    HRLevel* map = frontOf<HRLevel>(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(h.settings()->getIntegerForKey("hr_which_game"), 3);
    EXPECT_EQ(map->getSize(), 3);
    EXPECT_EQ(map->getCurrentLevel(), 1);

    tapNode(h, map->getMap()->getLevelButton(1));
    h.step();
    HRGameLayer* game = gameLayer(h);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isLoaded());
    EXPECT_EQ(game->getLevel(), 1);
    // Stopping half a second past 9 keeps the reading away from a tick, and leaves half a second
    // for the slides before the clock would show 10.
    h.advance(9.5f);
    // The board lists its numbers by column from the bottom, so screenOrder() has to convert them
    // before the solver can read them.
    const auto slides =
        sliding::ThreeByThree::instance().solve(sliding::screenOrder(3, game->getBoard().numbers()));
    // An empty answer would skip the loop below and show up only as a missing solve.
    ASSERT_FALSE(slides.empty());
    for (const auto& s : slides) slideTile(h, game, s.tile, s.direction);
    ASSERT_EQ(game->getState(), HRGameLayer::State::Solved);
    EXPECT_TRUE(shownBoard(game).hadOver());
    h.advance(1.1f);
    ASSERT_EQ(game->getState(), HRGameLayer::State::Result);
    auto results = h.findAll([](engine::Node* n) { return dynamic_cast<HRWinLayer*>(n) != nullptr; });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(static_cast<HRWinLayer*>(results.front())->getSeconds(), 9);

    tapNode(h, buttonOf(h, "over/back.png"));
    h.advance(1.2f);
    map = frontOf<HRLevel>(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrentLevel(), 2);
    std::vector<std::string> time;
    // The time is built from separate labels for minutes, colon and seconds. The button's other
    // children are passed over by the cast.
    for (engine::Node* child : map->getMap()->getLevelButton(1)->getChildren())
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child)) time.push_back(label->getString());
    EXPECT_EQ(time, (std::vector<std::string>{"0", ":", "9"}));

    backKey(h);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr) << "back in the hall";
    // Two calls stand for a single visit to the play screen, as the screen and its game layer each
    // make one; the same holds for closing.
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), 2);
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), 2);
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("_three_maxlel_"), 2);
    EXPECT_EQ(h.settings()->getIntegerForKey("three_1_min_time"), 9);
    EXPECT_EQ(h.settings()->getIntegerForKey("three_1_level_time"), 9);
}

}  // namespace
