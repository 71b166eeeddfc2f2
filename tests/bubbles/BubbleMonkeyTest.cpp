// Seeded random play of the bubble shooter from the hall: aims and shots
// (most of them), swaps, taps on any button on screen (props, pause,
// dialogs), taps anywhere, the back key, the clock run down, and the frame
// loop stopped and started as a trip to the background does. The program
// must keep running a scene, the stack must never hold more than the hall
// and the game, and the tree must stay bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "games/bubbles/BubbleGame.h"
#include "games/bubbles/BubbleKeys.h"
#include "hall/HallScene.h"
#include "tests/bubbles/BubbleScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace bubbles_test;
namespace keys = bubbles::keys;

bool visibleAll(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

class BubbleMonkey : public ::testing::TestWithParam<int> {};

TEST_P(BubbleMonkey, PlaysWithinBounds) {
    Harness h;
    registerBubbleGame();
    auto* store = h.settings();
    store->setBoolForKey(keys::kBeginner, false);
    for (const char* key : {keys::kBomb, keys::kColorBubble, keys::kHourglass, keys::kRebirth})
        store->setIntegerForKey(key, 40);
    UserGData::resetInstance();
    std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    auto anywhere = [&] { return engine::Vec2(static_cast<float>(below(540)), static_cast<float>(below(960))); };
    h.run(HallScene::createScene());
    h.step();
    int games = 0, shots = 0, maxNodes = 0;
    for (int frame = 0; frame < 8000; ++frame) {
        engine::Scene* scene = h.runningScene();
        ASSERT_NE(scene, nullptr) << "frame " << frame;
        ASSERT_LE(h.director()->getSceneStackDepth(), 2u) << "frame " << frame;
        if (dynamic_cast<HallScene*>(scene)) {
            const std::string button = below(2) == 0 ? "Button_1" : "Button_2";
            if (engine::Node* b = engine::ui::Helper::seekWidgetByName(scene, button)) tapNode(h, b);
            ++games;
            h.step();
            continue;
        }
        const int what = below(100);
        if (what < 45) {
            // An aim and a release in the band: a shot when the layer is idle.
            const engine::Vec2 to(static_cast<float>(below(540)), static_cast<float>(320 + below(520)));
            h.touchDown(to.x, to.y);
            h.touchMove(to.x, to.y);
            h.step();
            h.touchUp(to.x, to.y);
            ++shots;
        } else if (what < 52) {
            release(h, engine::Vec2(static_cast<float>(below(200)), static_cast<float>(below(316))));
        } else if (what < 72) {
            const std::vector<engine::Node*> buttons = h.findAll(
                [](engine::Node* n) { return dynamic_cast<engine::ui::Button*>(n) && visibleAll(n); });
            if (!buttons.empty()) h.tapNode(buttons[below(static_cast<int>(buttons.size()))]);
        } else if (what < 85) {
            const engine::Vec2 p = anywhere();
            h.tap(p.x, p.y);
        } else if (what < 91) {
            h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
        } else if (what < 95) {
            if (auto* game = dynamic_cast<GameScene*>(scene); game && game->getPropLayer())
                game->getPropLayer()->setTime(static_cast<float>(below(3)) / 10);
        } else {
            h.director()->stopAnimation();
            h.step(5);
            h.director()->startAnimation();
        }
        h.step(1 + below(20));
        if (frame % 200 == 0) {
            const int nodes = static_cast<int>(h.findAll([](engine::Node*) { return true; }).size());
            maxNodes = std::max(maxNodes, nodes);
            ASSERT_LT(nodes, 3000) << "frame " << frame;
        }
    }
    EXPECT_GT(games, 1);
    EXPECT_GT(shots, 100);
    RecordProperty("maxNodes", maxNodes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BubbleMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
