// From the hall's panel: one classic game (a few taps, the pause's exit back
// to the hall, the save kept for the continue button), and the level mode
// (the map, a won level, the next one left through the pause, the map's back
// key to the hall).
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/stars/StarLevel.h"
#include "games/stars/StarLevelData.h"
#include "games/stars/StarLevelGame.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarPauseGame.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/stars/StarScreenSupport.h"
#include "tools/star_levels/StarSolver.h"

namespace {

using namespace stars_test;

StarGameLayer* classicLayer(engine::testing::Harness& h) { return screenOf<StarGameLayer>(h); }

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

    backKey(h);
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

TEST(StarEndToEnd, HallPanelIntoTheLevelMapALevelWonTheNextLeftAndBackToTheHall) {
    engine::testing::Harness h;
    registerStarGame();
    stars::level = 1;
    stars::grade = 0;
    h.run(HallScene::createScene());
    h.step();
    engine::Scene* hallScene = h.runningScene();
    ASSERT_TRUE(tapWidget(h, hallScene, "Button_7"));
    ASSERT_TRUE(tapWidget(h, hallScene->getChildByName("XingXing"), "Button_3"));
    h.advance(1.5f);  // the map and its opening scroll
    StarLevel* map = frontOf<StarLevel>(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrentLevel(), 1);

    // Level 1, the only open one, played to a win with a clearing sequence.
    tapNode(h, map->getMap()->getLevelButton(1));
    h.step(2);
    StarLevelGame* game = frontOf<StarLevelGame>(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getCurrentLevel(), 1);
    stars::StarBoard board;
    ASSERT_TRUE(stars::createByTag(board, 1));
    const stars::SolveResult solved = stars::solveLevelBoard(board);
    ASSERT_EQ(solved.outcome, stars::SolveResult::Cleared);
    for (const stars::StarCell& cell : solved.taps) {
        const engine::Vec2 p = cellCentre(cell.column, cell.row);
        h.tap(p.x, p.y);
        h.advance(0.2f);
    }
    ASSERT_EQ(game->getResult(), StarLevelGame::Result::Won);
    const int won = stars::grade;

    // The win panel's back leads to the map, now with level 2 open and the
    // score under level 1.
    engine::Node* back = nullptr;
    for (engine::Node* n : h.findAll([](engine::Node* n) {
             auto* b = dynamic_cast<engine::ui::Button*>(n);
             return b && b->getNormalFile().find("over/back.png") != std::string::npos;
         }))
        back = n;
    ASSERT_NE(back, nullptr);
    tapNode(h, back);
    h.advance(1.5f);
    map = frontOf<StarLevel>(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrentLevel(), 2);
    EXPECT_EQ(stars::grade, 0);
    const std::vector<std::string> texts = labelTexts(h);
    EXPECT_EQ(countText(texts, std::to_string(won)), 1);

    // Level 2, left through the pause's exit: back on the map.
    tapNode(h, map->getMap()->getLevelButton(2));
    h.step(2);
    game = frontOf<StarLevelGame>(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getCurrentLevel(), 2);
    backKey(h);
    engine::Node* pause = game->getChildByTag(StarLevelGame::kPauseTag);
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(tapWidget(h, pause, "exit"));
    h.advance(1.5f);
    ASSERT_NE(frontOf<StarLevel>(h), nullptr);

    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.advance(1.5f);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr) << "back in the hall";
    // Each play screen showed the banner on the way in and closed it on the way out.
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), 2);
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), 2);
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("max_level"), 2);
    EXPECT_EQ(h.settings()->getIntegerForKey("level_1_grade"), won);
    EXPECT_FALSE(h.settings()->getBoolForKey("isArchive"));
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
