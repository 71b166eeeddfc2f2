// From the hall's "FangKuai" panel: an endless game with a clearing lock,
// the pause and its way back to the hall; and the task mode: the map, level
// 1 played to a win through the screen's buttons, "max_level" raised, the
// way back to the map.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/blocks/ElsfkLevel.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/blocks/ElsfkScreenSupport.h"

namespace {

using namespace blocks_test;

enum Kind { O = 0, I = 2 };

using testsupport::frontOf;

using ElsfkEndToEnd = ScreenFixture;

TEST_F(ElsfkEndToEnd, TheHallsPanelIntoAnEndlessGameAClearingLockThePauseAndBack) {
    ScriptedKinds kinds({O});
    h.run(HallScene::createScene());
    h.step();
    engine::Scene* hall = h.runningScene();
    ASSERT_TRUE(tapWidget(h, hall, "Button_4"));
    ASSERT_NE(hall->getChildByName("FangKuai"), nullptr);
    blocks::selectGameType = 5;  // the panel's button sets the endless mode
    ASSERT_TRUE(tapWidget(h, hall->getChildByName("FangKuai"), "Button_1"));
    h.step(2);
    ElsfkGamesScence* game = playScreen(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(blocks::selectGameType, 0);
    EXPECT_FALSE(game->isTaskMode());

    for (int column : {0, 2, 4, 6, 8}) {
        shiftPiece(column);
        dropPiece();
    }
    EXPECT_EQ(game->getRowsTotal(), 2);
    EXPECT_EQ(widgetText(h, "NowP"), "30");
    EXPECT_EQ(widgetText(h, "deleteNum"), "2");

    ASSERT_TRUE(tapWidget(h, "stop"));
    engine::ui::Widget* pause = dialogWith(h, "rect");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(tapWidget(h, pause, "back"));
    h.step(2);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kJindianTotal), 2);
}

TEST_F(ElsfkEndToEnd, TheMapLevelOneWonThroughTheButtonsAndMaxLevelTwo) {
    // O, I, O, I, then the I laid flat: the first four fill row 3 around its
    // blocks, the last fills row 2 under them once row 3 is gone.
    ScriptedKinds kinds({O, I, O, I, I, O, O, O, O, O});
    h.run(HallScene::createScene());
    h.step();
    engine::Scene* hall = h.runningScene();
    ASSERT_TRUE(tapWidget(h, hall, "Button_4"));
    ASSERT_TRUE(tapWidget(h, hall->getChildByName("FangKuai"), "Button_2"));
    h.advance(1.2f);
    ElsfkLevel* map = frontOf<ElsfkLevel>(h);
    ASSERT_NE(map, nullptr);
    engine::ui::Button* one = map->getMap()->getLevelButton(1);
    ASSERT_NE(one, nullptr);
    h.tapNode(one);
    h.step(2);
    ASSERT_NE(map->getTaskDialog(), nullptr);
    ASSERT_TRUE(tapWidget(h, map->getTaskDialog(), "startGame"));
    h.step(2);
    ElsfkGamesScence* game = playScreen(h);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isTaskMode());
    ASSERT_EQ(game->getLevel(), 1);

    shiftPiece(8);
    dropPiece();
    shiftPiece(7);
    dropPiece();
    dropPiece();
    shiftPiece(2);
    dropPiece();
    EXPECT_EQ(game->getRowsTotal(), 1);
    EXPECT_EQ(widgetText(h, "NowDele"), "1");
    ASSERT_TRUE(tapWidget(h, "rotate"));
    shiftPiece(3);
    dropPiece();
    EXPECT_EQ(game->getRowsTotal(), 2);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_TRUE(blocks::isWin);

    // Six steps left: the bonus count, then the success screen.
    h.advance(0.8f + 1.2f + 7 * 0.3f + 0.5f);
    EXPECT_EQ(widgetText(h, "totalNum"), "320");  // 20 + 6 x 50
    engine::ui::Widget* won = dialogWith(h, "start1");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kMaxLevel), 2);
    ASSERT_TRUE(tapWidget(h, won, "backHall"));
    h.advance(1.2f);
    map = frontOf<ElsfkLevel>(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrentLevel(), 2);
    EXPECT_NE(map->getMap()->getChildByTag(LevelMap::kPointerTag), nullptr);
}

}  // namespace
