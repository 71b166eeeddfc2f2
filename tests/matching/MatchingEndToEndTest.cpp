// From the hall's panel into the history mode: level 1 cleared by taps and
// won at a tick, the next level from the result panel, the pause's way back
// to the hall; the progress and the stars stored and shown on the map.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/matching/GameOverLayer.h"
#include "games/matching/PauseScene.h"
#include "games/matching/TileKeys.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/matching/MatchingScreenSupport.h"

namespace {

using namespace matching_test;

// Opens the history mode from the hall's panel.
matching::levelScene* intoHistoryMode(engine::testing::Harness& h) {
    // Button_3 of the hall opens the panel, which is then looked up by its name as a child of the
    // hall, so the two taps must come in this order. The result is null when a tap finds no widget
    // or when another scene is running after the two steps.
    engine::Scene* hall = h.runningScene();
    if (!tapWidget(h, hall, "Button_3")) return nullptr;
    if (!tapWidget(h, hall->getChildByName("LianLianKan"), "Button_1")) return nullptr;
    h.step(2);
    return dynamic_cast<matching::levelScene*>(h.runningScene());
}

TEST(MatchingEndToEnd, HallPanelALevelClearedByTapsTheNextLevelAndThePauseBackToTheHall) {
    engine::testing::Harness h;
    freshGameData();
    // The fixed seed makes the boards the same on each run. The generator is held by a shared
    // pointer so that copies of the function go on drawing from one sequence, and the shift turns
    // a 32-bit draw into an int from 0 to 2147483647.
    auto rng = std::make_shared<std::mt19937>(2024);
    engine::setCRandFunction([rng] { return static_cast<int>((*rng)() >> 1); });
    registerMatchingGame();
    h.run(HallScene::createScene());
    h.step();

    matching::levelScene* mode = intoHistoryMode(h);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(matching::levelType, 1);
    dragMapToBottom(h);
    matching::Level* map = levelMap(h);
    ASSERT_NE(map, nullptr);
    tapNode(h, map->getMap()->getLevelButton(1));
    h.step();
    matching::GameLayer* game = playLayer(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getStartLevel(), 1);

    ASSERT_TRUE(clearBoard(h, game));
    // The win is noticed at a tick of the game and not by the last tap, so time must pass before
    // the result panel is there.
    h.advance(1);
    matching::GameOverLayer* panel = nullptr;
    for (engine::Node* child : game->getChildren())
        if (auto* p = dynamic_cast<matching::GameOverLayer*>(child)) panel = p;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(matching::type, 1);
    // Reads the settings back from storage, so the checks below cover what was really saved and
    // not just values in memory.
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey(matching::keys::kHistoryLevel), 2);
    EXPECT_EQ(h.settings()->getIntegerForKey(matching::keys::passStarKey(1, 1).c_str()), 3);
    EXPECT_EQ(panel->getShownStars(), 3);

    auto* menu = dynamic_cast<engine::Menu*>(panel->getChildByName(matching::GameOverLayer::kMenuName));
    ASSERT_NE(menu, nullptr);
    tapNode(h, menu->getChildren().back());  // next level
    // A count of one shows that the next level took the place of the cleared one and was not laid
    // over it.
    ASSERT_EQ(playLayers(h).size(), 1u);
    game = playLayer(h);
    EXPECT_EQ(game->getStartLevel(), 2);
    // One pair played proves that the new level takes taps before it is paused.
    ASSERT_TRUE(playOnePair(h, game));

    engine::Node* pause = h.findByName(matching::GameLayer::kPauseName);
    ASSERT_NE(pause, nullptr);
    tapNode(h, pause);
    h.step();
    ASSERT_NE(dynamic_cast<matching::PauseScene*>(h.runningScene()), nullptr);
    engine::Node* toHall = h.findByName(matching::PauseLayer::kHallName);
    ASSERT_NE(toHall, nullptr);
    tapNode(h, toHall);
    h.step();
    ASSERT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackDepth(), 1u);

    // The map shows the win: level 2 open, three lit stars under level 1.
    freshGameData();
    // With the game data dropped just above, the map opened here has to take its progress and
    // stars from the stored settings.
    ASSERT_NE(intoHistoryMode(h), nullptr);
    map = levelMap(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getProgress(), 2);
    int lit = 0;
    for (int k = 1; k <= 3; ++k)
        lit += showsPicture(dynamic_cast<engine::Sprite*>(
                                map->getMap()->getLevelButton(1)->getChildByTag(matching::Level::kStarTag + k)),
                            "loadingBarStarLight");
    EXPECT_EQ(lit, 3);
    // The random function is process-wide; an empty one takes the seeded generator out again for
    // the tests that follow.
    engine::setCRandFunction({});
    freshGameData();
}

}  // namespace
