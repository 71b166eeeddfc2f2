// The level map of a size: the current level from the unlock key (kept
// within 1 … 100), the best times of the passed levels, the pointer and the
// avatar, the locked-level tip and the back key, entering a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/LabelAtlas.h"
#include "games/sliding/HRLevel.h"
#include "games/sliding/HRPrompts.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "hall/LevelMapLayout.h"
#include "tests/sliding/HRScreenSupport.h"

namespace {

using namespace sliding_test;

using HRLevelMapTest = SlidingScreen;

// The size and the unlock value are stored before the scene is created, so that the map can read
// them as it is built. An `unlocked` of 0 writes nothing: the key stays absent, or keeps what the
// test stored beforehand. The result is null when the running scene is not an HRLevel.
HRLevel* openMap(Harness& h, int n, int unlocked) {
    h.settings()->setIntegerForKey("hr_which_game", n);
    if (unlocked != 0) h.settings()->setIntegerForKey(sliding::keys::maxLevelKey(n), unlocked);
    h.run(HRLevel::createScene());
    h.advance(1.2f);  // the opening scroll
    return dynamic_cast<HRLevel*>(h.runningScene());
}

// The texts of the character-map labels on a level's button.
std::vector<std::string> timeOn(const HRLevel* map, int level) {
    // An empty result means either a button without a time or no button at all, so a check for
    // empty does not prove that the button exists.
    std::vector<std::string> texts;
    const engine::Node* button = map->getMap()->getLevelButton(level);
    if (!button) return texts;
    // Minutes, colon and seconds are separate labels, collected in child order; a test therefore
    // expects three strings and not one "1:23".
    for (engine::Node* child : button->getChildren())
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child)) texts.push_back(label->getString());
    return texts;
}

TEST_F(HRLevelMapTest, AFreshSizeShowsLevelOneWithThePointerAndTheManAndNoTimes) {
    Harness h;
    h.settings()->setBoolForKey("player_selected", true);  // the other maps' woman: not here
    HRLevel* map = openMap(h, 5, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getSize(), 5);
    EXPECT_EQ(map->getCurrentLevel(), 1);
    const LevelMapConfig& config = map->getMap()->getConfig();
    EXPECT_EQ(config.levelCount, 100);
    EXPECT_EQ(config.backgroundPairs, 7);
    EXPECT_FLOAT_EQ(config.flingMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(config.flingEaseRate, 1);
    const engine::Node* one = map->getMap()->getLevelButton(1);
    const engine::Node* avatar = map->getMap()->getChildByTag(LevelMap::kAvatarTag);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(pictureOf(avatar), "level/man.png");
    EXPECT_FLOAT_EQ(avatar->getPositionX(), one->getPositionX());
    EXPECT_FLOAT_EQ(map->getMap()->getChildByTag(LevelMap::kPointerTag)->getPositionX(), one->getPositionX());
    for (int level = 1; level <= 100; ++level) EXPECT_TRUE(timeOn(map, level).empty()) << level;
    // With no dialog open, one back key leaves the map for the hall. The running scene is looked
    // at only after a further step, which gives the change of scene time to happen.
    backKey(h);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

TEST_F(HRLevelMapTest, BestTimesShowAsMinutesAndSecondsUnderThePassedLevels) {
    Harness h;
    // 83 seconds are 1 x 60 + 23 and show as 1 : 23, while 65 show as 1 : 5 because the seconds
    // get no leading zero.
    h.settings()->setIntegerForKey("seven_5_min_time", 83);
    h.settings()->setIntegerForKey("seven_2_min_time", 65);
    h.settings()->setIntegerForKey("seven_6_min_time", 40);  // the current level: not passed yet
    HRLevel* map = openMap(h, 7, 6);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(timeOn(map, 5), (std::vector<std::string>{"1", ":", "23"}));
    EXPECT_EQ(timeOn(map, 2), (std::vector<std::string>{"1", ":", "5"}));
    // Level 1 is passed but has no stored time, and it shows 0 : 0 instead of staying bare. Bare
    // buttons begin with the current level, even where a time is stored for it, as for level 6
    // here.
    EXPECT_EQ(timeOn(map, 1), (std::vector<std::string>{"0", ":", "0"}));
    EXPECT_TRUE(timeOn(map, 6).empty());
    EXPECT_TRUE(timeOn(map, 7).empty());
}

TEST_F(HRLevelMapTest, AnUnlockPastTheLastLevelKeepsLevelOneHundredCurrentWithItsTime) {
    // 101 is the first value past the last level. It and the far larger ones must all give the
    // same map, with level 100 both current and passed.
    for (int unlocked : {101, 250, 1 << 30}) {
        Harness h;
        // Minutes are not carried into hours, so 3600 seconds show as 60 : 0.
        h.settings()->setIntegerForKey("ten_100_min_time", 3600);
        h.settings()->setIntegerForKey("ten_99_min_time", 59);
        HRLevel* map = openMap(h, 10, unlocked);
        ASSERT_NE(map, nullptr) << unlocked;
        EXPECT_EQ(map->getCurrentLevel(), 100);
        const engine::Node* last = map->getMap()->getLevelButton(100);
        ASSERT_NE(map->getMap()->getChildByTag(LevelMap::kPointerTag), nullptr);
        EXPECT_FLOAT_EQ(map->getMap()->getChildByTag(LevelMap::kPointerTag)->getPositionX(), last->getPositionX());
        EXPECT_EQ(timeOn(map, 100), (std::vector<std::string>{"60", ":", "0"})) << unlocked;
        EXPECT_EQ(timeOn(map, 99), (std::vector<std::string>{"0", ":", "59"})) << unlocked;
        // The opening scroll brought level 100 to half the screen's height.
        EXPECT_NEAR(map->getMap()->convertToWorldSpace(last->getPosition()).y, 480, 1) << unlocked;
        // The fixture clears the play screen only before and after the whole test, so each pass of
        // the loop does it for itself.
        HRGameScene::clear();
    }
}

TEST_F(HRLevelMapTest, OpenLevelsEnterOnTouchEndedLockedOnesShowTheTip) {
    Harness h;
    HRLevel* map = openMap(h, 4, 3);
    ASSERT_NE(map, nullptr);
    // With 3 unlocked, level 4 is the first locked one, the closest case to the limit.
    tapNode(h, map->getMap()->getLevelButton(4));
    auto* tip = dynamic_cast<HRPassLevelLayer*>(map->getChildByTag(HRLevel::kTipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), HRLevel::kTipZ);
    EXPECT_EQ(tip->getText()->getString(), "您需要完成前面关卡\n才能玩本关哦");
    EXPECT_EQ(map->getBackKey().state(), LevelMapBackKey::kDialogOpen);
    // The tip takes the touches: the open level beneath does not start.
    tapNode(h, map->getMap()->getLevelButton(3));
    h.step();
    EXPECT_EQ(h.runningScene(), map);
    // While the tip is open the back key closes it and goes no further, so the map must still be
    // the running scene.
    backKey(h);
    EXPECT_EQ(map->getChildByTag(HRLevel::kTipTag), nullptr);
    EXPECT_EQ(h.runningScene(), map);

    // Its own button closes it; then the first back key only resets the state.
    tapNode(h, map->getMap()->getLevelButton(9));
    ASSERT_NE(map->getChildByTag(HRLevel::kTipTag), nullptr);
    engine::Node* yes = nullptr;
    for (engine::Node* n : h.findAll([](engine::Node* n) { return pictureOf(n) == "tips/yes.png"; })) yes = n;
    ASSERT_NE(yes, nullptr);
    tapNode(h, yes);
    EXPECT_EQ(map->getChildByTag(HRLevel::kTipTag), nullptr);
    // Closing the tip by its button leaves the back key's state at dialog open. This press is used
    // up putting it back to nothing open, and that is why the map stays, unlike the fresh map,
    // which leaves on its first press.
    backKey(h);
    EXPECT_EQ(h.runningScene(), map);
    EXPECT_EQ(map->getBackKey().state(), LevelMapBackKey::kNothingOpen);

    // An open level: only the end of the touch enters it.
    const Vec2 three = h.centreOf(map->getMap()->getLevelButton(3));
    h.touchDown(three.x, three.y);
    // Two steps pass with the finger still down, so a map that entered on the start of the touch
    // would already have changed scene here.
    h.step(2);
    EXPECT_EQ(h.runningScene(), map);
    h.touchUp(three.x, three.y);
    h.step(2);
    HRGameLayer* game = gameLayer(h);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevel(), 3);
    EXPECT_EQ(game->getSize(), 4);
    h.reloadSettings();
    // Entering a level also stores its number, which must still be there after the settings are
    // reloaded.
    EXPECT_EQ(h.settings()->getIntegerForKey("hr_at_present_level"), 3);
}

TEST_F(HRLevelMapTest, ASizeOutsideThreeToTenShowsTheNearestSizesMap) {
    Harness h;
    // The unlock value goes under the key of size 10, and openMap gets 0 so that it does not
    // overwrite it. A current level of 12 then proves that 99 was brought to 10 before the key was
    // chosen, not just for display.
    h.settings()->setIntegerForKey("_ten_maxlel_", 12);
    HRLevel* map = openMap(h, 99, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getSize(), 10);
    EXPECT_EQ(map->getCurrentLevel(), 12);
    EXPECT_TRUE(h.logContains("board size 99 is not 3 … 10"));
}

}  // namespace
