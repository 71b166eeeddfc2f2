// One classic game from the hall: the panel's new game, a few taps, the
// pause's exit back to the hall, and the save kept for the continue button.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "engine/ui/Helper.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarPauseGame.h"
#include "hall/HallScene.h"
#include "tests/stars/StarScreenSupport.h"

namespace {

using namespace stars_test;

StarGameLayer* classicLayer(engine::testing::Harness& h) {
    engine::Scene* scene = h.runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<StarGameLayer*>(scene->getChildren().front());
}

bool tapWidget(engine::testing::Harness& h, engine::Node* root, const char* name) {
    engine::Node* widget = root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!widget) return false;
    tapNode(h, widget);
    return true;
}

// A cell whose group a classic tap removes, or {-1, -1}.
stars::StarCell removableCell(const stars::StarBoard& board) {
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            stars::StarBoard copy = board;
            if (copy.hasStar(c, r) && copy.findAllSame(c, r) >= 2) return {c, r};
        }
    }
    return {-1, -1};
}

TEST(StarEndToEnd, HallPanelIntoAClassicGameTapsPauseAndBackWithTheSaveKept) {
    engine::testing::Harness h;
    registerStarGame();
    stars::level = 1;
    stars::grade = 0;
    h.run(HallScene::createScene());
    h.step();
    engine::Scene* hallScene = h.runningScene();
    ASSERT_TRUE(tapWidget(h, hallScene, "Button_7"));
    ASSERT_TRUE(tapWidget(h, hallScene->getChildByName("XingXing"), "Button_1"));
    h.step(3);
    StarGameLayer* game = classicLayer(h);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(h.settings()->getBoolForKey("isArchive"));

    int score = 0;
    for (int tap = 0; tap < 3 && !game->isBoardEnded(); ++tap) {
        const stars::StarCell cell = removableCell(game->board());
        ASSERT_GE(cell.column, 0);
        const engine::Vec2 p = cellCentre(cell.column, cell.row);
        h.tap(p.x, p.y);
        h.advance(0.3f);
        score += stars::groupScore(game->getGroupSize());
    }
    EXPECT_EQ(stars::grade, score);
    const stars::StarBoard played = game->board();

    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    engine::Node* pause = game->getChildByTag(StarGameLayer::kPauseTag);
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(tapWidget(h, pause, "exit"));
    h.advance(1.5f);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr) << "back in the hall";
    EXPECT_EQ(stars::level, 1);
    EXPECT_EQ(stars::grade, 0);

    // The save is on disk; the panel's continue restores it.
    h.reloadSettings();
    EXPECT_TRUE(h.settings()->getBoolForKey("isArchive"));
    EXPECT_EQ(h.settings()->getIntegerForKey("grade"), score);
    engine::Scene* hallAgain = h.runningScene();
    ASSERT_TRUE(tapWidget(h, hallAgain, "Button_7"));
    ASSERT_TRUE(tapWidget(h, hallAgain->getChildByName("XingXing"), "Button_2"));
    h.step(3);
    StarGameLayer* restored = classicLayer(h);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->board(), played);
    EXPECT_EQ(stars::grade, score);
}

TEST(StarPauseGame, MusicToggleWritesTheSettingAndExitFollowsWhichPicture) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    h.settings()->setIntegerForKey("which_picture", 1);
    auto* pause = StarPauseGame::create();
    ASSERT_NE(pause, nullptr);
    h.runningScene()->addChild(pause);
    h.step();
    EXPECT_EQ(pause->getWhichPicture(), 1);
    EXPECT_EQ(pause->getMusicToggle()->getSelectedIndex(), 0u);
    tapNode(h, pause->getMusicToggle());
    EXPECT_EQ(h.settings()->getIntegerForKey("yy_isSelect"), 1);
    tapNode(h, pause->getMusicToggle());
    EXPECT_EQ(h.settings()->getIntegerForKey("yy_isSelect"), 0);

    // The level mode's pause leaves for the level map by its registered name.
    h.settings()->setIntegerForKey("which_picture", 2);
    auto* levelPause = StarPauseGame::create();
    ASSERT_NE(levelPause, nullptr);
    EXPECT_EQ(levelPause->getWhichPicture(), 2);
    stars::level = 5;
    stars::grade = 99;
    levelPause->exitGame();
    EXPECT_EQ(stars::level, 1);
    EXPECT_EQ(stars::grade, 0);
}

}  // namespace
