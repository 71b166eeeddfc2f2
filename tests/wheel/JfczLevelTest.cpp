// The level map on the harness: positions, the lock rule, the trail, the
// opening scroll, the avatar keys, a highest level past the map, the drag
// bounds and the back key.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "tests/wheel/JfczScreenSupport.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;
using namespace wheel_test;
namespace keys = wheel::keys;

// Builds the map over a chosen stored level and returns it at rest. A maxLevel of 0 stores
// nothing, which gives the fresh map; a negative value is stored as it is. Settings a test needs
// must be written before this call, because the map is already built when it returns. The result
// can be null, so callers assert it first.
JfczLevel* openMap(Harness& h, int maxLevel = 0) {
    registerJfczGame();
    if (maxLevel != 0) setInt(h, keys::kMaxLevel, maxLevel);
    h.run(JfczLevel::createScene());
    h.advance(1.1f);  // the opening scroll
    return findMap(h);
}

// Counts direct children only; each comparison adds 1 or 0.
int trailSprites(LevelMap* map) {
    int n = 0;
    for (engine::Node* child : map->getChildren()) n += child->getTag() == LevelMap::kTrailTag;
    return n;
}

// The picture of a sprite, from "level/" on.
std::string pictureOf(engine::Node* node) {
    // Nodes that are not sprites, or have no texture, give an empty string, so callers can pass
    // any child, or null, without checking it first.
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    const auto at = path.find("level/");
    return at == std::string::npos ? path : path.substr(at);
}

TEST(JfczLevelMap, ButtonsStandInRunsOfFourAlternatingColumns) {
    Harness h;
    JfczLevel* screen = openMap(h);
    ASSERT_NE(screen, nullptr);
    LevelMap* map = screen->getMap();
    struct Case {
        int level;
        float x;
    };
    // The cases sit on the edges of the runs: levels 1 and 2 stand at 300, 3 to 6 at 165, 7 to 10
    // at 300, 11 to 14 at 165, and 15 starts the next run at 300. The first run is thus only two
    // long.
    for (Case c : {Case{1, 300},
                   {2, 300},
                   {3, 165},
                   {6, 165},
                   {7, 300},
                   {10, 300},
                   {11, 165},
                   {14, 165},
                   {15, 300},
                   {299, 165},
                   {300, 165}}) {
        engine::ui::Button* button = map->getLevelButton(c.level);
        ASSERT_NE(button, nullptr) << c.level;
        // Buttons rise by 120 a level from 70: level 2 is at 190 and level 300 at 80 + 120 * 299 -
        // 10 = 35950.
        EXPECT_EQ(button->getPosition(), Vec2(c.x, 80 + 120 * (c.level - 1) - 10)) << c.level;
        EXPECT_EQ(button->getTag(), c.level);
    }
    // A level past the last gives null, not the nearest button.
    EXPECT_EQ(map->getLevelButton(301), nullptr);
    // 60 backgrounds, 300 buttons with their numbers.
    int backgrounds = 0, numbers = 0;
    for (engine::Node* child : map->getChildren()) {
        const std::string picture = pictureOf(child);
        backgrounds += picture == "level/level_bg1.jpg" || picture == "level/level_bg2.jpg";
        numbers += dynamic_cast<engine::Label*>(child) != nullptr;
    }
    EXPECT_EQ(backgrounds, 60);
    EXPECT_EQ(numbers, 300);
}

TEST(JfczLevelMap, AFreshMapOpensLevelOneOnlyAtItsBottom) {
    Harness h;
    JfczLevel* screen = openMap(h);
    ASSERT_NE(screen, nullptr);
    LevelMap* map = screen->getMap();
    EXPECT_EQ(screen->getMaxLevel(), 1);
    // The pointer stands 80 above the button's 70, and the avatar 90 above it.
    EXPECT_EQ(map->getChildByTag(LevelMap::kPointerTag)->getPosition(), Vec2(300, 150));
    EXPECT_EQ(map->getChildByTag(LevelMap::kAvatarTag)->getPosition(), Vec2(300, 160));
    EXPECT_EQ(pictureOf(map->getChildByTag(LevelMap::kAvatarTag)), "level/man.png");
    EXPECT_EQ(trailSprites(map), 0);
    // The map is shifted by -20, which brings button 1 from its own height of 70 to 50.
    EXPECT_FLOAT_EQ(map->getPositionY(), 50 - 70);
    // A locked level does nothing.
    tapNode(h, map->getLevelButton(2));
    h.step();
    EXPECT_EQ(findMap(h), screen);
    // Staying on the map is not enough: a tap on a locked level must not write the present level
    // either. This has to be checked before the tap on level 1, which stores it.
    EXPECT_FALSE(h.settings()->isKnownKey(keys::kPresentLevel));
    tapNode(h, map->getLevelButton(1));
    h.step();
    HelloWorld* play = findPlay(h);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLevel(), 1);
    EXPECT_EQ(getInt(h, keys::kPresentLevel), 1);
}

TEST(JfczLevelMap, TheHighestOpenLevelCarriesPointerTrailAndScroll) {
    struct Case {
        int stored;
        int shown;
        int trail;  // levels decorated
        float mapY;
    };
    // Low levels rest at height 50 and high ones at 480. Level 4 has its button at 430, so the map
    // goes to -380; level 100 has 11950, giving -11470. Stored 350 is shown as 300 and -2 as 1,
    // and the trail covers the levels below the shown one.
    const Case cases[] = {
        {4, 4, 3, 50 - 430},          {100, 100, 99, 480 - 11950},
        {300, 300, 299, 480 - 35950}, {350, 300, 299, 480 - 35950},  // past the map: on button 300
        {-2, 1, 0, 50 - 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Harness h;
        JfczLevel* screen = openMap(h, c.stored);
        ASSERT_NE(screen, nullptr);
        LevelMap* map = screen->getMap();
        EXPECT_EQ(screen->getMaxLevel(), c.shown);
        const Vec2 button = map->getLevelButton(c.shown)->getPosition();
        EXPECT_EQ(map->getChildByTag(LevelMap::kPointerTag)->getPosition(), button + Vec2(0, 80));
        // Each passed level adds six sprites, so level 4 has 18.
        EXPECT_EQ(trailSprites(map), 6 * c.trail);
        EXPECT_FLOAT_EQ(map->getPositionY(), c.mapY);
        EXPECT_EQ(map->getLevelButton(c.shown)->getColor(), engine::Color3B::WHITE);
        // Level 300 has no next button; asking for 301 gives null.
        if (c.shown < 300) {
            EXPECT_NE(map->getLevelButton(c.shown + 1)->getColor(), engine::Color3B::WHITE);
        }
        // The log line must appear exactly when the stored level was corrected, here for 350 and
        // -2.
        EXPECT_EQ(h.logContains("JfczLevel: stored highest level"), c.stored != c.shown);
    }
}

TEST(JfczLevelMap, TheTrailOfAPassedLevel) {
    Harness h;
    JfczLevel* screen = openMap(h, 2);
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<std::string, Vec2>> pieces;
    for (engine::Node* child : screen->getMap()->getChildren())
        if (child->getTag() == LevelMap::kTrailTag) pieces.emplace_back(pictureOf(child), child->getPosition());
    // Button 1 at (300, 70), button 2 at (300, 190): a sixth of the way is 20 up.
    const std::vector<std::pair<std::string, Vec2>> expected = {
        {"level/un_star.png", Vec2(275, 40)}, {"level/un_star.png", Vec2(300, 30)},
        {"level/un_star.png", Vec2(325, 40)}, {"level/star.png", Vec2(300, 110)},
        {"level/star.png", Vec2(295, 130)},   {"level/star.png", Vec2(300, 150)},
    };
    // The comparison covers order as well as place: three un_star pieces below button 1, then
    // three star pieces at two, three and four sixths of the way, the middle one 5 to the left.
    EXPECT_EQ(pieces, expected);
}

TEST(JfczLevelMap, TheAvatarKeyIsJfczRoleOnLevelsOneAndTwoElseRole) {
    struct Case {
        int level;
        int jfczRole;  // −1: not stored
        int role;
        const char* picture;
    };
    // Where both keys are stored they disagree, so reading the wrong one shows the wrong picture.
    // On levels 1 and 2 a false kJfczRole gives wuman, while from 3 on a true kRole does. With the
    // key in charge not stored, the picture is man.
    for (Case c : {Case{1, -1, -1, "level/man.png"},
                   {2, 0, 1, "level/wuman.png"},
                   {1, 1, 0, "level/man.png"},
                   {3, 0, -1, "level/man.png"},
                   {3, 1, 0, "level/wuman.png"},
                   {40, -1, 1, "level/man.png"}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.picture);
        Harness h;
        // A negative entry leaves the key unwritten, which is different from storing false.
        if (c.jfczRole >= 0) h.settings()->setBoolForKey(keys::kJfczRole, c.jfczRole == 1);
        if (c.role >= 0) h.settings()->setBoolForKey(keys::kRole, c.role == 1);
        JfczLevel* screen = openMap(h, c.level);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(pictureOf(screen->getMap()->getChildByTag(LevelMap::kAvatarTag)), c.picture);
    }
}

TEST(JfczLevelMap, DragsStayWithinTheMapsBounds) {
    Harness h;
    JfczLevel* screen = openMap(h, 300);
    ASSERT_NE(screen, nullptr);
    LevelMap* map = screen->getMap();
    // The bound is -36481. The map opens at -35470, so it has 1011 to go, more than the 800 the
    // finger covers in one gesture.
    const float lowest = -38 * 960 - 1;
    // The finger goes down: the map goes on up, past the last button.
    for (int gesture = 0; gesture < 3; ++gesture) {
        h.touchDown(480, 900);
        for (float y = 900; y >= 100; y -= 50) {
            h.touchMove(480, y);
            h.step();
        }
        h.touchUp(480, 100);
        h.advance(0.5f);
        // Checked after every gesture, so coming to rest past the bound fails even if a later
        // gesture would bring the map back.
        EXPECT_GE(map->getPositionY(), lowest);
    }
    EXPECT_FLOAT_EQ(map->getPositionY(), lowest);
    // Up at the bottom it stays at 0.
    Harness other;
    // A fresh map opens at -20, so the 300 the finger moves up is far more than the 20 left before
    // 0.
    JfczLevel* fresh = openMap(other);
    ASSERT_NE(fresh, nullptr);
    other.touchDown(480, 100);
    other.touchMove(480, 400);
    other.step();
    other.touchUp(480, 400);
    other.advance(2.5f);
    EXPECT_FLOAT_EQ(fresh->getMap()->getPositionY(), 0);
}

TEST(JfczLevelMap, EnterGameStoresLevelOneForNoLevel) {
    Harness h;
    JfczLevel* screen = openMap(h, 3);
    ASSERT_NE(screen, nullptr);
    // Level 3 is open here, so staying on the map is due to the event type alone: only ENDED
    // enters the game. Both calls pass a null sender, which enterGame has to accept.
    screen->enterGame(nullptr, engine::ui::Widget::TouchEventType::BEGAN, 3);
    h.step();
    EXPECT_EQ(findMap(h), screen);
    screen->enterGame(nullptr, engine::ui::Widget::TouchEventType::ENDED, 0);
    h.step();
    EXPECT_EQ(getInt(h, keys::kPresentLevel), 1);
    ASSERT_NE(findPlay(h), nullptr);
    EXPECT_EQ(findPlay(h)->getLevel(), 1);
}

TEST(JfczLevelMap, TheBackKeyReturnsToTheHall) {
    Harness h;
    JfczLevel* screen = openMap(h, 3);
    ASSERT_NE(screen, nullptr);
    // The map was run directly, with no hall before it, so the key has to bring up the hall
    // itself.
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

}  // namespace
