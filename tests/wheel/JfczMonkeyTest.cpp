// Seeded random play of the wheel screens from the hall's button on: taps
// (many on buttons, many anywhere, which launch pins), drags, the back key,
// the server's revive counts (hostile ones too) and its "n76". The program
// must keep running a scene and the tree must stay bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "engine/scene/MenuItem.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/wheel/JfczScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace wheel_test;

// Walks up to the root because a node's own flag says nothing of a hidden ancestor. One hidden
// parent makes the answer false, and a null node gives true.
bool visibleAll(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The parameter is the seed, so a failing case can be played again under its own name, such as
// Seed2.
class JfczMonkey : public ::testing::TestWithParam<int> {};

TEST_P(JfczMonkey, PlaysWithinBounds) {
    Harness h;
    registerJfczGame();
    setSound(1, 1);
    std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
    // Gives 0 to n - 1. n must be above zero, since the remainder by zero is undefined. The plain
    // remainder keeps a seed's sequence the same on all standard libraries.
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    h.run(HallScene::createScene());
    h.step();
    int intoPlay = 0, maxNodes = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        engine::Scene* scene = h.runningScene();
        ASSERT_NE(scene, nullptr) << "frame " << frame;
        // In the hall about one frame in four goes straight for the button. This branch and the
        // map's one skip the node count at the loop's end.
        if (dynamic_cast<HallScene*>(scene) && below(4) == 0) {
            tapWidget(h, scene, "Button_6");
            h.step();
            continue;
        }
        if (JfczLevel* map = findMap(h); map && below(3) == 0) {
            tapNode(h, map->getMap()->getLevelButton(1 + below(map->getMaxLevel())));
            intoPlay += findPlay(h) != nullptr;
            continue;
        }
        // Out of 100: 30 button taps, 50 free taps, 7 drags, 6 back keys, 5 revive counts and 2
        // "n76".
        const int what = below(100);
        if (what < 30) {
            // Gathered afresh on each such frame, because an earlier action may have replaced the
            // scene and its nodes.
            const std::vector<engine::Node*> targets = h.findAll([](engine::Node* n) {
                return (dynamic_cast<engine::ui::Button*>(n) || dynamic_cast<engine::MenuItem*>(n)) && visibleAll(n);
            });
            if (!targets.empty()) {
                const engine::Vec2 p = worldCentre(targets[below(static_cast<int>(targets.size()))]);
                h.tap(p.x, p.y);
            }
        } else if (what < 80) {
            h.tap(static_cast<float>(below(540)), static_cast<float>(200 + below(600)));
        } else if (what < 87) {
            const float x = static_cast<float>(below(540)), y = static_cast<float>(below(960));
            h.touchDown(x, y);
            h.step();
            // The move shifts y by -300 to 299, so a drag may leave the screen, and the release is
            // back at the start.
            h.touchMove(x, y + static_cast<float>(below(600)) - 300);
            h.step();
            h.touchUp(x, y);
        } else if (what < 93) {
            h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
        } else if (what < 98) {
            const int counts[] = {0, 1, 5, -1, 2147483647, -2147483647};
            postN75(counts[below(6)], 1);
        } else {
            engine::NotificationCenter::getInstance()->postNotification("n76");
        }
        h.step(1 + below(6));
        if (frame % 200 == 0) {
            const int nodes = static_cast<int>(h.findAll([](engine::Node*) { return true; }).size());
            maxNodes = std::max(maxNodes, nodes);
            ASSERT_LT(nodes, 5000) << "frame " << frame;
        }
    }
    // Without this a seed that never got past the map would pass having tested no play.
    EXPECT_GT(intoPlay, 0);
    RecordProperty("maxNodes", maxNodes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, JfczMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
