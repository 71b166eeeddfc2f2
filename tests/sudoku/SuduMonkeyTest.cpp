// Seeded random play of the sudoku screens: taps (most on buttons and
// cells), drags, the back key, the host's video answers and the server's
// hint counts (hostile ones too), from the hall's panel on. The program must
// keep running a scene and the tree must stay bounded.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "net/PokerInputPackage.h"
#include "net/codec/XLDataX.h"
#include "tests/sudoku/SuduScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace sudoku_test;

void postHints(int count) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFD49, count);
    body->PutInt(0xFDB2, 1);
    DataXCmd command("n75", 0, 0);
    command.set_datax(std::move(body));
    PokerInputPackage* package = PokerInputPackage::create();
    package->cmd.take_from(command);
    engine::NotificationCenter::getInstance()->postNotification("n75", package);
    package->release();
}

bool visibleAll(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

class SuduMonkey : public ::testing::TestWithParam<int> {};

TEST_P(SuduMonkey, PlaysWithinBounds) {
    Harness h;
    registerSuduGame();
    std::mt19937 rng(static_cast<std::uint32_t>(GetParam()));
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    h.run(HallScene::createScene());
    h.step();
    int intoGame = 0, maxNodes = 0;
    for (int frame = 0; frame < 12000; ++frame) {
        engine::Scene* scene = h.runningScene();
        ASSERT_NE(scene, nullptr) << "frame " << frame;
        if (dynamic_cast<HallScene*>(scene) && below(4) == 0) {
            // Back into sudoku through the hall's panel, a random variant.
            if (engine::Node* button = engine::ui::Helper::seekWidgetByName(scene, "Button_9")) tapNode(h, button);
            if (engine::Node* panel = scene->getChildByName("ShuDu")) {
                const std::string mode = "Button_" + std::to_string(1 + below(4));
                if (engine::Node* b = engine::ui::Helper::seekWidgetByName(panel, mode)) tapNode(h, b);
                ++intoGame;
            }
            h.step();
            continue;
        }
        if (SuduLevel* map = findMap(h); map && below(3) == 0) {
            // An open level, so that play is reached often.
            tapNode(h, map->getMap()->getLevelButton(1 + below(map->getCurrentLevel())));
            continue;
        }
        SuduGameScene* play = findPlay(h);
        if (play && !play->getPlay().finished() && below(3) == 0) {
            // A right digit in a random cell, so that boards get finished.
            const sudoku::SuduBoard& board = play->getPlay().board();
            const int cell = below(board.cellCount());
            const int digit = board.answerAt(cell);
            if (!board.cell(cell).given) {
                tapCell(h, play, cell);
                // The frame may have left the screen (a scene change asked for before).
                if (SuduGameScene* still = findPlay(h); still == play && play->getPadButton(digit))
                    tapNode(h, play->getPadButton(digit));
            }
            continue;
        }
        const int what = below(100);
        if (what < 55) {
            // A button, cell or pad digit on screen.
            const std::vector<engine::Node*> targets = h.findAll([](engine::Node* n) {
                return (dynamic_cast<engine::ui::Button*>(n) || dynamic_cast<engine::MenuItem*>(n)) && visibleAll(n);
            });
            if (!targets.empty()) {
                const engine::Vec2 p = worldCentre(targets[below(static_cast<int>(targets.size()))]);
                h.tap(p.x, p.y);
            }
        } else if (what < 80) {
            h.tap(static_cast<float>(below(540)), static_cast<float>(below(960)));
        } else if (what < 88) {
            const float x = static_cast<float>(below(540)), y = static_cast<float>(below(960));
            h.touchDown(x, y);
            h.step();
            h.touchMove(x, y + static_cast<float>(below(600)) - 300);
            h.step();
            h.touchUp(x, y);
        } else if (what < 94) {
            h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
        } else if (what < 97) {
            engine::RefPtr<engine::Bool> flag(engine::Bool::create(below(2) == 0));
            engine::NotificationCenter::getInstance()->postNotification("kEventVideoCallBack", flag.get());
        } else {
            const int counts[] = {0, 1, 5, -1, 2147483647, -2147483647};
            postHints(counts[below(6)]);
        }
        h.step(1 + below(3));
        if (frame % 200 == 0) {
            const int nodes = static_cast<int>(h.findAll([](engine::Node*) { return true; }).size());
            maxNodes = std::max(maxNodes, nodes);
            ASSERT_LT(nodes, 3000) << "frame " << frame;
        }
    }
    EXPECT_GT(intoGame, 0);
    RecordProperty("maxNodes", maxNodes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SuduMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
