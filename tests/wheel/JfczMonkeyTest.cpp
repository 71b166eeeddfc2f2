// Seeded random play of the wheel screens from the hall's button on: taps
// (many on buttons, many anywhere, which launch pins), drags, the back key,
// the server's revive counts (hostile ones too) and its "n76". The program
// must keep running a scene and the tree must stay bounded.
#include <gtest/gtest.h>

#include <string>

#include "engine/events/NotificationCenter.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/support/Monkey.h"
#include "tests/wheel/JfczScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace wheel_test;

class JfczMonkey : public ::testing::TestWithParam<int> {};

TEST_P(JfczMonkey, PlaysWithinBounds) {
    Harness h;
    registerJfczGame();
    setSound(1, 1);
    testsupport::Monkey m(h, static_cast<std::uint32_t>(GetParam()));
    m.boundNodes(5000);
    h.run(HallScene::createScene());
    h.step();
    int intoPlay = 0;
    auto gameStep = [&](engine::Scene* scene) {
        if (dynamic_cast<HallScene*>(scene) && m.below(4) == 0) {
            tapWidget(h, scene, "Button_6");
            h.step();
            return true;
        }
        if (JfczLevel* map = findMap(h); map && m.below(3) == 0) {
            tapNode(h, map->getMap()->getLevelButton(1 + m.below(map->getMaxLevel())));
            intoPlay += findPlay(h) != nullptr;
            return true;
        }
        return false;
    };
    ASSERT_NO_FATAL_FAILURE(m.play(
        10000, 6, gameStep,
        {{30, [&] { m.tapOneOf(testsupport::Monkey::isButton); }},
         // in the band of the wheel and the pin: a launch while playing
         {50, [&] { h.tap(static_cast<float>(m.below(540)), static_cast<float>(200 + m.below(600))); }},
         {7, [&] { m.dragAnywhere(); }},
         {6, [&] { m.backKey(); }},
         {5, [&] { testsupport::postItemAnswer("n75", 1, m.anyCount()); }},
         {2, [] { engine::NotificationCenter::getInstance()->postNotification("n76"); }}}));
    EXPECT_GT(intoPlay, 0);
    RecordProperty("maxNodes", m.maxNodes());
}

INSTANTIATE_TEST_SUITE_P(Seeds, JfczMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
