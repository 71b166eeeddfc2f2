// The level map make with the pop-the-stars map's values as the fixture: 75
// levels on 5 background pairs, "max_level" as the current level, pointer
// and avatar at z-order 4, flings of (0, dy) eased at rate 2.
#include <gtest/gtest.h>

#include <algorithm>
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

class StarMapScreen : public engine::Scene {
public:
    static StarMapScreen* create() { return engine::createWithInit<StarMapScreen>(); }

    bool init() override {
        if (!Scene::init()) return false;
        LevelMapConfig config;
        config.levelCount = 75;
        config.backgroundPairs = 5;
        config.currentLevel = engine::SettingsStore::getInstance()->getIntegerForKey("max_level", 1);
        config.pointerZ = 4;
        config.flingMultiplier = 1;
        config.flingEaseRate = 2;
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
    StarMapScreen* open(int maxLevel, bool woman = false) {
        if (maxLevel > 0) h.settings()->setIntegerForKey("max_level", maxLevel);
        h.settings()->setBoolForKey("player_selected", woman);
        StarMapScreen* screen = StarMapScreen::create();
        EXPECT_NE(screen, nullptr);
        h.run(screen);
        return screen;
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
    float seenLowest = 0;
    for (int gesture = 0; gesture < 6; ++gesture) {
        h.touchDown(480, 900);
        for (float y : {600.0f, 300.0f, 0.0f}) {
            h.touchMove(480, y);
            h.step();
            seenLowest = std::min(seenLowest, map->getPositionY());
        }
        h.touchUp(480, 0);
        h.step();
        seenLowest = std::min(seenLowest, map->getPositionY());
    }
    for (int frame = 0; frame < 180; ++frame) {
        h.step();
        seenLowest = std::min(seenLowest, map->getPositionY());
    }
    EXPECT_FLOAT_EQ(seenLowest, lowest);
    EXPECT_FLOAT_EQ(map->getPositionY(), lowest);
}

TEST_F(LevelMapTest, TheBackKeyFirstClosesDialogsThenReturnsToTheHall) {
    StarMapScreen* screen = open(1);
    h.advance(1.2f);
    auto tapLevel = [&](int level) {
        const Vec2 at = halltest::centreOf(screen->map->getLevelButton(level));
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

}  // namespace
