// The result panel: the stars stored by the play layer, progress that only
// rises and stops at the last level, the buttons, and the next play layer in
// the ended one's place (one layer answers the server, the banner stays).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/storage/SettingsStore.h"
#include "games/matching/GameOverLayer.h"
#include "games/matching/MatchingPrompts.h"
#include "games/matching/TileKeys.h"
#include "shell/GameJsonConfData.h"
#include "tests/matching/MatchingScreenSupport.h"

namespace {

using matching::GameLayer;
using matching::GameOverLayer;
using namespace matching_test;

// Only direct children of the play layer are searched; nullptr means that the level has not ended.
GameOverLayer* panelOf(GameLayer* game) {
    for (engine::Node* child : game->getChildren())
        if (auto* panel = dynamic_cast<GameOverLayer*>(child)) return panel;
    return nullptr;
}

int spritesShowing(const engine::Node* node, const std::string& picture) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += showsPicture(dynamic_cast<engine::Sprite*>(child), picture);
    return n;
}

class GameOverLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshGameData();
        // The configuration is a singleton that outlives the fixture, so it is reset before and
        // after each test; otherwise the text set by the interstitial test would reach the others.
        GameJsonConfData::getInstance()->setJsonText("");
    }
    void TearDown() override {
        freshGameData();
        GameJsonConfData::getInstance()->setJsonText("");
    }
    int stored(const std::string& key) const { return h.settings()->getIntegerForKey(key.c_str()); }
    // A value of an installed game (the game data reads it instead of
    // seeding its first-run values).
    void store(const std::string& key, int value) {
        h.settings()->setBoolForKey(matching::keys::kIsExist, true);
        h.settings()->setIntegerForKey(key.c_str(), value);
        h.settings()->flush();
    }
    // The end of a level of a mode, with the stars the play layer stored.
    GameOverLayer* endLevel(int mode, int level, int kind, int stars) {
        GameLayer* game = playLevel(h, mode, level);
        if (!game) return nullptr;
        // The stars have to be stored before gameOver, because the panel shows the stored number.
        // They are used for a win (kind 1) only; for a failure the argument has no effect.
        if (kind == 1) store(matching::keys::passStarKey(mode, level), stars);
        game->gameOver(kind);
        // Runs one frame before the panel is looked up. The result is nullptr when the layer or
        // its panel is missing, so callers check it.
        h.step();
        return panelOf(game);
    }
    engine::testing::Harness h;
};

TEST_F(GameOverLayerTest, AWinStoresTheNextLevelOnlyAboveTheStoredProgress) {
    struct Case {
        int mode, progress, level, progressAfter, levelAfter;
        const char* why;
    };
    // Progress after a win is the higher of the stored value and level + 1, with 400 as the limit:
    // 7 at level 7 becomes 8, while 9 stays 9. The current level moves on even when nothing is
    // stored, as in the second case, where it becomes 8.
    const Case cases[] = {
        {1, 7, 7, 8, 8, "the level at the progress opens the next"},
        {1, 9, 7, 9, 8, "replaying an earlier level stores nothing"},
        {2, 12, 12, 13, 13, "the relive mode's own key"},
        {3, 1, 1, 2, 2, "the fast mode's own key"},
        {4, 60, 59, 60, 60, "the move mode's own key"},
        {1, 400, 400, 400, 400, "the last level is played again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The order matters: the old data is dropped first, then the progress is stored, and only
        // then is the level built, so each case starts from its own number.
        freshGameData();
        store(matching::keys::progressKey(c.mode), c.progress);
        ASSERT_NE(endLevel(c.mode, c.level, 1, 2), nullptr);
        // Forces the next read to come from storage, so progress that was never written out would
        // be noticed.
        h.reloadSettings();
        EXPECT_EQ(stored(matching::keys::progressKey(c.mode)), c.progressAfter);
        EXPECT_EQ(matching::GameData::getInstance()->getCurLevel(), c.levelAfter);
    }
}

TEST_F(GameOverLayerTest, AWonPanelShowsTheStoredStarsAndTwoButtons) {
    GameOverLayer* panel = endLevel(1, 3, 1, 2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getShownStars(), 2);
    EXPECT_EQ(spritesShowing(panel, "OverStar_win"), 2);
    // There are three star places: those not won are filled with the grey picture, here 3 - 2 = 1.
    EXPECT_EQ(spritesShowing(panel, "OverStar_fail"), 1);
    EXPECT_NE(panel->getChildByName("congratulation"), nullptr);
    auto* menu = dynamic_cast<engine::Menu*>(panel->getChildByName(GameOverLayer::kMenuName));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildren().size(), 2u);
}

TEST_F(GameOverLayerTest, AFailedPanelShowsGreyStarsAndRestartsTheSameLevel) {
    GameOverLayer* panel = endLevel(1, 9, 2, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(spritesShowing(panel, "OverStar_fail"), 3);
    EXPECT_NE(panel->getChildByName("fail_tipLabel"), nullptr);
    auto* menu = dynamic_cast<engine::Menu*>(panel->getChildByName(GameOverLayer::kMenuName));
    // A failed level has one button, the restart, where a won one has two; this is why the front
    // child can be tapped.
    ASSERT_EQ(menu->getChildren().size(), 1u);
    tapNode(h, menu->getChildren().front());
    ASSERT_EQ(playLayers(h).size(), 1u);
    EXPECT_EQ(playLayer(h)->getStartLevel(), 9);
    // The default of 1 is also what a missing key gives, so the check holds whether nothing was
    // stored or the first level was.
    EXPECT_EQ(h.settings()->getIntegerForKey(matching::keys::kHistoryLevel, 1), 1);
}

TEST_F(GameOverLayerTest, TheNextLevelReplacesTheEndedLayerAndOneLayerAnswersTheServer) {
    // Progress stands at the level about to be won, so the win opens level 4.
    store(matching::keys::kHistoryLevel, 3);
    GameLayer* first = playLevel(h, 1, 3);
    first->gameOver(1);
    h.step();
    auto* menu = dynamic_cast<engine::Menu*>(panelOf(first)->getChildByName(GameOverLayer::kMenuName));
    // The log already holds the banner calls of the first layer, so the counts are taken just
    // before the tap and compared as differences.
    const int shown = countLog(h, "function:showBannerStatic");
    const int closed = countLog(h, "function:closeBannerStatic");
    tapNode(h, menu->getChildren().back());  // next level
    const std::vector<GameLayer*> layers = playLayers(h);
    ASSERT_EQ(layers.size(), 1u);
    GameLayer* next = layers.front();
    EXPECT_EQ(next->getStartLevel(), 4);
    EXPECT_EQ(next->getName(), GameLayer::kName);
    EXPECT_EQ(next->getParent(), levelMap(h)->getParent()) << "over the map, in its scene";
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), closed + 1);
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), shown + 1);
    // The last banner call is the new layer's: the banner stays.
    std::string last;
    // Equal counts do not tell the order. If the old layer closed the banner after the new one had
    // shown it, the last matching line would be the closing one.
    for (const std::string& line : h.logLines())
        if (line.find("BannerStatic") != std::string::npos) last = line;
    EXPECT_NE(last.find("showBannerStatic"), std::string::npos);

    // Each play layer still listening would open a prompt of its own, so exactly one prompt means
    // that the ended layer no longer answers.
    engine::NotificationCenter::getInstance()->postNotification("n76", nullptr);
    h.step();
    EXPECT_EQ(h.findAll([](engine::Node* n) { return dynamic_cast<matching::BuyJewelLayer*>(n) != nullptr; }).size(),
              1u);
}

TEST_F(GameOverLayerTest, TheEndAsksForAnInterstitialWithTheLevelPlayed) {
    // Level 4 equals the configured minimum and brings no advert; level 5 is above it and brings
    // one.
    GameJsonConfData::getInstance()->setJsonText("{\"minLeven\": 4, \"levelInterval\": 1}");
    endLevel(1, 4, 2, 0);
    EXPECT_EQ(countLog(h, "function:showInsertStatic"), 0);
    endLevel(1, 5, 2, 0);
    EXPECT_EQ(countLog(h, "function:showInsertStatic"), 1);
}

TEST_F(GameOverLayerTest, TheResultSoundsThenSixFireworksAndTheMusicAfterFiveSeconds) {
    engine::RecordingAudioBackend* rec = engine::AudioEngine::getInstance()->getRecordingBackend();
    ASSERT_NE(rec, nullptr);
    GameLayer* game = playLevel(h, 1, 2);
    // Drops the calls made while the level was built, so that the list below holds the result
    // sound alone.
    rec->clearCalls();
    game->gameOver(1);
    EXPECT_EQ(rec->namesOf(engine::AudioOp::PlayEffect), std::vector<std::string>{"lianliankan/win.mp3"});
    EXPECT_EQ(rec->musicState(), engine::MusicState::Stopped);
    // Fireworks: count each one as it appears.
    auto fireworks = [this] {
        return static_cast<int>(
            h.findAll([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n) != nullptr; }).size());
    };
    int seen = 0, last = 0;
    // Eight seconds at 60 frames each, long enough for all the fireworks and for the music to
    // return.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        h.step();
        const int now = fireworks();
        // Only rises are added, because fireworks also vanish during the run: counts of 1, 2, 1, 2
        // make three fireworks, although no more than two are visible at once.
        if (now > last) seen += now - last;
        last = now;
        // Frame 290 lies ten frames short of five seconds, so music that starts too early is
        // caught here, and music that never starts is caught after the loop.
        if (frame == 60 * 5 - 10) {
            EXPECT_EQ(rec->musicState(), engine::MusicState::Stopped);
        }
    }
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(rec->musicState(), engine::MusicState::Playing);
    EXPECT_EQ(rec->musicName(), "lianliankan/bgm.mp3");
    EXPECT_FALSE(rec->musicLoops());
}

}  // namespace
