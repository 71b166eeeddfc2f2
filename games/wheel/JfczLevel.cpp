/*
 * Builds the wheel game's level map and leads from it to play or back to the hall. On creation the
 * stored highest level is turned into the map's settings, the map is made with tap handlers on its
 * unlocked buttons, and the trail, opening scroll and touch handling follow. A tap stores the
 * chosen level before the play scene is created, because that scene takes its level from the
 * store. Scene changes pass through one helper that ignores null, so a failed creation leaves the
 * current scene on screen.
 */
#include "games/wheel/JfczLevel.h"

#include <algorithm>
#include <string>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/wheel/HelloWorld.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczRules.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"

namespace keys = wheel::keys;
namespace look = wheel::look;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

void replaceWith(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

engine::Scene* JfczLevel::createScene() {
    auto* scene = engine::Scene::create();
    auto* map = JfczLevel::create();
    // A map whose init failed arrives here as null, and the caller then gets null instead of an
    // empty scene.
    if (!scene || !map) return nullptr;
    scene->addChild(map);
    return scene;
}

JfczLevel* JfczLevel::create() { return engine::createWithInit<JfczLevel>(); }

LevelMapConfig JfczLevel::mapConfig(int storedMaxLevel) {
    LevelMapConfig config;
    config.levelCount = wheel::kLevelCount;
    config.backgroundPairs = look::kMapBackgroundPairs;
    // The cap is applied first, then the floor: with 300 levels, 305 becomes 300, and -4 passes
    // the cap unchanged and is raised to 1.
    config.currentLevel = std::max(1, std::min(storedMaxLevel, wheel::kLevelCount));
    // The man's picture while the level's key is true (or not stored).
    config.womanAvatar =
        levelmap::manWhen([](int level) { return std::string(level <= 2 ? keys::kJfczRole : keys::kRole); }, true);
    config.lowest = MapHeight{-38, -1};
    config.flingFloor = MapHeight{-45, -2};
    config.flingMultiplier = 1;
    config.flingEaseRate = 2;
    config.flingSeconds = 2;
    return config;
}

bool JfczLevel::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    const int stored = settings()->getIntegerForKey(keys::kMaxLevel, 1);
    if (stored < 1 || stored > wheel::kLevelCount)
        engine::log("JfczLevel: stored highest level %d; the map shows it as %d", stored,
                    std::max(1, std::min(stored, wheel::kLevelCount)));
    initUI();
    // initUI leaves _map null when the map cannot be made. Stopping here protects the calls below,
    // which use _map unchecked.
    if (!_map) return false;
    initStar();
    _map->runOpeningScroll();
    _map->attachTouch(this);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    return true;
}

void JfczLevel::initUI() {
    LevelMapConfig config = mapConfig(settings()->getIntegerForKey(keys::kMaxLevel, 1));
    // Taken from the config, not the store, so it is already within the valid range.
    _maxLevel = config.currentLevel;
    config.bindButton = [this](engine::ui::Button* button, int level, bool unlocked) {
        // A locked level does nothing when tapped.
        if (!unlocked) return;
        // The level is captured by value because the handler runs long after this callback has
        // returned.
        button->addTouchEventListener(
            [this, level](engine::Ref* sender, TouchType type) { enterGame(sender, type, level); });
    };
    _map = LevelMap::create(config);
    if (_map) addChild(_map);
}

void JfczLevel::initStar() { _map->addTrail(look::kTrailStar, look::kTrailDot, wheel::kLevelCount - 1); }

void JfczLevel::enterGame(engine::Ref*, TouchType type, int level) {
    // One tap reports several touch phases; acting on the last alone starts a single play scene.
    if (type != TouchType::ENDED) return;
    settings()->setIntegerForKey(keys::kPresentLevel, level <= 0 ? 1 : level);
    settings()->flush();
    engine::Scene* play = HelloWorld::createScene();
    // The tapped level is already stored by now and stays stored even though the map remains on
    // screen.
    if (!play) {
        engine::log("JfczLevel: level %d cannot be played", level);
        return;
    }
    replaceWith(play);
}

void JfczLevel::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) replaceWith(HallScene::createScene());
}
