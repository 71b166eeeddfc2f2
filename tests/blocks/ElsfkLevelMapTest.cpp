// The task mode's level map on the harness: button positions and the lock
// rule, pointer and avatar, the passed-level trail, the all-levels-done tip,
// the task dialog and its way into the play screen, the bounds, the store
// and the back key.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkKeys.h"
#include "games/blocks/ElsfkLevel.h"
#include "games/blocks/ElsfkLook.h"
#include "games/blocks/ElsfkPrompts.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "hall/Store.h"

namespace {

using engine::Vec2;
using engine::ui::Helper;

// Opens the map on a harness of its own for each test. The helpers look widgets up afresh each
// time, because taps open and close dialogs and may replace the whole scene.
class ElsfkLevelMapTest : public ::testing::Test {
protected:
    // selectGameType is a global that outlives a test, and starting a task sets it to 3, so it is
    // put back both before and after each test.
    void SetUp() override {
        registerElsfkGame();
        blocks::selectGameType = 0;
    }
    void TearDown() override { blocks::selectGameType = 0; }
    // A maxLevel of 0 writes nothing, which stands for a fresh install. The key has to be set
    // before the scene is created, so that the map opens with it.
    ElsfkLevel* open(int maxLevel) {
        if (maxLevel > 0) h.settings()->setIntegerForKey(blocks::keys::kMaxLevel, maxLevel);
        h.run(ElsfkLevel::createScene());
        h.advance(1.2f);  // the opening scroll
        return mapScreen();
    }
    // Finds the map by its type among the running scene's direct children; null when another
    // screen is in front.
    ElsfkLevel* mapScreen() {
        engine::Scene* scene = h.runningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* map = dynamic_cast<ElsfkLevel*>(child)) return map;
        return nullptr;
    }
    // Converts the node's centre to world coordinates, so the tap also hits buttons on a scrolled
    // map. The two frames let a dialog open or a scene change take effect.
    void tapAt(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 at = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        h.tap(at.x, at.y);
        h.step(2);
    }
    // The ASSERT leaves only this helper, not the calling test, so a missing button is reported
    // and the test goes on.
    void tapLevel(ElsfkLevel* screen, int level) {
        engine::ui::Button* button = screen->getMap()->getLevelButton(level);
        ASSERT_NE(button, nullptr) << level;
        tapAt(button);
    }
    int trailPictures(ElsfkLevel* screen) {
        int n = 0;
        for (engine::Node* child : screen->getMap()->getChildren()) n += child->getTag() == LevelMap::kTrailTag ? 1 : 0;
        return n;
    }
    // Searches direct children only and returns the first match, or null; a layer nested deeper is
    // not found.
    template <typename T>
    T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    engine::testing::Harness h;
};

TEST_F(ElsfkLevelMapTest, AFreshInstallOpensLevelOneOnly) {
    ElsfkLevel* screen = open(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCurrentLevel(), 1);
    const float W = 540;
    const LevelMapConfig& config = screen->getMap()->getConfig();
    EXPECT_EQ(config.levelCount, 100);
    EXPECT_EQ(config.backgroundPairs, 8);
    for (int level : {1, 2, 3, 6, 7, 100})
        EXPECT_EQ(screen->getMap()->getLevelButton(level)->getPosition(), levelmap::buttonPosition(config, level, W))
            << level;
    // Fixed numbers beside the formula, so that an error in buttonPosition() itself is noticed
    // too. Between these levels the height grows by 120 each: 70 + 2 x 120 = 310 for level 3 and
    // 70 + 6 x 120 = 790 for level 7.
    EXPECT_EQ(screen->getMap()->getLevelButton(1)->getPosition(), Vec2(W / 2 + 30, 70));
    EXPECT_EQ(screen->getMap()->getLevelButton(3)->getPosition(), Vec2(W / 4 + 30, 310));
    EXPECT_EQ(screen->getMap()->getLevelButton(7)->getPosition(), Vec2(W / 2 + 30, 790));
    engine::Node* pointer = screen->getMap()->getChildByTag(LevelMap::kPointerTag);
    engine::Node* avatar = screen->getMap()->getChildByTag(LevelMap::kAvatarTag);
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(pointer->getPositionX(), W / 2 + 30);
    EXPECT_EQ(pointer->getLocalZOrder(), 3);
    EXPECT_EQ(avatar->getLocalZOrder(), 4);
    EXPECT_NE(static_cast<engine::Sprite*>(avatar)->getTexture()->getPath().find("picture/level/man.png"), std::string::npos);
    // The trail marks passed levels, and at level 1 none has been passed.
    EXPECT_EQ(trailPictures(screen), 0);

    tapLevel(screen, 2);  // locked: nothing
    EXPECT_EQ(screen->getTaskDialog(), nullptr);
    tapLevel(screen, 1);
    engine::ui::Widget* dialog = screen->getTaskDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Helper::getString(Helper::seekWidgetByName(dialog, "levels")), "1");
    EXPECT_EQ(Helper::getString(Helper::seekWidgetByName(dialog, "countDele")), "2");
    // Of the three target pictures only the one for the level's kind of task is visible; level 1
    // asks for rows.
    EXPECT_TRUE(Helper::seekWidgetByName(dialog, "hang")->isVisible());
    EXPECT_FALSE(Helper::seekWidgetByName(dialog, "block")->isVisible());
    EXPECT_FALSE(Helper::seekWidgetByName(dialog, "specicalBlock")->isVisible());
}

TEST_F(ElsfkLevelMapTest, AnOpenLevelIsStoredBeforeItsDialogAndStartOpensTheTask) {
    ElsfkLevel* screen = open(7);
    tapLevel(screen, 6);
    engine::ui::Widget* dialog = screen->getTaskDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Helper::seekWidgetByName(dialog, "hang")->isVisible());  // level 6: special cells
    EXPECT_TRUE(Helper::seekWidgetByName(dialog, "specicalBlock")->isVisible());
    // Leaves the dialog without starting, so the stored level below can only come from the tap on
    // the map button.
    tapAt(Helper::seekWidgetByName(dialog, "back"));
    EXPECT_EQ(screen->getTaskDialog(), nullptr);
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kAtPresentLevel), 6);  // flushed, dialog closed or not

    tapLevel(screen, 2);
    ASSERT_NE(screen->getTaskDialog(), nullptr);
    tapAt(Helper::seekWidgetByName(screen->getTaskDialog(), "startGame"));
    h.step(2);
    // 3 is the value with which the play screen opens in task mode; the level it plays is the one
    // tapped last, 2 and no longer 6.
    EXPECT_EQ(blocks::selectGameType, 3);
    ElsfkGamesScence* game = nullptr;
    for (engine::Node* child : h.runningScene()->getChildren())
        if (auto* g = dynamic_cast<ElsfkGamesScence*>(child)) game = g;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isTaskMode());
    EXPECT_EQ(game->getLevel(), 2);
}

TEST_F(ElsfkLevelMapTest, LevelsPastTheLastShowTheAllDoneTipAndTheTrailEndsAt75) {
    ElsfkLevel* screen = open(81);
    // Six pictures for each level, but only up to level 75: 450 in all, where 80 passed levels
    // would give 480.
    EXPECT_EQ(trailPictures(screen), 75 * 6);
    ASSERT_NE(screen->getMap()->getChildByTag(LevelMap::kPointerTag), nullptr);
    EXPECT_EQ(screen->getMap()->getChildByTag(LevelMap::kPointerTag)->getPositionX(),
              screen->getMap()->getLevelButton(81)->getPositionX());
    // Level 81 is open, so the tap is accepted, but it has no task to show: the tip comes in place
    // of the dialog.
    tapLevel(screen, 81);
    EXPECT_EQ(screen->getTaskDialog(), nullptr);
    auto* tip = childOf<ElsfkFinishTipsLayer>(screen);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getText()->getString(), "亲,您已完成所有关卡,更多\n新关卡敬请期待...");
    ASSERT_NE(tip->getPanel(), nullptr);
    // The button is taken as the panel's last child, so this test depends on the order of the
    // panel's children.
    engine::Node* yes = tip->getPanel()->getChildren().back();
    tapAt(yes);
    EXPECT_EQ(childOf<ElsfkFinishTipsLayer>(screen), nullptr);
    // The lock is checked before the tip: a level above the stored maximum stays silent even past
    // the last task.
    tapLevel(screen, 82);  // locked
    EXPECT_EQ(childOf<ElsfkFinishTipsLayer>(screen), nullptr);
}

TEST_F(ElsfkLevelMapTest, AMaxLevelAbove100StandsOnTheLastButton) {
    ElsfkLevel* screen = open(137);
    EXPECT_EQ(screen->getCurrentLevel(), 137);
    // The screen keeps the stored 137, while the map's configuration is limited to its 100
    // buttons; otherwise the pointer would look for a button that does not exist.
    EXPECT_EQ(screen->getMap()->getConfig().currentLevel, 100);
    EXPECT_EQ(screen->getMap()->getChildByTag(LevelMap::kPointerTag)->getPositionX(),
              screen->getMap()->getLevelButton(100)->getPositionX());
    tapLevel(screen, 100);
    EXPECT_NE(childOf<ElsfkFinishTipsLayer>(screen), nullptr);
}

TEST_F(ElsfkLevelMapTest, TheRoleKeyChoosesTheAvatar) {
    // False chooses the other picture; the fresh install above, with no key stored, shows
    // "man.png".
    h.settings()->setBoolForKey(blocks::keys::kRole, false);
    h.settings()->setStringForKey(blocks::keys::kPlayName, "方块王");
    ElsfkLevel* screen = open(3);
    auto* avatar = static_cast<engine::Sprite*>(screen->getMap()->getChildByTag(LevelMap::kAvatarTag));
    EXPECT_NE(avatar->getTexture()->getPath().find("wuman.png"), std::string::npos);
    bool named = false;
    // Looks through all labels of the scene, so the test does not depend on where the name is
    // placed.
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; }))
        named |= static_cast<engine::Label*>(n)->getString() == "方块王";
    EXPECT_TRUE(named);
}

TEST_F(ElsfkLevelMapTest, TheMapNeverScrollsPastItsLastBackground) {
    ElsfkLevel* screen = open(1);
    const float H = 960;
    // Moves the finger in steps of 100 with a frame after each, so the map follows it as in a real
    // drag. The loop's condition turns with the sign of the step, which lets one helper serve both
    // directions.
    auto drag = [&](float from, float to) {
        const float step = to > from ? 100.0f : -100.0f;
        h.touchDown(440, from);
        for (float y = from + step; step > 0 ? y <= to : y >= to; y += step) {
            h.touchMove(440, y);
            h.step();
        }
        h.touchUp(440, to);
        h.step();
    };
    // A finger moving up pulls the map down: it stops at its bottom.
    for (int i = 0; i < 5; ++i) drag(100, 900);
    // Gives the last fling time to run out before the resting position is read.
    h.advance(2.5f);
    EXPECT_EQ(screen->getMap()->getPositionY(), 0);
    // A finger moving down scrolls to the higher levels: the map stops with
    // its last background at the top of the screen (8 pairs, 16 screens),
    // however long the flings run.
    for (int i = 0; i < 40; ++i) drag(900, 100);
    h.advance(2.5f);
    // Sixteen screens of background less the one in view: 960 x 15 = 14400 below the start.
    EXPECT_FLOAT_EQ(screen->getMap()->getPositionY(), -H * 15);
}

TEST_F(ElsfkLevelMapTest, TheStoreButtonAndTheBackKey) {
    ElsfkLevel* screen = open(1);
    engine::ui::Widget* store = nullptr;
    for (engine::Node* child : screen->getChildren()) {
        auto* button = dynamic_cast<engine::ui::Button*>(child);
        // The button is recognised by its position alone, (490, 922), near the upper right corner;
        // moving it on the screen means changing this line.
        if (button && button->getPosition() == Vec2(540 - 50, 960 - 38)) store = button;
    }
    ASSERT_NE(store, nullptr);
    tapAt(store);
    EXPECT_NE(childOf<Store>(screen), nullptr);
    ASSERT_NE(screen->getChildByTag(blocks::look::kMapJewelTag), nullptr);
    // Nothing has closed the store before this, so the key is released with the store still open
    // and must lead to the hall all the same.
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step(2);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

}  // namespace
