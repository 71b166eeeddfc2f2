// The hall: what each build prepares (search paths, first-run gifts, the
// sudoku progress floor) and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "hall/HallPreparation.h"
#include "hall/HallScene.h"

namespace {

class HallSceneTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

// The gift reads default to -1 and the progress reads to 0, so a key that was not stored cannot
// pass as 3 or 1. Nothing may be pending afterwards: building the scene has to flush by itself,
// which the reload then confirms from the file.
TEST_F(HallSceneTest, AFreshInstallGetsTheGiftsAndTheSudokuFloor) {
    h.run(HallScene::createScene());
    auto* s = h.settings();
    ASSERT_EQ(hall::giftKeys().size(), 7u);
    for (const std::string& key : hall::giftKeys()) EXPECT_EQ(s->getIntegerForKey(key, -1), 3) << key;
    EXPECT_TRUE(s->getBoolForKey("newPlayer"));
    for (const std::string& key : hall::sudokuProgressKeys()) EXPECT_EQ(s->getIntegerForKey(key), 1) << key;
    EXPECT_FALSE(s->hasPendingWrites());

    // What the file holds is what a new run of the program reads.
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("give_present"), 3);
    EXPECT_TRUE(h.settings()->getBoolForKey("newPlayer"));
}

TEST_F(HallSceneTest, LaterBuildsKeepWhatThePlayerHas) {
    h.run(HallScene::createScene());
    auto* s = h.settings();
    // Zero is a stored value and not an absent key, so the next build must not refill it to 3.
    s->setIntegerForKey("boom_property", 0);  // used up
    s->setIntegerForKey("give_present", 11);
    struct Case {
        const char* key;
        int stored;
        int after;
    };
    // The floor lifts only what is below 1: 0 and -2 become 1, while 1 and 7 stay.
    const Case cases[] = {
        {"su_four_max_level", 0, 1},   {"su_six_max_level", 7, 7}, {"su_nine_max_level", -2, 1},
        {"su_x_max_level", 1, 1},
    };
    for (const Case& c : cases) s->setIntegerForKey(c.key, c.stored);
    s->flush();

    ASSERT_NE(HallScene::createScene(), nullptr);
    EXPECT_EQ(s->getIntegerForKey("boom_property", -1), 0);
    EXPECT_EQ(s->getIntegerForKey("give_present"), 11);
    for (const Case& c : cases) EXPECT_EQ(s->getIntegerForKey(c.key), c.after) << c.key;
}

TEST_F(HallSceneTest, EachBuildPreloadsEveryGamesSounds) {
    ASSERT_NE(HallScene::createScene(), nullptr);
    std::vector<std::string> music, effects;
    // The recorded calls are kept in order and with repeats. That is why the first and last names
    // can be pinned, and why music/fail.mp3 is expected twice among the 46 effects.
    for (const auto& call : engine::AudioEngine::getInstance()->getRecordingBackend()->calls()) {
        if (call.op == engine::AudioOp::PreloadMusic) music.push_back(call.name);
        if (call.op == engine::AudioOp::PreloadEffect) effects.push_back(call.name);
    }
    ASSERT_EQ(music.size(), 28u);  // every file is there: none was skipped
    EXPECT_EQ(music.front(), "Music/bgm.mp3");
    EXPECT_EQ(std::count(music.begin(), music.end(), "audio/song4.mp3"), 0);
    EXPECT_EQ(music.back(), "audio/prize9.mp3");
    ASSERT_EQ(effects.size(), 46u);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "music/fail.mp3"), 2);
    EXPECT_EQ(effects.back(), "audio/xingxing.mp3");
}

TEST_F(HallSceneTest, SearchPathsAreAddedOnceAtTheEnd) {
    auto* files = engine::FileUtils::getInstance();
    // Taken before the first build, so the two folders must follow whatever was there. Comparing
    // whole lists checks the order as well, and three builds would show six additions instead of
    // two if a build did not look for its folders first.
    const std::vector<std::string> before = files->getSearchPaths();
    for (int build = 0; build < 3; ++build) ASSERT_NE(HallScene::createScene(), nullptr);
    std::vector<std::string> expected = before;
    expected.push_back("res/");
    expected.push_back("hallscene/");
    EXPECT_EQ(files->getSearchPaths(), expected);
}

}  // namespace
