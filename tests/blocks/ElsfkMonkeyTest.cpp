// Seeded random play of the falling-block screens from the hall's panel on:
// taps (most on buttons), held buttons, drags, the back key, the server's
// answers (hostile counts too). The program must keep running a scene, the
// tree and the colour queue must stay bounded.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "games/blocks/ElsfkColours.h"
#include "games/blocks/ElsfkLevel.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/blocks/ElsfkScreenSupport.h"
#include "tests/support/Monkey.h"
#include "tests/support/ServerAnswers.h"

namespace {

using namespace blocks_test;

class ElsfkMonkey : public ScreenFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ElsfkMonkey, PlaysWithinBounds) {
    testsupport::Monkey m(h, static_cast<std::uint32_t>(GetParam()));
    h.run(HallScene::createScene());
    h.step();
    int intoGame = 0;
    auto gameStep = [&](engine::Scene* scene) {
        if (dynamic_cast<HallScene*>(scene) && m.below(4) == 0) {
            tapWidget(h, scene, "Button_4");
            if (engine::Node* panel = scene->getChildByName("FangKuai")) {
                tapWidget(h, panel, m.below(2) == 0 ? "Button_1" : "Button_2");
                ++intoGame;
            }
            h.step();
            return true;
        }
        ElsfkLevel* map = testsupport::childOf<ElsfkLevel>(scene);
        if (map && !map->getTaskDialog() && m.below(3) == 0) {
            tapNode(h, map->getMap()->getLevelButton(1 + m.below(3)));
            return true;
        }
        return false;
    };
    auto touchable = [](engine::Node* n) {
        auto* w = dynamic_cast<engine::ui::Widget*>(n);
        return w && w->isTouchEnabled();
    };
    ASSERT_NO_FATAL_FAILURE(m.play(
        8000, 5, gameStep,
        {// held for a while one in four: the fast fall, the side repeat
         {50, [&] { m.tapOneOf(touchable, 4); }},
         {25, [&] { m.tapAnywhere(); }},
         {10, [&] { m.dragAnywhere(); }},
         {8, [&] { m.backKey(); }},
         {7, [&] { testsupport::postItemAnswer(m.below(4) == 0 ? "n76" : "n75", 1 + m.below(3), m.anyCount()); }}}));
    EXPECT_GT(intoGame, 0);
    EXPECT_LE(blocks::ColourQueue::shared().entries().size(), blocks::ColourQueue::kMaxEntries);
    RecordProperty("maxNodes", m.maxNodes());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ElsfkMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
