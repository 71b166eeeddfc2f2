// Seeded random play of the merge screens from the hall's panel on: taps
// (most on buttons), swipes, the back key, other keys, the host's video
// answers, the server's prop counts (hostile ones too) and "n76", and the
// frame loop stopped and started again. The program must keep running a
// scene and the tree must stay bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/ui/Helper.h"
#include "hall/HallScene.h"
#include "shell/HostGlobals.h"
#include "tests/merge/TowScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace merge_test;

// A node's own flag says nothing about its parents, so the whole chain up to the root is checked;
// a button in a hidden panel counts as hidden.
bool visibleAll(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

class TowMonkey : public ::testing::TestWithParam<int> {
protected:
    // The global outlives the harness and the test. Resetting it here also works when an ASSERT
    // ends the test early.
    void TearDown() override { game_store_type = 2; }
};

TEST_P(TowMonkey, PlaysWithinBounds) {
    Harness h;
    registerTowGame();
    // The seed fixes the sequence of draws, so a failing run can be repeated by its seed.
    std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
    // Gives 0 to n - 1; n must be above 0, which is why the list of targets is tested for being
    // empty before a draw.
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    // Seeds 1, 2 and 3 give 1, 2 and 0.
    game_store_type = GetParam() % 3;  // 0, 1, 2: every kind of offer
    h.run(HallScene::createScene());
    h.step();
    int intoGame = 0, maxNodes = 0, inGame = 0, ended = 0;
    for (int frame = 0; frame < 8000; ++frame) {
        // Fetched anew in each round, because any action may have replaced the scene.
        engine::Scene* scene = h.runningScene();
        ASSERT_NE(scene, nullptr) << "frame " << frame;
        if (dynamic_cast<HallScene*>(scene)) {
            if (engine::Node* button = engine::ui::Helper::seekWidgetByName(scene, "Button_10")) tapNode(h, button);
            // The panel is looked up straight after the tap that opens it. If it is not there, the
            // next round tries again.
            if (engine::Node* panel = scene->getChildByName("TZFE")) {
                const std::string mode = "Button_" + std::to_string(1 + below(4));
                if (engine::Node* b = engine::ui::Helper::seekWidgetByName(panel, mode)) tapNode(h, b);
                ++intoGame;
            }
            h.step();
            // Rounds in the hall end here: they take no random action, do not count as played and
            // skip the node count below.
            continue;
        }
        ++inGame;
        if (TowPlayLayer* layer = findLayer<TowPlayLayer>(h); layer && layer->isGameEnded()) ++ended;
        // One draw picks the action by bands: 35 in 100 tap a button, 25 swipe, 20 tap anywhere,
        // and the rest share the keys, the host's and server's messages and the pause.
        const int what = below(100);
        if (what < 35) {
            const std::vector<engine::Node*> targets = h.findAll([](engine::Node* n) {
                return (dynamic_cast<engine::ui::Button*>(n) || dynamic_cast<engine::MenuItem*>(n)) && visibleAll(n);
            });
            if (!targets.empty()) {
                const engine::Vec2 p = worldCentre(targets[below(static_cast<int>(targets.size()))]);
                h.tap(p.x, p.y);
            }
        } else if (what < 60) {
            // A swipe that begins on the board or below it.
            const float x = static_cast<float>(below(540)), y = static_cast<float>(below(720));
            h.touchDown(x, y);
            h.step();
            // The move and the release draw their offsets separately, each from -200 to 199, so a
            // touch may jump between them and may end off the screen.
            h.touchMove(x + static_cast<float>(below(400)) - 200, y + static_cast<float>(below(400)) - 200);
            h.touchUp(x + static_cast<float>(below(400)) - 200, y + static_cast<float>(below(400)) - 200);
        } else if (what < 80) {
            h.tap(static_cast<float>(below(540)), static_cast<float>(below(960)));
        } else if (what < 85) {
            h.keyRelease(below(3) ? engine::EventKeyboard::KeyCode::KEY_BACK : engine::EventKeyboard::KeyCode::KEY_MENU);
        } else if (what < 90) {
            postVideo(below(2) == 0);
        } else if (what < 95) {
            // Besides ordinary counts there are negative ones and values at the ends of the int
            // range, where careless adding would overflow.
            const int counts[] = {0, 1, 5, -1, 2147483647, -2147483647};
            postN75(counts[below(6)], below(5));
        } else if (what < 97) {
            engine::NotificationCenter::getInstance()->postNotification("n76", nullptr);
        } else {
            // Into the background and back.
            h.director()->stopAnimation();
            // Two steps while the loop is stopped, so that the restart has a real gap to recover
            // from.
            h.step(2);
            h.director()->startAnimation();
        }
        h.step(1 + below(3));
        // Walking the whole tree is slow, so it is done only now and then; nodes that pile up
        // would still be caught, since the limit is tested as the run goes on.
        if (frame % 200 == 0) {
            const int nodes = static_cast<int>(h.findAll([](engine::Node*) { return true; }).size());
            maxNodes = std::max(maxNodes, nodes);
            ASSERT_LT(nodes, 2000) << "frame " << frame;
        }
    }
    // Guards the test itself: a monkey stuck in the hall would otherwise pass without playing.
    EXPECT_GT(intoGame, 1);
    EXPECT_GT(inGame, 4000) << "most frames were played";
    RecordProperty("maxNodes", maxNodes);
    RecordProperty("intoGame", intoGame);
    RecordProperty("endedFrames", ended);
}

// The test's name carries its seed, as in Seed2, so one seed can be run alone.
INSTANTIATE_TEST_SUITE_P(Seeds, TowMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
