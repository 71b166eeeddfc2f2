// Seeded random play of the falling-block screens from the hall's panel on:
// taps (most on buttons), held buttons, drags, the back key, the server's
// answers (hostile counts too). The program must keep running a scene, the
// tree and the colour queue must stay bounded.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/blocks/ElsfkColours.h"
#include "games/blocks/ElsfkLevel.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "net/PokerInputPackage.h"
#include "net/codec/XLDataX.h"
#include "tests/blocks/ElsfkScreenSupport.h"

namespace {

using namespace blocks_test;

void postAnswer(const char* name, int item, int count) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFD49, count);
    body->PutInt(0xFDB2, item);
    DataXCmd command(name, 0, 0);
    command.set_datax(std::move(body));
    PokerInputPackage* package = PokerInputPackage::create();
    package->cmd.take_from(command);
    engine::NotificationCenter::getInstance()->postNotification(name, package);
    package->release();
}

bool visibleAll(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

class ElsfkMonkey : public ScreenFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ElsfkMonkey, PlaysWithinBounds) {
    std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    h.run(HallScene::createScene());
    h.step();
    int intoGame = 0;
    int maxNodes = 0;
    for (int frame = 0; frame < 8000; ++frame) {
        // Held: a tap's frame may replace the scene.
        engine::RefPtr<engine::Scene> scene(h.runningScene());
        ASSERT_TRUE(scene) << "frame " << frame;
        if (dynamic_cast<HallScene*>(scene.get()) && below(4) == 0) {
            tapIn(h, scene.get(), "Button_4");
            if (engine::Node* panel = scene->getChildByName("FangKuai")) {
                tapIn(h, panel, below(2) == 0 ? "Button_1" : "Button_2");
                ++intoGame;
            }
            h.step();
            continue;
        }
        ElsfkLevel* map = nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* m = dynamic_cast<ElsfkLevel*>(child)) map = m;
        if (map && !map->getTaskDialog() && below(3) == 0) {
            engine::ui::Button* button = map->getMap()->getLevelButton(1 + below(3));
            if (button) {
                const engine::Vec2 p = worldCentre(button);
                h.tap(p.x, p.y);
            }
            h.step();
            continue;
        }
        const int what = below(100);
        if (what < 50) {
            const std::vector<engine::Node*> targets = h.findAll([](engine::Node* n) {
                auto* w = dynamic_cast<engine::ui::Widget*>(n);
                return w && w->isTouchEnabled() && visibleAll(n);
            });
            if (!targets.empty()) {
                const engine::Vec2 p = worldCentre(targets[below(static_cast<int>(targets.size()))]);
                if (below(4) == 0) {  // held for a while: the fast fall, the side repeat
                    h.touchDown(p.x, p.y);
                    h.step(1 + below(40));
                    h.touchUp(p.x, p.y);
                } else {
                    h.tap(p.x, p.y);
                }
            }
        } else if (what < 75) {
            h.tap(static_cast<float>(below(540)), static_cast<float>(below(960)));
        } else if (what < 85) {
            const float x = static_cast<float>(below(540)), y = static_cast<float>(below(960));
            h.touchDown(x, y);
            h.step();
            h.touchMove(x, y + static_cast<float>(below(600)) - 300);
            h.step();
            h.touchUp(x, y);
        } else if (what < 93) {
            h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
        } else {
            const int counts[] = {0, 1, 5, -1, 2147483647, -2147483647};
            postAnswer(below(4) == 0 ? "n76" : "n75", 1 + below(3), counts[below(6)]);
        }
        h.step(1 + below(5));
        if (frame % 200 == 0) {
            const int nodes = static_cast<int>(h.findAll([](engine::Node*) { return true; }).size());
            maxNodes = std::max(maxNodes, nodes);
            ASSERT_LT(nodes, 3000) << "frame " << frame;
        }
    }
    EXPECT_GT(intoGame, 0);
    EXPECT_LE(blocks::ColourQueue::shared().entries().size(), blocks::ColourQueue::kMaxEntries);
    RecordProperty("maxNodes", maxNodes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ElsfkMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
