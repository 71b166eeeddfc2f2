// From the hall's sixth button: the map, level 1 won by five taps timed to
// the wheel, the next level, the back key's quit prompt, yes, the map, and
// the back key to the hall.
#include <gtest/gtest.h>

#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczPrompts.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/wheel/JfczScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace wheel_test;
namespace keys = wheel::keys;

// Plays through the screens on one harness, so each step starts from the state the last one left.
// A screen pointer is fetched with findMap or findPlay after each change of screen and asserted
// before use.
TEST(JfczEndToEnd, HallMapLevelOneWonNextLevelTwoQuitMapHall) {
    Harness h;
    registerJfczGame();
    setSound(1, 1);
    h.run(HallScene::createScene());
    h.step();
    ASSERT_TRUE(tapWidget(h, h.runningScene(), "Button_6"));
    h.step();
    JfczLevel* map = findMap(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMaxLevel(), 1);
    h.advance(1.1f);

    tapNode(h, map->getMap()->getLevelButton(1));
    h.step();
    HelloWorld* play = findPlay(h);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLevel(), 1);
    // Launches for ticks 1 to 5 in rising order, one pin per tick.
    for (int tick = 1; tick <= 5; ++tick) launchFor(h, play, tick);
    // The state is read only after eight more steps, since the fifth tap alone is not yet taken as
    // the win.
    h.step(8);
    ASSERT_EQ(play->getPlay().state(), wheel::PlayState::Won);
    h.advance(1.35f);
    ASSERT_NE(play->getResult(), nullptr);
    ASSERT_TRUE(tapWidget(h, play->getResult(), "next"));
    h.step();

    HelloWorld* second = findPlay(h);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLevel(), 2);
    EXPECT_EQ(widgetText(second->getLayout(), "guangNum"), "2");
    // The win must be stored before the map is opened again, because the map's highest level of 2
    // below rests on it.
    EXPECT_EQ(getInt(h, keys::kMaxLevel), 2);
    h.advance(0.5f);
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    auto* quit = dynamic_cast<JfczEscCouncilLayer*>(second->getChildByTag(wheel::look::kQuitPromptTag));
    ASSERT_NE(quit, nullptr);
    // Picks the third child of the panel, so a change in the order of the panel's children changes
    // which button this taps.
    tapNode(h, quit->getPanel()->getChildren().at(2));  // yes
    h.step();

    map = findMap(h);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMaxLevel(), 2);
    h.advance(1.1f);
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

}  // namespace
