// Seeded random play of the bubble shooter from the hall: aims and shots
// (most of them), swaps, taps on any button on screen (props, pause,
// dialogs), taps anywhere, the back key, the clock run down, and the frame
// loop stopped and started as a trip to the background does. The program
// must keep running a scene, the stack must never hold more than the hall
// and the game, and the tree must stay bounded.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/bubbles/BubbleGame.h"
#include "games/bubbles/BubbleKeys.h"
#include "hall/HallScene.h"
#include "tests/bubbles/BubbleScreenSupport.h"
#include "tests/support/Monkey.h"

namespace {

using engine::testing::Harness;
using namespace bubbles_test;
namespace keys = bubbles::keys;

class BubbleMonkey : public ::testing::TestWithParam<int> {};

void expectHallAndGameAtMost(Harness& h) { ASSERT_LE(h.director()->getSceneStackDepth(), 2u); }

TEST_P(BubbleMonkey, PlaysWithinBounds) {
    Harness h;
    registerBubbleGame();
    auto* store = h.settings();
    store->setBoolForKey(keys::kBeginner, false);
    for (const char* key : {keys::kBomb, keys::kColorBubble, keys::kHourglass, keys::kRebirth})
        store->setIntegerForKey(key, 40);
    UserGData::resetInstance();
    testsupport::Monkey m(h, static_cast<std::uint32_t>(GetParam()));
    h.run(HallScene::createScene());
    h.step();
    int frame = 0, games = 0, shots = 0;
    engine::Scene* running = nullptr;
    auto gameStep = [&](engine::Scene* scene) {
        running = scene;
        SCOPED_TRACE("frame " + std::to_string(frame++));
        expectHallAndGameAtMost(h);
        if (!dynamic_cast<HallScene*>(scene)) return false;
        const std::string button = m.below(2) == 0 ? "Button_1" : "Button_2";
        if (engine::Node* b = engine::ui::Helper::seekWidgetByName(scene, button)) tapNode(h, b);
        ++games;
        h.step();
        return true;
    };
    ASSERT_NO_FATAL_FAILURE(m.play(
        8000, 20, gameStep,
        {{45,
          [&] {
              // An aim and a release in the band: a shot when the layer is idle.
              const engine::Vec2 to(static_cast<float>(m.below(540)), static_cast<float>(320 + m.below(520)));
              h.touchDown(to.x, to.y);
              h.touchMove(to.x, to.y);
              h.step();
              h.touchUp(to.x, to.y);
              ++shots;
          }},
         {7, [&] { release(h, engine::Vec2(static_cast<float>(m.below(200)), static_cast<float>(m.below(316)))); }},
         {20, [&] { m.tapOneOf([](engine::Node* n) { return dynamic_cast<engine::ui::Button*>(n) != nullptr; }); }},
         {13, [&] { m.tapAnywhere(); }},
         {6, [&] { m.backKey(); }},
         {4,
          [&] {
              if (auto* game = dynamic_cast<GameScene*>(running); game && game->getPropLayer())
                  game->getPropLayer()->setTime(static_cast<float>(m.below(3)) / 10);
          }},
         {5,
          [&] {
              h.director()->stopAnimation();
              h.step(5);
              h.director()->startAnimation();
          }}}));
    EXPECT_GT(games, 1);
    EXPECT_GT(shots, 100);
    RecordProperty("maxNodes", m.maxNodes());
}

INSTANTIATE_TEST_SUITE_P(Seeds, BubbleMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
