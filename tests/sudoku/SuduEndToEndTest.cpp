// From the hall's sudoku panel: the 4×4 map, level 1 filled from the pad,
// the result, the next level, the back key's quit prompt, and the map again
// with level 1's time and level 2's continue prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "hall/PromptLayer.h"
#include "tests/sudoku/BoardText.h"
#include "tests/sudoku/SuduScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace sudoku_test;
namespace keys = sudoku::keys;

TEST(SuduEndToEnd, HallPanelMapTwoLevelsAndBackToTheMap) {
    Harness h;
    registerSuduGame();
    h.run(HallScene::createScene());
    h.step();
    engine::Scene* hall = h.runningScene();
    ASSERT_TRUE(tapWidget(h, hall, "Button_9"));
    ASSERT_TRUE(tapWidget(h, hall->getChildByName("ShuDu"), "Button_1"));
    h.step();
    SuduLevel* map = findMap(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(getInt(h, keys::kSuWhichGame), sudoku::kFour);
    EXPECT_EQ(map->getCurrentLevel(), 1);  // the hall raised the key to 1
    h.advance(1.1f);

    tapNode(h, map->getMap()->getLevelButton(1));
    h.step();
    SuduGameScene* play = findPlay(h);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLevel(), 1);
    h.advance(65.01f);
    fillFromPad(h, play);
    h.step();
    SuduGameOver* result = findResult(h);
    ASSERT_NE(result, nullptr);
    const sudoku::Variant& four = sudoku_test::four();
    EXPECT_EQ(getInt(h, keys::bestTimeKey(four, 1)), 65);
    EXPECT_EQ(getInt(h, keys::currentLevelKey(four)), 2);

    // Next: level 2, an entry, then the back key's quit prompt to the map.
    std::vector<engine::ui::Button*> buttons;
    for (engine::Node* child : result->getPanel()->getChildren())
        if (auto* b = dynamic_cast<engine::ui::Button*>(child)) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u);
    tapNode(h, buttons[2]);
    h.step();
    play = findPlay(h);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLevel(), 2);
    const int cell = play->getPlay().selected();
    tapPad(h, play, play->getPlay().board().answerAt(cell));
    h.advance(4.01f);
    backKey(h);
    auto* quit = dynamic_cast<PromptLayer*>(play->getChildByTag(SuduGameScene::kQuitPromptTag));
    ASSERT_NE(quit, nullptr);
    tapNode(h, quit->getPanel()->getChildren().at(2));  // yes
    h.step();
    map = findMap(h);
    ASSERT_NE(map, nullptr);
    h.advance(1.1f);

    // Level 1's best time under its button: 1:5.
    std::vector<std::string> time;
    for (engine::Node* child : map->getMap()->getLevelButton(1)->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) time.push_back(label->getString());
    EXPECT_EQ(time, (std::vector<std::string>{"1", ":", "5"}));
    // Level 2 has a saved board: the continue prompt, whose continue restores it.
    tapNode(h, map->getMap()->getLevelButton(2));
    auto* prompt = dynamic_cast<PromptLayer*>(map->getChildByTag(SuduLevel::kContinueTag));
    ASSERT_NE(prompt, nullptr);
    tapNode(h, prompt->getPanel()->getChildren().at(4));
    h.step();
    play = findPlay(h);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLevel(), 2);
    EXPECT_EQ(play->getPlay().board().cell(cell).value, play->getPlay().board().answerAt(cell));
    EXPECT_EQ(play->getClock().elapsed(), 4);
}

}  // namespace
