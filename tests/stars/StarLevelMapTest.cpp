// The level map on the harness: the lock rule, the scores of passed levels,
// "max_level" above 75 kept within the map, the way into a level and the
// back-key states.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarLevel.h"
#include "games/stars/StarLevelGame.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/support/ScreenSupport.h"

namespace {

using engine::Vec2;

// Settings live in the harness, so they last through all open() calls of one test and start afresh
// in the next.
class StarLevelMapTest : public ::testing::Test {
protected:
    void SetUp() override { registerStarGame(); }

    // Passing 0 leaves "max_level" untouched, which means "never stored" only on the first call in
    // a test.
    StarLevel* open(int maxLevel) {
        if (maxLevel > 0) h.settings()->setIntegerForKey("max_level", maxLevel);
        // Every level gets its own grade, 101 to 175, even the locked ones. A button without a
        // score is then due to the lock rule and not to a missing grade.
        for (int level = 1; level <= 75; ++level) {
            h.settings()->setIntegerForKey("level_" + std::to_string(level) + "_grade", 100 + level);
        }
        engine::Scene* scene = StarLevel::createScene();
        EXPECT_NE(scene, nullptr);
        h.run(scene);
        // Button taps and the check of the map's position both rely on the scroll having ended.
        h.advance(1.2f);  // the opening scroll
        return testsupport::childOf<StarLevel>(h.runningScene());
    }
    void tapButton(StarLevel* screen, int level) {
        engine::ui::Button* button = screen->getMap()->getLevelButton(level);
        ASSERT_NE(button, nullptr);
        h.tapNode(button);
        h.step(2);
    }
    // Returns the text of the first label on the button, or an empty string when it has none, so
    // "no score" can be compared like a score.
    static std::string scoreOn(engine::ui::Button* button) {
        for (engine::Node* child : button->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return "";
    }
    engine::testing::Harness h;
};

TEST_F(StarLevelMapTest, LockRuleScoresAndPointerFollowMaxLevel) {
    struct Case {
        int maxLevel;      // 0: never stored
        int pointerLevel;  // the level carrying the pointer
        float mapY;        // after the opening scroll
    };
    // The case without a stored maximum comes first, while the key is still absent. The map's
    // resting height differs with the level: 50 - 70 = -20 for level 1, and 480 - 8950 = -8470 for
    // 75. A maximum of 120 must give the same picture as 75.
    const Case cases[] = {
        {0, 1, 50 - 70},
        {6, 6, 50 - 670},
        {75, 75, 480 - 8950},
        {120, 75, 480 - 8950},  // raised by the other game past the map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLevel);
        StarLevel* screen = open(c.maxLevel);
        ASSERT_NE(screen, nullptr);
        LevelMap* map = screen->getMap();
        for (int level = 1; level <= 75; ++level) {
            // Only levels below the pointer show a score. With a maximum of 6, levels 1 to 5 show
            // 101 to 105, and level 6, open but not yet passed, shows none.
            const std::string expected = level < c.pointerLevel ? std::to_string(100 + level) : "";
            ASSERT_EQ(scoreOn(map->getLevelButton(level)), expected) << level;
        }
        engine::Node* pointer = map->getChildByTag(LevelMap::kPointerTag);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->getPositionX(), map->getLevelButton(c.pointerLevel)->getPositionX());
        EXPECT_FLOAT_EQ(map->getPositionY(), c.mapY);
        EXPECT_EQ(pointer->getLocalZOrder(), 4);
    }
}

TEST_F(StarLevelMapTest, OpenLevelStartsItAndLockedLevelOpensTheTip) {
    StarLevel* screen = open(6);
    // The maximum of 6 is itself playable, so 7 is the first locked level.
    tapButton(screen, 7);  // locked
    engine::Node* tip = screen->getChildByTag(StarLevel::kTipTag);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), 5);
    EXPECT_EQ(h.settings()->getIntegerForKey("wenxin_tips"), 1);
    // The tip opens over the map; the scene must not have changed.
    EXPECT_EQ(h.runningScene(), screen->getParent());

    // Removed directly, so that the next tap meets the map with no tip over it.
    tip->removeFromParent();
    tapButton(screen, 6);
    EXPECT_EQ(h.settings()->getIntegerForKey("star_at_present_level"), 6);
    engine::Node* game = h.runningScene()->getChildren().front();
    auto* level = dynamic_cast<StarLevelGame*>(game);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getCurrentLevel(), 6);
}

TEST_F(StarLevelMapTest, BackKeyClosesTheTipThenLeavesForTheHall) {
    StarLevel* screen = open(1);
    const auto back = [&] {
        h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
        h.step(2);
    };
    // With a maximum of 1, level 2 is already locked and its button opens the tip.
    tapButton(screen, 2);
    ASSERT_NE(screen->getChildByTag(StarLevel::kTipTag), nullptr);
    back();
    EXPECT_EQ(screen->getChildByTag(StarLevel::kTipTag), nullptr);
    EXPECT_EQ(testsupport::childOf<StarLevel>(h.runningScene()), screen);

    // A tip closed by its own button: the first back only resets the state.
    tapButton(screen, 3);
    // Removing the node bypasses the back key, so the screen still counts the tip as open. The
    // next press uses up that state and stays on the map, and only the one after it leaves for the
    // hall.
    screen->getChildByTag(StarLevel::kTipTag)->removeFromParent();
    back();
    EXPECT_EQ(testsupport::childOf<StarLevel>(h.runningScene()), screen);
    back();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

}  // namespace
