// Seeded random play of the sudoku screens: taps (most on buttons and
// cells), drags, the back key, the host's video answers and the server's
// hint counts (hostile ones too), from the hall's panel on. The program must
// keep running a scene and the tree must stay bounded.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/sudoku/SuduScreenSupport.h"
#include "tests/support/Monkey.h"
#include "tests/support/ServerAnswers.h"

namespace {

using engine::testing::Harness;
using namespace sudoku_test;

class SuduMonkey : public ::testing::TestWithParam<int> {};

TEST_P(SuduMonkey, PlaysWithinBounds) {
    Harness h;
    registerSuduGame();
    testsupport::Monkey m(h, static_cast<std::uint32_t>(GetParam()));
    h.run(HallScene::createScene());
    h.step();
    int intoGame = 0;
    auto gameStep = [&](engine::Scene* scene) {
        if (dynamic_cast<HallScene*>(scene) && m.below(4) == 0) {
            // Back into sudoku through the hall's panel, a random variant.
            if (engine::Node* button = engine::ui::Helper::seekWidgetByName(scene, "Button_9")) tapNode(h, button);
            if (engine::Node* panel = scene->getChildByName("ShuDu")) {
                const std::string mode = "Button_" + std::to_string(1 + m.below(4));
                if (engine::Node* b = engine::ui::Helper::seekWidgetByName(panel, mode)) tapNode(h, b);
                ++intoGame;
            }
            h.step();
            return true;
        }
        if (SuduLevel* map = findMap(h); map && m.below(3) == 0) {
            // An open level, so that play is reached often.
            tapNode(h, map->getMap()->getLevelButton(1 + m.below(map->getCurrentLevel())));
            return true;
        }
        SuduGameScene* play = findPlay(h);
        if (play && !play->getPlay().finished() && m.below(3) == 0) {
            // A right digit in a random cell, so that boards get finished.
            const sudoku::SuduBoard& board = play->getPlay().board();
            const int cell = m.below(board.cellCount());
            const int digit = board.answerAt(cell);
            if (!board.cell(cell).given) {
                tapCell(h, play, cell);
                // The frame may have left the screen (a scene change asked for before).
                if (SuduGameScene* still = findPlay(h); still == play && play->getPadButton(digit))
                    tapNode(h, play->getPadButton(digit));
            }
            return true;
        }
        return false;
    };
    // A button, cell or pad digit on screen.
    auto isButton = [](engine::Node* n) {
        return dynamic_cast<engine::ui::Button*>(n) || dynamic_cast<engine::MenuItem*>(n);
    };
    ASSERT_NO_FATAL_FAILURE(m.play(12000, 3, gameStep,
                                   {{55, [&] { m.tapOneOf(isButton); }},
                                    {25, [&] { m.tapAnywhere(); }},
                                    {8, [&] { m.dragAnywhere(); }},
                                    {6, [&] { m.backKey(); }},
                                    {3,
                                     [&] {
                                         engine::RefPtr<engine::Bool> flag(engine::Bool::create(m.below(2) == 0));
                                         engine::NotificationCenter::getInstance()->postNotification(
                                             "kEventVideoCallBack", flag.get());
                                     }},
                                    {3, [&] { testsupport::postItemAnswer("n75", 1, m.anyCount()); }}}));
    EXPECT_GT(intoGame, 0);
    RecordProperty("maxNodes", m.maxNodes());
}

INSTANTIATE_TEST_SUITE_P(Seeds, SuduMonkey, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
