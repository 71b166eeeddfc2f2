// The mode scene and its level map: the first run's game data, the lock
// rule with the locked-level tip, the stars under the buttons, the map's
// positions, opening scroll and bounds, the back key on the map and in play
// with the quit prompt, and the pause's way back to the hall.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/matching/MatchingPrompts.h"
#include "games/matching/PauseScene.h"
#include "games/matching/TileKeys.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "hall/Store.h"
#include "tests/matching/MatchingScreenSupport.h"

namespace {

using engine::Vec2;
using matching::Level;
using namespace matching_test;

// The expected map positions are worked out from this window height: half of it is the 480 in the
// scroll case, and -49 * 960 = -47040 is the lowest position the map may take.
constexpr float kH = 960;

// The image button on screen whose normal picture is `picture`.
engine::Node* buttonShowing(engine::testing::Harness& h, const std::string& picture) {
    // The cast to Sprite gives null for a normal renderer of another class, and showsPicture()
    // takes null as no match, so such buttons are passed over. The first match in findAll() order
    // wins.
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<engine::ui::Button*>(n) != nullptr; }))
        if (showsPicture(dynamic_cast<engine::Sprite*>(static_cast<engine::ui::Button*>(n)->getRendererNormal()),
                         picture))
            return n;
    return nullptr;
}

// The game data holder outlives a test, so it is reset on both sides of each one, while the
// harness with its settings is a member and new for each test. Both resets run while the harness
// is alive.
class LevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override { freshGameData(); }
    void TearDown() override { freshGameData(); }
    // A value of an installed game (the game data reads it instead of
    // seeding its first-run values).
    void store(const std::string& key, int value) {
        // Without this flag the map would open as a first run and seed its own values. Tests call
        // store() after the reset and before open().
        h.settings()->setBoolForKey(matching::keys::kIsExist, true);
        h.settings()->setIntegerForKey(key.c_str(), value);
        h.settings()->flush();
    }
    Level* open(int mode) {
        openMode(h, mode);
        h.advance(2.1f);  // the opening scroll
        return levelMap(h);
    }
    void dragToBottom() { dragMapToBottom(h); }
    // A failed ASSERT_NE leaves this helper only; the calling test goes on. The step after the tap
    // lets a scene or layer change take effect before the test looks.
    void tapButton(Level* map, int level) {
        engine::ui::Button* button = map->getMap()->getLevelButton(level);
        ASSERT_NE(button, nullptr);
        tapNode(h, button);
        h.step();
    }
    engine::testing::Harness h;
};

TEST_F(LevelSceneTest, AFreshReliveMapSeedsTheGameDataOpensLevelOneAndScrollsTowardsTwo) {
    Level* map = open(matching::kRelive);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(h.settings()->getBoolForKey(matching::keys::kIsExist));
    // The seeding happens as the mode opens, with no store() before it: three prop counts of 5 and
    // a relive level of 1.
    for (const char* key : {matching::keys::kBoomNum, matching::keys::kTipNum, matching::keys::kChangeNum})
        EXPECT_EQ(h.settings()->getIntegerForKey(key), 5) << key;
    EXPECT_EQ(h.settings()->getIntegerForKey(matching::keys::kReliveLevel), 1);
    EXPECT_EQ(map->getProgress(), 1);
    LevelMap* levels = map->getMap();
    // Level n's button is at y = 80 + 120 * (n - 1) - 10, so level 1 is at 70 and level 2 at 190.
    // The pointer stands 80 above the button of the current level and the avatar 90 above it.
    const Vec2 button1 = levels->getLevelButton(1)->getPosition();
    EXPECT_EQ(button1, Vec2(270 + 30, 70));
    EXPECT_EQ(levels->getChildByTag(LevelMap::kPointerTag)->getPosition(), Vec2(300, 150));
    EXPECT_EQ(levels->getChildByTag(LevelMap::kAvatarTag)->getPosition(), Vec2(300, 160));
    EXPECT_TRUE(showsPicture(dynamic_cast<engine::Sprite*>(levels->getChildByTag(LevelMap::kAvatarTag)), "level/man.png"));
    // Level 2's button (at 190) brought to 50.
    EXPECT_FLOAT_EQ(levels->getPositionY(), 50 - 190);
    EXPECT_TRUE(h.logContains("|||||||||||||______________________||||||||||||||||,1"));
}

TEST_F(LevelSceneTest, ButtonPlacesFollowTheRunsOfFour) {
    Level* map = open(matching::kHistory);
    struct Case {
        int level;
        float x;
    };
    // The cases sit on the ends of the runs: levels 1 and 2 form a short first run at x 300, 3 to
    // 6 stand at 165, 7 to 10 at 300 again, and 11 starts the next run at 165.
    for (Case c : {Case{1, 300}, Case{2, 300}, Case{3, 165}, Case{6, 165}, Case{7, 300}, Case{10, 300}, Case{11, 165},
                   Case{400, 300}})
        EXPECT_EQ(map->getMap()->getLevelButton(c.level)->getPosition(), Vec2(c.x, 80 + 120.f * (c.level - 1) - 10))
            << c.level;
}

TEST_F(LevelSceneTest, OpeningScrollAndBoundsInWindowHeights) {
    struct Case {
        int progress;
        float y;
        const char* why;
    };
    // The scroll aims at the level after the stored one. For 200 that is level 201 at y 24070, and
    // 480 - 24070 = -23590 is within bounds. For 399 it is level 400 at 47950, where 480 - 47950 =
    // -47470 would pass -47040, so the bound is used.
    const Case cases[] = {
        {0, 50 - 190, "a stored progress below 1 is level 1"},
        {200, 480 - (80 + 120 * 200 - 10), "level 201 brought to half the visible height"},
        {399, -49 * kH, "level 400 would pass the lowest bound"},
        {400, 0, "no level after the last: no scroll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one harness, so the holder must be dropped on each pass, or the progress
        // of the case before could still be in memory.
        freshGameData();
        store(matching::keys::kHistoryLevel, c.progress);
        Level* map = open(matching::kHistory);
        EXPECT_FLOAT_EQ(map->getMap()->getPositionY(), c.y);
    }
    const LevelMapConfig config = Level::mapConfig(1);
    EXPECT_FLOAT_EQ(levelmap::lowestY(config, kH), -49 * kH);
    // One unit past -48 window heights stops a fling and -47 does not; where between them the
    // limit lies is not pinned here.
    EXPECT_TRUE(levelmap::flingStops(config, -48 * kH - 1, kH, kH));
    EXPECT_FALSE(levelmap::flingStops(config, -47 * kH, kH, kH));

    // A long drag up stops at -49 window heights; down, at 0.
    freshGameData();
    Level* map = open(matching::kHistory);
    h.touchDown(270, 900);
    // Each even pass drags from 900 to 100, lifts and presses again at 900; the odd passes keep
    // the finger there. That is 200 drags of 800 units, 160000 in sum, far more than the 47040
    // down to the bound.
    for (int i = 0; i < 400; ++i) {
        h.touchMove(270, i % 2 ? 900.f : 100.f);
        if (i % 2 == 0) {
            h.touchUp(270, 100);
            h.touchDown(270, 900);
        }
        h.step();
    }
    h.touchUp(270, 900);
    h.advance(2.1f);
    EXPECT_GE(map->getMap()->getPositionY(), -49 * kH);
    dragToBottom();
    EXPECT_FLOAT_EQ(map->getMap()->getPositionY(), 0);
}

TEST_F(LevelSceneTest, TheStarsUnderAButtonAreTheModesStoredOnes) {
    // Both modes get a value for level 3, and they differ, so a count of 2 shows that the history
    // map reads the keys of mode 1 and not those of mode 2.
    store(matching::keys::passStarKey(1, 3), 2);
    store(matching::keys::passStarKey(2, 3), 3);
    Level* map = open(matching::kHistory);
    auto lit = [](engine::ui::Button* button) {
        int n = 0;
        // The stars are the button's children tagged kStarTag + 1 to + 3; a child that is no
        // sprite adds nothing to the sum.
        for (int k = 1; k <= 3; ++k)
            n += showsPicture(dynamic_cast<engine::Sprite*>(button->getChildByTag(Level::kStarTag + k)),
                              "loadingBarStarLight");
        return n;
    };
    EXPECT_EQ(lit(map->getMap()->getLevelButton(3)), 2);
    EXPECT_EQ(lit(map->getMap()->getLevelButton(4)), 0);
    EXPECT_EQ(map->getMap()->getLevelButton(3)->getChildByTag(Level::kStarTag + 1)->getPosition(),
              Vec2(30, 50 - 30));
}

TEST_F(LevelSceneTest, ALockedLevelShowsTheTipThatTakesEveryTouchUntilClosed) {
    store(matching::keys::kHistoryLevel, 2);
    Level* map = open(matching::kHistory);
    // Puts the map back at 0, where buttons 1 to 3, at y 70 to 310, lie inside the window and can
    // be tapped.
    dragToBottom();
    tapButton(map, 3);
    engine::Node* tip = map->getChildByName(Level::kTipName);
    ASSERT_NE(dynamic_cast<matching::PassLevelLayer*>(tip), nullptr);
    // Level 1 is open, so this tap would start a game if the tip let it through; a locked level
    // here would prove nothing.
    tapButton(map, 1);
    EXPECT_EQ(playLayer(h), nullptr) << "the tip takes the touch";
    // The loop keeps the last menu item found, which is the one that closes the tip.
    engine::Node* yes = nullptr;
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<engine::MenuItem*>(n) != nullptr; }))
        yes = n;
    ASSERT_NE(yes, nullptr);
    tapNode(h, yes);
    EXPECT_EQ(map->getChildByName(Level::kTipName), nullptr);
    tapButton(map, 2);
    ASSERT_NE(playLayer(h), nullptr);
    EXPECT_EQ(playLayer(h)->getStartLevel(), 2);
    EXPECT_EQ(matching::findFunctionNum, 3);
}

TEST_F(LevelSceneTest, TheBackKeyOnTheMapGoesToTheHallAtOnceEvenWithTheTip) {
    store(matching::keys::kHistoryLevel, 2);
    Level* map = open(matching::kHistory);
    dragToBottom();
    // With progress 2 level 5 is locked, so the tap brings up the tip. The back key must then
    // leave the map and not merely close the tip.
    tapButton(map, 5);
    ASSERT_NE(map->getChildByName(Level::kTipName), nullptr);
    backKey(h);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

TEST_F(LevelSceneTest, TheBackKeyInPlayOpensAndClosesTheQuitPrompt) {
    auto* scene = openMode(h, matching::kHistory);
    // Entering through the map object needs no tap, so the opening scroll need not be waited for.
    levelMap(h)->enterGame(1);
    h.step();
    backKey(h);
    EXPECT_TRUE(scene->isQuitShown());
    ASSERT_NE(scene->getChildByName(matching::levelScene::kQuitName), nullptr);
    backKey(h);
    EXPECT_FALSE(scene->isQuitShown());
    EXPECT_EQ(scene->getChildByName(matching::levelScene::kQuitName), nullptr);

    // Cancel, then the back key shows it again; yes goes to the hall.
    backKey(h);
    engine::Node* cancel = buttonShowing(h, "esc.png");
    ASSERT_NE(cancel, nullptr);
    tapNode(h, cancel);
    EXPECT_FALSE(scene->isQuitShown());
    backKey(h);
    // Stops the test here if the prompt is missing, since the yes button is looked up on it next.
    ASSERT_TRUE(scene->isQuitShown());
    engine::Node* yes = buttonShowing(h, "yes.png");
    ASSERT_NE(yes, nullptr);
    tapNode(h, yes);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

TEST_F(LevelSceneTest, ThePausesWayToTheHallLeavesNoGameSceneOnTheStack) {
    openMode(h, matching::kHistory);
    levelMap(h)->enterGame(1);
    h.step();
    playLayer(h)->goBack();
    h.step();
    // The pause scene is pushed on top of the game's scene, which makes the depth 2. Its hall
    // button must clear both, so a plain pop or a push of the hall would fail the depth of 1
    // below.
    ASSERT_EQ(engine::Director::getInstance()->getSceneStackDepth(), 2u);
    auto pause = h.findAll([](engine::Node* n) { return dynamic_cast<matching::PauseLayer*>(n) != nullptr; });
    ASSERT_EQ(pause.size(), 1u);
    engine::Node* hall = nullptr;
    for (engine::Node* n : h.findAll([](engine::Node* n) { return n->getName() == matching::PauseLayer::kHallName; }))
        hall = n;
    ASSERT_NE(hall, nullptr);
    tapNode(h, hall);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackDepth(), 1u);
}

TEST_F(LevelSceneTest, ThePausesMusicToggleAndStoreLeaveTheSettingsAlone) {
    engine::RecordingAudioBackend* rec = engine::AudioEngine::getInstance()->getRecordingBackend();
    ASSERT_NE(rec, nullptr);
    openMode(h, matching::kHistory);
    levelMap(h)->enterGame(1);
    h.step();
    playLayer(h)->goBack();
    h.step();
    // front() needs a pause layer on screen, which goBack() and the step after it have brought up.
    auto* pause = dynamic_cast<matching::PauseLayer*>(
        h.findAll([](engine::Node* n) { return dynamic_cast<matching::PauseLayer*>(n) != nullptr; }).front());
    ASSERT_NE(pause, nullptr);
    engine::Node* music = nullptr;
    for (engine::Node* n : h.findAll([](engine::Node* n) { return n->getName() == matching::PauseLayer::kMusicName; }))
        music = n;
    ASSERT_NE(music, nullptr);
    // Music must be running first, so that the first tap has something to stop and the second
    // shows that it starts again as a loop.
    engine::AudioEngine::getInstance()->playBackgroundMusic("lianliankan/bgm.mp3", true);
    tapNode(h, music);
    EXPECT_EQ(rec->musicState(), engine::MusicState::Stopped);
    tapNode(h, music);
    EXPECT_EQ(rec->musicState(), engine::MusicState::Playing);
    EXPECT_TRUE(rec->musicLoops());
    EXPECT_EQ(h.settings()->getIntegerForKey("yy_isSelect"), 0);
    EXPECT_EQ(h.settings()->getIntegerForKey("yx_isSelect"), 0);
    pause->openStore();
    h.step();
    // Counting the children, rather than finding one, also catches a second store opened by the
    // same call; a store at another z order is not counted.
    int stores = 0;
    for (engine::Node* child : pause->getChildren())
        stores += dynamic_cast<Store*>(child) != nullptr && child->getLocalZOrder() == matching::PauseLayer::kStoreZ;
    EXPECT_EQ(stores, 1);
}

}  // namespace
