// The level map make with the pop-the-stars map's values as the fixture: 75
// levels on 5 background pairs, "max_level" as the current level, pointer
// and avatar at z-order 4, flings of (0, dy) eased at rate 2; and the values
// other maps give instead (bounds, avatar rule, opening scroll), with the
// trail and the best times that two games each draw the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "hall/LevelMapBackKey.h"
#include "tests/hall/support/HallTestSupport.h"

namespace {

using engine::Vec2;

constexpr int kTipTag = 1000;

using Tweak = std::function<void(LevelMapConfig&)>;

class StarMapScreen : public engine::Scene {
public:
    static StarMapScreen* create() { return engine::createWithInit<StarMapScreen>(); }
    // The same map with some of the values another game gives.
    static StarMapScreen* create(const Tweak& tweak) { return engine::createWithInit<StarMapScreen>(tweak); }

    bool init() override { return init(nullptr); }
    bool init(const Tweak& tweak) {
        if (!Scene::init()) return false;
        LevelMapConfig config;
        config.levelCount = 75;
        config.backgroundPairs = 5;
        config.currentLevel = engine::SettingsStore::getInstance()->getIntegerForKey("max_level", 1);
        config.pointerZ = 4;
        config.flingMultiplier = 1;
        config.flingEaseRate = 2;
        if (tweak) tweak(config);
        config.bindButton = [this](engine::ui::Button* button, int level, bool unlocked) {
            button->addClickEventListener([this, level, unlocked](engine::Ref*) {
                if (unlocked) {
                    entered.push_back(level);
                    return;
                }
                back.dialogOpened();
                addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 120)), 5, kTipTag);
            });
        };
        map = LevelMap::create(config);
        if (!map) return false;
        addChild(map);
        map->runOpeningScroll();
        map->attachTouch(this);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
            if (code == engine::EventKeyboard::KeyCode::KEY_BACK) back.onBack(this);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

    LevelMap* map = nullptr;
    LevelMapBackKey back{{kTipTag}};
    std::vector<int> entered;
};

class LevelMapTest : public ::testing::Test {
protected:
    StarMapScreen* open(int maxLevel, bool woman = false, const Tweak& tweak = nullptr) {
        if (maxLevel > 0) h.settings()->setIntegerForKey("max_level", maxLevel);
        h.settings()->setBoolForKey("player_selected", woman);
        StarMapScreen* screen = StarMapScreen::create(tweak);
        EXPECT_NE(screen, nullptr);
        h.run(screen);
        return screen;
    }
    // Long upward drags, `gestures` of them, with `between` frames after
    // each and `after` frames at the end: the lowest map y seen on any frame.
    float flingUp(LevelMap* map, int gestures, int between, int after) {
        float seenLowest = map->getPositionY();
        auto step = [&] {
            h.step();
            seenLowest = std::min(seenLowest, map->getPositionY());
        };
        for (int gesture = 0; gesture < gestures; ++gesture) {
            h.touchDown(480, 900);
            for (float y : {600.0f, 300.0f, 0.0f}) {
                h.touchMove(480, y);
                step();
            }
            h.touchUp(480, 0);
            for (int frame = 0; frame < between; ++frame) step();
        }
        for (int frame = 0; frame < after; ++frame) step();
        return seenLowest;
    }
    engine::testing::Harness h;
};

std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    const auto at = path.find("level/");
    return at == std::string::npos ? path : path.substr(at);
}

TEST_F(LevelMapTest, ButtonsAndNumbersFollowTheColumnRule) {
    StarMapScreen* screen = open(0);
    LevelMap* map = screen->map;
    struct Case {
        int level;
        float x;  // W/2 + 30 = 300, W/4 + 30 = 165
        float y;  // base height 80 + 120 (i - 1)
    };
    const Case cases[] = {{1, 300, 80},   {2, 300, 200},  {3, 165, 320},  {6, 165, 680},
                          {7, 300, 800},  {10, 300, 1160}, {11, 165, 1280}, {75, 165, 8960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::ui::Button* button = map->getLevelButton(c.level);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), Vec2(c.x, c.y - 10));
        EXPECT_FLOAT_EQ(button->getScale(), 0.75f);
        EXPECT_EQ(button->getParent(), map);
    }
    EXPECT_EQ(map->getLevelButton(76), nullptr);

    // Numbers on the buttons, and the ten backgrounds stacked screen by screen.
    std::vector<std::pair<std::string, Vec2>> numbers;
    std::vector<std::pair<std::string, Vec2>> backgrounds;
    for (engine::Node* child : map->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) numbers.push_back({label->getString(), child->getPosition()});
        const std::string picture = pictureOf(child);
        if (picture.find("level_bg") != std::string::npos) backgrounds.push_back({picture, child->getPosition()});
    }
    ASSERT_EQ(numbers.size(), 75u);
    EXPECT_EQ(numbers[0], (std::pair<std::string, Vec2>{"1", Vec2(300, 80)}));
    EXPECT_EQ(numbers[10], (std::pair<std::string, Vec2>{"11", Vec2(165, 1280)}));
    ASSERT_EQ(backgrounds.size(), 10u);
    for (std::size_t k = 0; k < backgrounds.size(); ++k) {
        EXPECT_EQ(backgrounds[k].first, k % 2 == 0 ? "level/level_bg1.jpg" : "level/level_bg2.jpg");
        EXPECT_EQ(backgrounds[k].second, Vec2(270, 480 + 960.0f * static_cast<float>(k)));
    }
}

TEST_F(LevelMapTest, PointerAndAvatarStandOnTheCurrentLevel) {
    struct Case {
        int maxLevel;  // 0: never stored
        bool woman;
        int onLevel;  // 0: none
        const char* avatar;
    };
    const Case cases[] = {{0, false, 1, "level/man.png"},
                          {6, true, 6, "level/wuman.png"},
                          {100, false, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLevel);
        LevelMap* map = open(c.maxLevel, c.woman)->map;
        engine::Node* pointer = map->getChildByTag(LevelMap::kPointerTag);
        engine::Node* avatar = map->getChildByTag(LevelMap::kAvatarTag);
        if (c.onLevel == 0) {
            EXPECT_EQ(pointer, nullptr);
            EXPECT_EQ(avatar, nullptr);
            continue;
        }
        ASSERT_NE(pointer, nullptr);
        ASSERT_NE(avatar, nullptr);
        const Vec2 button = map->getLevelButton(c.onLevel)->getPosition();
        EXPECT_EQ(pointer->getPosition(), button + Vec2(0, 10 + 70));
        EXPECT_EQ(avatar->getPosition(), button + Vec2(0, 10 + 80));
        EXPECT_EQ(pointer->getLocalZOrder(), 4);
        EXPECT_EQ(avatar->getLocalZOrder(), 4);
        EXPECT_EQ(pictureOf(pointer), "level/sprite1.png");
        EXPECT_EQ(pictureOf(avatar), c.avatar);
    }
}

TEST_F(LevelMapTest, TheOpeningScrollBringsTheCurrentLevelIntoView) {
    struct Case {
        int maxLevel;
        float mapY;  // target - button y
    };
    const Case cases[] = {
        {1, 50 - 70},      // low on the map: the button goes to 50
        {8, 50 - 910},     // still below the visible height
        {75, 480 - 8950},  // the top level: half the visible height
        {200, 480 - 8950}, // past the last level: to the last button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLevel);
        LevelMap* map = open(c.maxLevel)->map;
        h.advance(1.2f);
        EXPECT_FLOAT_EQ(map->getPositionY(), c.mapY);
    }
}

TEST_F(LevelMapTest, DragsAndFlingsStayWithinTheBackgroundsOnEveryFrame) {
    LevelMap* map = open(1)->map;
    h.advance(1.2f);
    const float lowest = -9 * 960.0f;

    // Dragging down on a fresh map: it stays at the bottom.
    h.touchDown(480, 300);
    for (float y : {450.0f, 600.0f, 900.0f}) {
        h.touchMove(480, y);
        h.step();
        EXPECT_FLOAT_EQ(map->getPositionY(), 0);
    }
    h.touchUp(480, 950);
    for (int frame = 0; frame < 150; ++frame) {
        h.step();
        ASSERT_FLOAT_EQ(map->getPositionY(), 0) << frame;
    }

    // Long upward flings: the map stops at the top and never passes it.
    EXPECT_FLOAT_EQ(flingUp(map, 6, 1, 180), lowest);
    EXPECT_FLOAT_EQ(map->getPositionY(), lowest);
}

TEST_F(LevelMapTest, TheBackKeyFirstClosesDialogsThenReturnsToTheHall) {
    StarMapScreen* screen = open(1);
    h.advance(1.2f);
    auto tapLevel = [&](int level) {
        const Vec2 at = engine::testing::Harness::centreOf(screen->map->getLevelButton(level));
        h.tap(at.x, at.y);
    };
    tapLevel(1);
    EXPECT_EQ(screen->entered, std::vector<int>{1});
    tapLevel(2);  // locked: the tip opens
    ASSERT_NE(screen->getChildByTag(kTipTag), nullptr);
    EXPECT_EQ(screen->back.state(), LevelMapBackKey::kDialogOpen);

    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    EXPECT_EQ(screen->getChildByTag(kTipTag), nullptr);
    EXPECT_EQ(screen->back.state(), LevelMapBackKey::kNothingOpen);
    EXPECT_EQ(h.runningScene(), screen);

    // A tip closed by its own button leaves the state: one back key resets it.
    tapLevel(3);
    screen->getChildByTag(kTipTag)->removeFromParent();
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step(2);
    EXPECT_EQ(h.runningScene(), screen);
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step(2);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

TEST_F(LevelMapTest, LockedButtonsAreTintedGrey) {
    LevelMap* map = open(3)->map;
    for (int level : {1, 3}) EXPECT_EQ(map->getLevelButton(level)->getColor(), engine::Color3B::WHITE) << level;
    const engine::Color3B grey = map->getConfig().lockedTint;
    EXPECT_LT(grey.r, 200);
    EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b);
    for (int level : {4, 75}) EXPECT_EQ(map->getLevelButton(level)->getColor(), grey) << level;
}

TEST_F(LevelMapTest, AMapWithGivenBoundsRefusesFlingsPastThem) {
    // Bounds in window heights (the map's own would be -9 H): the map stays
    // within -3 H - 1 and 0, and flings just started below -4 H - 2 stop.
    auto bounds = [](LevelMapConfig& c) {
        c.lowest = MapHeight{-3, -1};
        c.flingFloor = MapHeight{-4, -2};
    };
    LevelMap* map = open(1, false, bounds)->map;
    h.advance(1.2f);
    const float lowest = -3 * 960.0f - 1;
    EXPECT_FLOAT_EQ(flingUp(map, 6, 30, 0), lowest);
    EXPECT_FLOAT_EQ(map->getPositionY(), lowest);

    const LevelMapConfig& config = map->getConfig();
    struct Case {
        float y;
        bool stops;
    };
    const Case cases[] = {{-4 * 960.0f - 2.5f, true}, {-4 * 960.0f - 2, false}, {-961, false}, {-960, true}, {0, true}};
    for (const Case& c : cases) EXPECT_EQ(levelmap::flingStops(config, c.y, 960, 960), c.stops) << c.y;
    // Without bounds of its own the map keeps its backgrounds' bounds.
    LevelMapConfig plain = config;
    plain.lowest.reset();
    plain.flingFloor.reset();
    EXPECT_FLOAT_EQ(levelmap::lowestY(plain, 960), -9 * 960.0f);
    EXPECT_TRUE(levelmap::flingStops(plain, -8 * 960.0f - 1, 960, 960));
}

TEST_F(LevelMapTest, TheAvatarRuleIsAFunctionOfTheLevel) {
    // The wheel's rule: levels 1 and 2 read "Jfcz_role", the others "role";
    // true (also when never stored) is the man.
    const auto wheel = [](LevelMapConfig& c) {
        c.womanAvatar = levelmap::manWhen([](int level) { return level <= 2 ? "Jfcz_role" : "role"; }, true);
    };
    struct Case {
        const char* name;
        int level;
        int jfczRole, role;  // -1: not stored
        Tweak tweak;
        const char* avatar;
    };
    const Case cases[] = {
        {"level 1, nothing stored", 1, -1, -1, wheel, "level/man.png"},
        {"level 2 reads Jfcz_role", 2, 0, 1, wheel, "level/wuman.png"},
        {"level 3 reads role", 3, 0, 1, wheel, "level/man.png"},
        {"level 9 reads role", 9, 1, 0, wheel, "level/wuman.png"},
        {"always the man", 9, 0, 0, [](LevelMapConfig& c) { c.womanAvatar = [](int) { return false; }; },
         "level/man.png"},
        {"the make's own key", 4, -1, -1, [](LevelMapConfig& c) { c.womanAvatar = levelmap::womanWhen("role"); },
         "level/man.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = h.settings();
        const std::pair<const char*, int> keys[] = {{"Jfcz_role", c.jfczRole}, {"role", c.role}};
        for (const auto& [key, value] : keys) {
            if (value < 0) {
                store->deleteValueForKey(key);
            } else {
                store->setBoolForKey(key, value == 1);
            }
        }
        // "player_selected" (true: the woman) is read by none of these rules.
        LevelMap* map = open(c.level, true, c.tweak)->map;
        EXPECT_EQ(pictureOf(map->getChildByTag(LevelMap::kAvatarTag)), c.avatar);
    }
}

TEST_F(LevelMapTest, TheOpeningScrollTakesItsLevelTimeAndEase) {
    // Tile matching's: to the level after the progress, over 2 s, eased in
    // at rate 0.5; none when the map has no such button.
    const auto opening = [](int level) {
        return [level](LevelMapConfig& c) {
            c.openingScrollLevel = level;
            c.openingScrollSeconds = 2;
            c.openingScrollEase = LevelMapConfig::Ease::In;
            c.openingScrollEaseRate = 0.5f;
        };
    };
    LevelMap* map = open(10, false, opening(11))->map;
    const float distance = 480 - (80 + 120 * 10 - 10);  // level 11's button to half the visible height
    h.advance(1.0f);
    EXPECT_NEAR(map->getPositionY(), distance * std::sqrt(0.5f), 8);
    h.advance(1.1f);
    EXPECT_FLOAT_EQ(map->getPositionY(), distance);

    LevelMap* last = open(75, false, opening(76))->map;
    h.advance(2.1f);
    EXPECT_FLOAT_EQ(last->getPositionY(), 0);
}

// The children of the map (or of a button) made from a picture, by name.
std::vector<engine::Node*> spritesOf(engine::Node* parent, const std::string& picture) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : parent->getChildren()) {
        if (pictureOf(child) == picture) found.push_back(child);
    }
    return found;
}

TEST_F(LevelMapTest, TheTrailDecoratesThePassedLevels) {
    LevelMap* map = open(5)->map;
    EXPECT_EQ(map->addTrail("level/sprite1.png", "level/button1_1.png", 3), 3);
    const auto stars = spritesOf(map, "level/sprite1.png");
    const auto dots = spritesOf(map, "level/button1_1.png");
    ASSERT_EQ(stars.size(), 9u + 1u);  // and the pointer
    ASSERT_EQ(dots.size(), 9u);
    // Level 1's button at (300, 70), level 2's at (300, 190): a sixth is (0, 20).
    const std::vector<std::pair<Vec2, float>> level1 = {
        {Vec2(275, 40), 0.75f}, {Vec2(300, 30), 0.75f}, {Vec2(325, 40), 0.75f},
        {Vec2(300, 110), 0.5f}, {Vec2(295, 130), 0.25f}, {Vec2(300, 150), 0.75f}};
    for (std::size_t i = 0; i < level1.size(); ++i) {
        engine::Node* piece = i < 3 ? stars[i] : dots[i - 3];
        EXPECT_EQ(piece->getPosition(), level1[i].first) << i;
        EXPECT_FLOAT_EQ(piece->getScale(), level1[i].second) << i;
        EXPECT_EQ(piece->getTag(), LevelMap::kTrailTag);
    }
    // Level 2 to level 3 turns to the other column: (300, 190) to (165, 310).
    EXPECT_EQ(dots[3]->getPosition(), Vec2(300, 190) + Vec2(-135, 120) * (2.0f / 6));

    // Nothing passed on a fresh map; past the last level, every level with a next button.
    EXPECT_EQ(open(1)->map->addTrail("level/sprite1.png", "level/button1_1.png", 75), 0);
    EXPECT_EQ(open(200)->map->addTrail("level/sprite1.png", "level/button1_1.png", 300), 74);
}

TEST_F(LevelMapTest, BestTimesStandUnderThePassedLevels) {
    LevelMap* map = open(4)->map;
    map->addBestTimes([](int level) { return level == 1 ? 125 : level == 2 ? 3599 : -5; });
    struct Case {
        int level;
        std::vector<std::string> texts;  // minutes, ":", seconds; none past the passed levels
    };
    const Case cases[] = {{1, {"2", ":", "5"}}, {2, {"59", ":", "59"}}, {3, {"0", ":", "0"}}, {4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::ui::Button* button = map->getLevelButton(c.level);
        std::vector<engine::Label*> labels;
        for (engine::Node* child : button->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
        }
        ASSERT_EQ(labels.size(), c.texts.size());
        if (labels.empty()) continue;
        const engine::Size b = button->getContentSize();
        const Vec2 places[] = {Vec2(b.width / 2 - 20, b.height / 4 + 10), Vec2(b.width / 2, b.height / 4 + 13),
                               Vec2(b.width / 2 + 15, b.height / 4 + 10)};
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->getString(), c.texts[i]);
            EXPECT_EQ(labels[i]->getPosition(), places[i]);
            EXPECT_FLOAT_EQ(labels[i]->getScale(), 0.5f);
            // Every character has its glyph in the numbers picture, ':' too.
            EXPECT_EQ(labels[i]->getGlyphQuads().size(), c.texts[i].size());
        }
    }
}

}  // namespace
