// The hall's buttons and its game-select panels: which scene each opens, the
// mode keys each panel button writes (flushed) before the game's scene is
// built, closing, the back key, and games that are not built.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "hall/GameRegistry.h"
#include "hall/HallScene.h"
#include "hall/SelectModeLayer.h"
#include "tests/hall/support/HallTestSupport.h"

namespace {

using engine::EventKeyboard;
using halltest::countLog;
using halltest::FakeGames;
using halltest::tapWidget;

constexpr const char* kHostBack = "call_java can not call function:onPressBack";

// Runs one frame after the hall becomes the running scene, before a test looks up or taps its
// buttons.
void openHall(engine::testing::Harness& h) {
    h.run(HallScene::createScene());
    h.step();
}

TEST(SelectPanelTest, EachPanelButtonWritesExactlyItsKeysBeforeItsGameIsBuilt) {
    struct Case {
        const char* hallButton;
        const char* panel;
        const char* button;
        // Compared as a whole map, so an unexpected extra key fails just as a missing one does. An
        // empty map means that the button must write no mode key.
        std::map<std::string, std::string> keys;
        const char* scene;
        // Only the LianLianKan rows expect a number here, and it equals the button's own number;
        // the other rows expect 0.
        int argument;
        int selectGameType;  // -1: not set
    };
    // The expected values follow the button number n: HuaRongDao writes n + 2, so Button_5 gives
    // 7, and ShuDu writes 198 + 2n, so Button_3 gives 204. In TZFE each button has its own
    // continue key, and Button_4 writes that key alone and opens a different scene.
    const Case cases[] = {
        {"Button_3", "LianLianKan", "Button_1", {}, "levelScene::create", 1, -1},
        {"Button_3", "LianLianKan", "Button_4", {}, "levelScene::create", 4, -1},
        {"Button_4", "FangKuai", "Button_1", {}, "ElsfkGamesScence::scene", 0, 0},
        {"Button_4", "FangKuai", "Button_2", {}, "ElsfkLevel::createScene", 0, -1},
        {"Button_7", "XingXing", "Button_1", {{"isArchive", "false"}}, "StarGameLayer::createScene", 0, -1},
        {"Button_7", "XingXing", "Button_2", {}, "StarGameLayer::createScene", 0, -1},
        {"Button_7", "XingXing", "Button_3", {}, "StarLevel::createScene", 0, -1},
        {"Button_8", "HuaRongDao", "Button_1", {{"hr_which_game", "3"}}, "HRLevel::createScene", 0, -1},
        {"Button_8", "HuaRongDao", "Button_5", {{"hr_which_game", "7"}}, "HRLevel::createScene", 0, -1},
        {"Button_8", "HuaRongDao", "Button_8", {{"hr_which_game", "10"}}, "HRLevel::createScene", 0, -1},
        {"Button_9", "ShuDu", "Button_1", {{"su_WhichGame", "200"}}, "SuduLevel::createScene", 0, -1},
        {"Button_9", "ShuDu", "Button_2", {{"su_WhichGame", "202"}}, "SuduLevel::createScene", 0, -1},
        {"Button_9", "ShuDu", "Button_3", {{"su_WhichGame", "204"}}, "SuduLevel::createScene", 0, -1},
        {"Button_9", "ShuDu", "Button_4", {{"su_WhichGame", "206"}}, "SuduLevel::createScene", 0, -1},
        {"Button_10", "TZFE", "Button_1", {{"tow_which_game", "200"}, {"tow_isContinu", "299"}},
         "TowGameScene::createScene", 0, -1},
        {"Button_10", "TZFE", "Button_2", {{"tow_which_game", "202"}, {"tow_five_isContinu", "301"}},
         "TowGameScene::createScene", 0, -1},
        {"Button_10", "TZFE", "Button_3", {{"tow_which_game", "204"}, {"tow_six_isContinu", "303"}},
         "TowGameScene::createScene", 0, -1},
        {"Button_10", "TZFE", "Button_4", {{"tow_com_isContinu", "305"}}, "CompoundScene::createScene", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        // Declared before the harness, so it is destroyed after it: the fake games are still there
        // while the harness shuts down.
        FakeGames games;
        engine::testing::Harness h;
        openHall(h);
        ASSERT_TRUE(tapWidget(h, h.runningScene(), c.hallButton));
        engine::Node* panel = h.runningScene()->getChildByName(c.panel);
        // The cast yields null both for a panel that was not found and for a node of another type,
        // so this one assert covers both.
        ASSERT_NE(dynamic_cast<SelectModeLayer*>(panel), nullptr);
        ASSERT_TRUE(tapWidget(h, panel, c.button));
        h.step(2);

        // Guards the [0] below, and also shows that one tap opens the game once and not twice.
        ASSERT_EQ(games.opened().size(), 1u);
        const halltest::GameOpened& opened = games.opened()[0];
        EXPECT_EQ(opened.scene, c.scene);
        EXPECT_EQ(opened.argument, c.argument);
        EXPECT_EQ(opened.keys, c.keys);
        EXPECT_FALSE(opened.pendingWrites);
        EXPECT_EQ(opened.selectGameType, c.selectGameType);
        EXPECT_EQ(h.runningScene()->getName(), c.scene);  // replaced, no transition
    }
}

TEST(SelectPanelTest, DirectButtonsPushOrReplace) {
    struct Case {
        const char* button;
        const char* scene;
        bool pushed;
    };
    // The two GameScene buttons push their scene on top of the hall; the other two replace the
    // hall.
    const Case cases[] = {
        {"Button_1", "GameScene::create", true},
        {"Button_2", "GameScene::create", true},
        {"Button_5", "DtwSelectQU::scene", false},
        {"Button_6", "JfczLevel::createScene", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        FakeGames games;
        engine::testing::Harness h;
        openHall(h);
        engine::Scene* hallScene = h.runningScene();
        ASSERT_TRUE(tapWidget(h, hallScene, c.button));
        h.step(2);
        ASSERT_EQ(games.opened().size(), 1u);
        EXPECT_EQ(h.runningScene()->getName(), c.scene);

        // The flags are or-ed over all recorded calls, so neither the order nor the number of
        // calls matters. Comparing them with c.pushed also requires that the replacing buttons
        // make no click and no pause.
        const auto& calls = engine::AudioEngine::getInstance()->getRecordingBackend()->calls();
        bool clicked = false, paused = false;
        for (const auto& call : calls) {
            clicked |= call.op == engine::AudioOp::PlayEffect && call.name == "Music/Click.mp3";
            paused |= call.op == engine::AudioOp::PauseMusic;
        }
        EXPECT_EQ(clicked, c.pushed);
        EXPECT_EQ(paused, c.pushed);
        // Only a pushed scene can be popped back to the hall. For the replacing rows hallScene may
        // already be gone, so it is not touched again.
        if (c.pushed) {  // the hall stays underneath
            h.director()->popScene();
            h.step(2);
            EXPECT_EQ(h.runningScene(), hallScene);
        }
    }
}

TEST(SelectPanelTest, CloseButtonAndBackKeyCloseOnlyThePanel) {
    FakeGames games;
    engine::testing::Harness h;
    openHall(h);
    engine::Scene* hallScene = h.runningScene();

    // A tap outside the panel's picture is taken by the panel: nothing opens.
    ASSERT_TRUE(tapWidget(h, hallScene, "Button_9"));
    ASSERT_NE(hallScene->getChildByName("ShuDu"), nullptr);
    h.tap(5, 5);
    // The lookup starts from the panel, not the scene, so it finds this panel's own close button.
    ASSERT_TRUE(tapWidget(h, hallScene->getChildByName("ShuDu"), "Button_close"));
    h.step();
    EXPECT_EQ(hallScene->getChildByName("ShuDu"), nullptr);
    EXPECT_TRUE(games.opened().empty());

    // The hall's buttons work again; the back key closes the panel without a
    // host call, and with no panel open goes to the host once.
    ASSERT_TRUE(tapWidget(h, hallScene, "Button_7"));
    ASSERT_NE(hallScene->getChildByName("XingXing"), nullptr);
    h.keyRelease(EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    EXPECT_EQ(hallScene->getChildByName("XingXing"), nullptr);
    EXPECT_EQ(countLog(h, kHostBack), 0);
    // The second release finds no panel open. The log count is a running total, so going from 0 to
    // 1 pins the host call to this key press.
    h.keyRelease(EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    EXPECT_EQ(countLog(h, kHostBack), 1);
    EXPECT_EQ(h.runningScene(), hallScene);
    EXPECT_TRUE(games.opened().empty());
}

TEST(SelectPanelTest, AGameThatIsNotBuiltLeavesTheHallAsItWas) {
    FakeGames games({"HRLevel::createScene"});  // only the sliding puzzle is there
    // Checks the precondition first: if either scene were registered, the taps below would open it
    // and the test would say nothing about games that are absent.
    for (const char* scene : {"SuduLevel::createScene", "JfczLevel::createScene"}) {
        ASSERT_FALSE(hall::GameRegistry::getInstance()->hasScene(scene));
    }
    engine::testing::Harness h;
    openHall(h);
    engine::Scene* hallScene = h.runningScene();

    ASSERT_TRUE(tapWidget(h, hallScene, "Button_6"));
    h.step(2);
    EXPECT_EQ(h.runningScene(), hallScene);
    EXPECT_EQ(countLog(h, "game not available: JfczLevel::createScene"), 1);

    ASSERT_TRUE(tapWidget(h, hallScene, "Button_9"));
    ASSERT_TRUE(tapWidget(h, hallScene->getChildByName("ShuDu"), "Button_3"));
    h.step(2);
    EXPECT_EQ(h.runningScene(), hallScene);
    // A failed start leaves the panel open, so the player can choose another button.
    EXPECT_NE(hallScene->getChildByName("ShuDu"), nullptr);
    // Button_3 would write 204. The key is still unknown, so the check that the game exists has to
    // come before the mode keys are written.
    EXPECT_FALSE(h.settings()->isKnownKey("su_WhichGame"));
    EXPECT_EQ(countLog(h, "game not available: SuduLevel::createScene"), 1);

    // startHrdLevel is the sliding panel's opener.
    static_cast<SelectModeLayer*>(hallScene->getChildByName("ShuDu"))->startHrdLevel(6);
    h.step(2);
    // A single entry also shows that the two failed starts recorded nothing. The call was made on
    // the ShuDu panel, so the opener does not depend on which panel is showing.
    ASSERT_EQ(games.opened().size(), 1u);
    EXPECT_EQ(games.opened()[0].keys.at("hr_which_game"), "6");
}

TEST(SelectPanelTest, EachHallBuildRunsTheGamesHallSteps) {
    // No hall is ever run here, only built, so the counted steps must come from createScene
    // itself.
    engine::testing::Harness h;
    int runs = 0;
    auto* games = hall::GameRegistry::getInstance();
    games->registerHallStep("JfczDefine::getInstance", [&] { ++runs; });
    ASSERT_NE(HallScene::createScene(), nullptr);
    ASSERT_NE(HallScene::createScene(), nullptr);
    // Registering null under the same name takes the step out, which is why the third build leaves
    // the count at 2. The registry is shared and the lambda refers to the local runs, so a step
    // left behind could be called after that variable is gone.
    games->registerHallStep("JfczDefine::getInstance", nullptr);
    ASSERT_NE(HallScene::createScene(), nullptr);
    EXPECT_EQ(runs, 2);
}

}  // namespace
