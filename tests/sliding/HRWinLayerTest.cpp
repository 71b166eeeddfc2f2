// The result screen: the times and the logo and sound they choose, the music
// paused for five ticks (and resumed when the screen is left sooner), the
// three buttons and where they lead, the touches it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Sprite.h"
#include "games/sliding/HRLevel.h"
#include "games/sliding/HRLook.h"
#include "games/sliding/HRWinLayer.h"
#include "tests/sliding/HRScreenSupport.h"

namespace {

using namespace sliding_test;

using HRWinLayerTest = SlidingScreen;

// Looked up anew on each call, so no pointer is kept from one case's Harness to the next.
engine::RecordingAudioBackend* recorder() { return engine::AudioEngine::getInstance()->getRecordingBackend(); }

// The play screen of size n on `level` with the times a solve stored, and
// the result screen over it as the solve puts it there.
HRWinLayer* showResult(Harness& h, int n, int level, int seconds, int best) {
    HRGameLayer* game = openPlay(h, n, level);
    if (!game) return nullptr;
    // Both times go into the settings before gameOver() opens the result screen, whose labels the
    // tests compare with these two values.
    h.settings()->setIntegerForKey(sliding::keys::levelTimeKey(n, level), seconds);
    h.settings()->setIntegerForKey(sliding::keys::minTimeKey(n, level), best);
    game->gameOver();
    h.step();
    auto found = h.findAll([](engine::Node* node) { return dynamic_cast<HRWinLayer*>(node) != nullptr; });
    // Null when gameOver() opened no result screen; callers assert on it before they use the
    // result.
    return found.empty() ? nullptr : static_cast<HRWinLayer*>(found.front());
}

// The stored best already takes in the solve just made, so a first solve and a new best both
// arrive as equal times. 83 against 83 and 41 against 41 give logo1 with hrdao2, while a time
// above the best, 83 against 60, gives logo2 with hrdao1.
TEST_F(HRWinLayerTest, TimesChooseTheLogoAndTheSound) {
    const struct {
        const char* name;
        int seconds, best;
        const char* logo;
        const char* sound;
    } cases[] = {
        {"first solve (both equal)", 83, 83, "over/logo1.png", "music/hrdao2.mp3"},
        {"slower than the best", 83, 60, "over/logo2.png", "music/hrdao1.mp3"},
        {"a new best", 41, 41, "over/logo1.png", "music/hrdao2.mp3"},
    };
    for (const auto& c : cases) {
        Harness h;
        // Emptied before the screen opens, so that the list compared below holds just this case's
        // sounds.
        recorder()->clearCalls();
        HRWinLayer* result = showResult(h, 6, 4, c.seconds, c.best);
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_EQ(result->getLevel(), 4);
        EXPECT_EQ(pictureOf(result->getLogo()), c.logo) << c.name;
        EXPECT_EQ(result->getTimeLabel()->getString(), std::to_string(c.seconds)) << c.name;
        EXPECT_EQ(result->getBestLabel()->getString(), std::to_string(c.best)) << c.name;
        EXPECT_EQ(recorder()->namesOf(engine::AudioOp::PlayEffect), std::vector<std::string>{c.sound}) << c.name;
        EXPECT_EQ(h.settings()->getIntegerForKey("hr_at_present_level"), 5) << "next plays level 5";
        // In screen points: the holder undoes the game layer's place.
        const engine::Node* backdrop = result->getChildren().front();
        EXPECT_EQ(pictureOf(backdrop), sliding::look::kResultBackdrop);
        // The backdrop's position is in the result layer's own space, so the layer converts it;
        // the expected point is the middle of a 540 by 960 screen.
        EXPECT_EQ(result->convertToWorldSpace(backdrop->getPosition()), Vec2(270, 480)) << c.name;
        HRGameScene::clear();
    }
}

// The sound needs effects on, and the pause needs both effects and music on. The waits follow a
// 0.8 second tick: 3.25 seconds covers ticks at 0.8, 1.6, 2.4 and 3.2, and 0.8 more passes the
// fifth at 4.0, where the music resumes and the count is back at 0.
TEST_F(HRWinLayerTest, MusicPausesForFiveTicksWithEffectsAndMusicOn) {
    const struct {
        const char* name;
        int effectsOff, musicOff;
        bool sound, paused;
    } cases[] = {
        {"both on", 0, 0, true, true},
        {"music off", 0, 1, true, false},
        {"effects off", 1, 0, false, false},
    };
    for (const auto& c : cases) {
        Harness h;
        h.settings()->setIntegerForKey("yx_isSelect", c.effectsOff);
        h.settings()->setIntegerForKey("yy_isSelect", c.musicOff);
        // Started by hand in every case, even with the music setting off, so that a wrong pause
        // would show as a change from Playing.
        engine::AudioEngine::getInstance()->playBackgroundMusic("Music/bgm.mp3", true);
        recorder()->clearCalls();
        HRWinLayer* result = showResult(h, 3, 1, 20, 20);
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_EQ(recorder()->namesOf(engine::AudioOp::PlayEffect).size(), c.sound ? 1u : 0u) << c.name;
        const engine::MusicState held = c.paused ? engine::MusicState::Paused : engine::MusicState::Playing;
        EXPECT_EQ(recorder()->musicState(), held) << c.name;
        h.advance(4 * 0.8f + 0.05f);
        EXPECT_EQ(result->getTicks(), c.paused ? 4 : 0) << c.name;
        EXPECT_EQ(recorder()->musicState(), held) << c.name;
        h.advance(0.8f);
        EXPECT_EQ(recorder()->musicState(), engine::MusicState::Playing) << c.name;
        EXPECT_EQ(result->getTicks(), 0) << c.name;
        // Time enough for three more ticks, to show that the music is not resumed a second time.
        h.advance(3.0f);
        EXPECT_EQ(recorder()->namesOf(engine::AudioOp::ResumeMusic).size(), c.paused ? 1u : 0u) << c.name;
        HRGameScene::clear();
    }
}

TEST_F(HRWinLayerTest, LeftBeforeTheFifthTickItResumesTheMusic) {
    Harness h;
    engine::AudioEngine::getInstance()->playBackgroundMusic("Music/bgm.mp3", true);
    HRWinLayer* result = showResult(h, 3, 1, 20, 20);
    ASSERT_NE(result, nullptr);
    // Two ticks in, at 0.8 and 1.6 seconds, so the pause still holds.
    h.advance(1.7f);
    ASSERT_EQ(recorder()->musicState(), engine::MusicState::Paused);
    result->backToMap();
    h.step(2);
    EXPECT_NE(frontOf<HRLevel>(h), nullptr);
    EXPECT_EQ(recorder()->musicState(), engine::MusicState::Playing);
    EXPECT_EQ(recorder()->namesOf(engine::AudioOp::ResumeMusic).size(), 1u);
}

// Level 100 is the last: next leads from 7 to 8 but from 100 to the map, while again keeps the
// level in both cases.
TEST_F(HRWinLayerTest, ButtonsLeadToTheMapTheSameLevelOrTheNext) {
    const struct {
        const char* name;
        const char* button;
        int level;
        int playsLevel;  // 0: the map
    } cases[] = {
        {"map", "over/back.png", 7, 0},
        {"again", "over/again.png", 7, 7},
        {"next", "over/next.png", 7, 8},
        {"next after the last level", "over/next.png", 100, 0},
        {"again on the last level", "over/again.png", 100, 100},
    };
    for (const auto& c : cases) {
        Harness h;
        ASSERT_NE(showResult(h, 8, c.level, 30, 30), nullptr) << c.name;
        // Holding a reference keeps the old scene from being freed and its address reused, so the
        // comparison of pointers below does prove a new scene.
        const engine::RefPtr<HRGameScene> played = frontOf<HRGameScene>(h);
        tapNode(h, buttonOf(h, c.button));
        h.step();
        if (c.playsLevel == 0) {
            EXPECT_NE(frontOf<HRLevel>(h), nullptr) << c.name;
        } else {
            HRGameLayer* game = gameLayer(h);
            ASSERT_NE(game, nullptr) << c.name;
            EXPECT_NE(frontOf<HRGameScene>(h), played.get()) << c.name << ": a new play screen";
            EXPECT_EQ(game->getLevel(), c.playsLevel) << c.name;
            EXPECT_TRUE(game->isLoaded()) << c.name;
        }
        HRGameScene::clear();
    }
}

TEST_F(HRWinLayerTest, ThePlayScreenBeneathTakesNoTouches) {
    Harness h;
    ASSERT_NE(showResult(h, 3, 1, 20, 20), nullptr);
    HRGameLayer* game = gameLayer(h);
    // The play screen's back button, under the result screen's backdrop.
    tapNode(h, buttonOf(h, sliding::look::kBackButton));
    h.step();
    // The same layer and no level map mean that the tap did not set off the back button beneath.
    EXPECT_EQ(gameLayer(h), game);
    EXPECT_EQ(frontOf<HRLevel>(h), nullptr);
}

}  // namespace
