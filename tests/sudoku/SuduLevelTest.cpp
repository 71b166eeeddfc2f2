// The sudoku level map on the harness: its buttons per variant, the lock
// rule, the continue prompt, the best times, the back key and the stored
// values it cannot use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "games/sudoku/SuduPrompts.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "hall/PromptLayer.h"
#include "tests/sudoku/BoardText.h"
#include "tests/sudoku/SuduScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace sudoku_test;
namespace keys = sudoku::keys;

// Stores the variant and its current level, then opens the map. An unknown variant has no level
// key of its own, so the 4×4 one is used, just as the map falls back to it.
SuduLevel* openMap(Harness& h, int variant, int current) {
    registerSuduGame();
    setInt(h, keys::kSuWhichGame, variant);
    setInt(h, keys::currentLevelKey(sudoku::variantOrFour(variant)), current);
    h.run(SuduLevel::createScene());
    // Waits until the map has stopped moving, because tapLevel aims at the place where a button
    // stands at that moment.
    h.advance(1.1f);  // the opening scroll
    return findMap(h);
}

// Taps a level's button where it stands now.
void tapLevel(Harness& h, SuduLevel* map, int level) { tapNode(h, map->getMap()->getLevelButton(level)); }

// The texts of the character-map labels on a level's button.
std::vector<std::string> timeOn(SuduLevel* map, int level) {
    std::vector<std::string> texts;
    for (engine::Node* child : map->getMap()->getLevelButton(level)->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    return texts;
}

// The 4×4 map has 160 levels on 11 background pairs, the others 100 on 7. Asking for the button
// one past the end must give null.
TEST(SuduLevel, EachVariantHasItsButtonsAndBackgrounds) {
    struct Row {
        int variant, buttons, pairs;
    };
    for (const Row& row : {Row{sudoku::kFour, 160, 11}, Row{sudoku::kSix, 100, 7}, Row{sudoku::kNine, 100, 7},
                           Row{sudoku::kX, 100, 7}}) {
        Harness h;
        SuduLevel* map = openMap(h, row.variant, 1);
        ASSERT_NE(map, nullptr) << row.variant;
        EXPECT_EQ(map->getMap()->getConfig().levelCount, row.buttons);
        EXPECT_EQ(map->getMap()->getConfig().backgroundPairs, row.pairs);
        EXPECT_NE(map->getMap()->getLevelButton(row.buttons), nullptr);
        EXPECT_EQ(map->getMap()->getLevelButton(row.buttons + 1), nullptr);
    }
}

// A locked level shows a tip and notes it in the back key state, so the first back key closes the
// tip instead of leaving the map. Level 1 then opens without a prompt, as nothing is saved for it.
TEST(SuduLevel, OnAFreshInstallLevelOneOpensAndTheOthersShowTheLockedTip) {
    Harness h;
    SuduLevel* map = openMap(h, sudoku::kSix, 1);
    tapLevel(h, map, 2);
    auto* tip = dynamic_cast<SuduPassLevelLayer*>(map->getChildByTag(SuduLevel::kLockedTipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), SuduLevel::kLockedTipZ);
    EXPECT_EQ(map->getBackKey().state(), LevelMapBackKey::kDialogOpen);
    backKey(h);
    EXPECT_EQ(map->getChildByTag(SuduLevel::kLockedTipTag), nullptr);
    EXPECT_EQ(map->getBackKey().state(), LevelMapBackKey::kNothingOpen);

    tapLevel(h, map, 1);
    h.step();
    SuduGameScene* play = findPlay(h);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getVariant().code, sudoku::kSix);
    EXPECT_EQ(play->getLevel(), 1);
    EXPECT_EQ(getInt(h, keys::continueKey(sudoku_test::six(), 1)), 1);  // a fresh start
}

// Level 3 is current, so level 2 is open and has a saved board, while level 4 is locked. A tap on
// 4 that got past the prompt would show the locked tip.
TEST(SuduLevel, ASavedBoardOpensTheContinuePromptWhoseCloseLeavesTheMap) {
    Harness h;
    setInt(h, keys::continueKey(sudoku_test::four(), 2), sudoku::kSavedBoard);
    SuduLevel* map = openMap(h, sudoku::kFour, 3);
    tapLevel(h, map, 2);
    auto* prompt = dynamic_cast<PromptLayer*>(map->getChildByTag(SuduLevel::kContinueTag));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getText()->getString(), "是否继续上次游戏?");
    // The prompt takes taps meant for the buttons beneath it.
    tapLevel(h, map, 4);
    EXPECT_EQ(map->getChildByTag(SuduLevel::kLockedTipTag), nullptr);
    tapNode(h, prompt->getPanel()->getChildren().at(2));  // close
    EXPECT_EQ(map->getChildByTag(SuduLevel::kContinueTag), nullptr);
    EXPECT_EQ(findMap(h), map);
    // The close button removed the prompt but left the back key state set. This press clears it,
    // and the next one leaves for the hall.
    backKey(h);  // only the state
    EXPECT_EQ(findMap(h), map);
    backKey(h);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

// Plays the same save twice, once with each button. Continue (child 4) brings back the 3 and the
// 30 seconds; new game (child 3) starts at 0 and overwrites the saved cell.
TEST(SuduLevel, ContinueRestoresTheSavedBoardAndNewGameStartsFromTheQuestion) {
    const sudoku::Variant& v = sudoku_test::four();
    for (bool carryOn : {true, false}) {
        Harness h;
        setInt(h, keys::continueKey(v, 1), sudoku::kSavedBoard);
        setInt(h, keys::cellKey(v, 0, 0, 1), 3);
        setInt(h, keys::timeKey(v, 1), 30);
        SuduLevel* map = openMap(h, sudoku::kFour, 1);
        map->ContinueLayer(1);
        h.step();
        auto* prompt = static_cast<PromptLayer*>(map->getChildByTag(SuduLevel::kContinueTag));
        tapNode(h, prompt->getPanel()->getChildren().at(carryOn ? 4 : 3));
        h.step();
        SuduGameScene* play = findPlay(h);
        ASSERT_NE(play, nullptr) << carryOn;
        EXPECT_EQ(play->getPlay().board().cell(0).value, carryOn ? 3 : 0) << carryOn;
        EXPECT_EQ(play->getClock().elapsed(), carryOn ? 30 : 0) << carryOn;
        EXPECT_EQ(getInt(h, keys::continueKey(v, 1)), carryOn ? sudoku::kSavedBoard : 1) << carryOn;
        // A fresh start discards the saved board.
        EXPECT_EQ(getInt(h, keys::cellKey(v, 0, 0, 1)), carryOn ? 3 : 0) << carryOn;
    }
}

// With level 3 current, only levels 1 and 2 count as passed. A passed level without a stored time
// shows zeros, and a stored time on level 3 is held back.
TEST(SuduLevel, BestTimesStandUnderThePassedLevelsOnly) {
    Harness h;
    const sudoku::Variant& v = sudoku_test::nine();
    setInt(h, keys::bestTimeKey(v, 1), 125);
    setInt(h, keys::bestTimeKey(v, 3), 59);  // not passed yet: not shown
    SuduLevel* map = openMap(h, sudoku::kNine, 3);
    EXPECT_EQ(timeOn(map, 1), (std::vector<std::string>{"2", ":", "5"}));
    EXPECT_EQ(timeOn(map, 2), (std::vector<std::string>{"0", ":", "0"}));  // none stored
    EXPECT_TRUE(timeOn(map, 3).empty());
}

// A stored level of 170 is cut to 160. The last level is then current and not passed, so 159
// carries a time, 160 carries none, and 160 can still be opened.
TEST(SuduLevel, ACurrentLevelPastTheLastIsTheLast) {
    Harness h;
    SuduLevel* map = openMap(h, sudoku::kFour, 170);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getCurrentLevel(), 160);
    engine::Node* pointer = map->getMap()->getChildByTag(LevelMap::kPointerTag);
    ASSERT_NE(pointer, nullptr);
    // The pointer stands 80 above the button of the current level.
    EXPECT_NEAR(pointer->getPositionY(), map->getMap()->getLevelButton(160)->getPositionY() + 80, 1);
    EXPECT_EQ(timeOn(map, 159).size(), 3u);
    EXPECT_TRUE(timeOn(map, 160).empty());
    // The opening scroll brought the last button to half the visible height.
    const float shown = map->getMap()->getPositionY() + map->getMap()->getLevelButton(160)->getPositionY();
    // The map's own position plus the button's position inside it gives the height on screen, here
    // 480 within a tolerance of 1.
    EXPECT_NEAR(shown, 480, 1);
    tapLevel(h, map, 160);
    h.step();
    ASSERT_NE(findPlay(h), nullptr);
    EXPECT_EQ(findPlay(h)->getLevel(), 160);
}

// The fallback also corrects the stored variant, so a play screen opened from this map reads a
// valid one.
TEST(SuduLevel, AnUnknownVariantShowsTheFourByFourMap) {
    Harness h;
    SuduLevel* map = openMap(h, 207, 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getVariant().code, sudoku::kFour);
    EXPECT_EQ(getInt(h, keys::kSuWhichGame), sudoku::kFour);
    EXPECT_TRUE(h.logContains("no sudoku variant 207"));
    EXPECT_EQ(map->getMap()->getConfig().levelCount, 160);
}

}  // namespace
