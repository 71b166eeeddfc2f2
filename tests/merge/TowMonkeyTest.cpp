// Seeded random play of the merge screens from the hall's panel on: taps
// (most on buttons), swipes, the back key, other keys, the host's video
// answers, the server's prop counts (hostile ones too) and "n76", and the
// frame loop stopped and started again. The program must keep running a
// scene and the tree must stay bounded.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "hall/HallScene.h"
#include "shell/HostGlobals.h"
#include "tests/merge/TowScreenSupport.h"
#include "tests/support/Monkey.h"

namespace {

using engine::testing::Harness;
using namespace merge_test;

class TowMonkey : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { game_store_type = 2; }
};

TEST_P(TowMonkey, PlaysWithinBounds) {
    Harness h;
    registerTowGame();
    testsupport::Monkey m(h, static_cast<std::uint32_t>(GetParam()));
    m.boundNodes(2000);
    game_store_type = GetParam() % 3;  // 0, 1, 2: every kind of offer
    h.run(HallScene::createScene());
    h.step();
    int intoGame = 0, inGame = 0, ended = 0;
    auto gameStep = [&](engine::Scene* scene) {
        if (dynamic_cast<HallScene*>(scene)) {
            const std::string mode = "Button_" + std::to_string(1 + m.below(4));
            intoGame += testsupport::tapPanelMode(h, scene, "Button_10", "TZFE", mode);
            h.step();
            return true;
        }
        ++inGame;
        if (TowPlayLayer* layer = firstOf<TowPlayLayer>(h); layer && layer->isGameEnded()) ++ended;
        return false;
    };
    ASSERT_NO_FATAL_FAILURE(m.play(
        8000, 3, gameStep,
        {{35, [&] { m.tapOneOf(testsupport::Monkey::isButton); }},
         {25,
          [&] {
              // A swipe that begins on the board or below it.
              const float x = static_cast<float>(m.below(540)), y = static_cast<float>(m.below(720));
              h.touchDown(x, y);
              h.step();
              h.touchMove(x + static_cast<float>(m.below(400)) - 200, y + static_cast<float>(m.below(400)) - 200);
              h.touchUp(x + static_cast<float>(m.below(400)) - 200, y + static_cast<float>(m.below(400)) - 200);
          }},
         {20, [&] { m.tapAnywhere(); }},
         {5,
          [&] {
              h.keyRelease(m.below(3) ? engine::EventKeyboard::KeyCode::KEY_BACK
                                      : engine::EventKeyboard::KeyCode::KEY_MENU);
          }},
         {5, [&] { testsupport::postVideoAnswer(m.below(2) == 0); }},
         {5, [&] { testsupport::postItemAnswer("n75", m.below(5), m.anyCount()); }},
         {2, [] { engine::NotificationCenter::getInstance()->postNotification("n76", nullptr); }},
         {3,
          [&] {
              // Into the background and back.
              h.director()->stopAnimation();
              h.step(2);
              h.director()->startAnimation();
          }}}));
    EXPECT_GT(intoGame, 1);
    EXPECT_GT(inGame, 4000) << "most frames were played";
    RecordProperty("maxNodes", m.maxNodes());
    RecordProperty("intoGame", intoGame);
    RecordProperty("endedFrames", ended);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TowMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
