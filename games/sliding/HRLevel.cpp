/*
 * Builds the level map from two stored values, the board size and that size's unlock key, and
 * leads from it into a game. init() reads and bounds both before initUI() makes the map, then adds
 * the best times and starts the opening scroll. A tap on an open level stores its number and
 * replaces the scene with the play screen; a tap on a locked one opens the tip, which the back-key
 * helper is told about.
 */
#include "games/sliding/HRLevel.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/sliding/HRGameScene.h"
#include "games/sliding/HRKeys.h"
#include "games/sliding/HRPrompts.h"
#include "games/sliding/HRRules.h"
#include "hall/LevelMap.h"

namespace keys = sliding::keys;

HRLevel* HRLevel::create() { return engine::createWithInit<HRLevel>(); }

engine::Scene* HRLevel::createScene() { return create(); }

LevelMapConfig HRLevel::mapConfig(int unlocked) {
    LevelMapConfig config;
    config.levelCount = sliding::kLevelCount;
    config.backgroundPairs = kBackgroundPairs;
    config.currentLevel = sliding::mapCurrentLevel(unlocked);
    config.womanAvatar = [](int) { return false; };
    return config;
}

bool HRLevel::init() {
    if (!Scene::init()) return false;
    auto* store = engine::SettingsStore::getInstance();
    const int stored = store->getIntegerForKey(keys::kHrWhichGame);
    _n = sliding::clampSize(stored);
    if (_n != stored) engine::log("HRLevel: board size %d is not 3 … 10; showing the %d x %d map", stored, _n, _n);
    // A stored 0 or less counts as 1, so level 1 is open from the start. The upper end is not cut
    // here: 101 stays in _unlocked, while the current level below becomes 100.
    _unlocked = std::max(1, store->getIntegerForKey(keys::maxLevelKey(_n)));
    _currentLevel = sliding::mapCurrentLevel(_unlocked);
    initUI();
    // initUI() returns nothing and shows failure by a null map; the two calls below use the map
    // unchecked.
    if (!_map) return false;
    minUsedTime();
    _map->runOpeningScroll();
    return true;
}

void HRLevel::initUI() {
    LevelMapConfig config = mapConfig(_unlocked);
    config.bindButton = [this](engine::ui::Button* button, int level, bool unlocked) {
        if (unlocked) {
            // The listener passes its touch phase on to enterGame(), which acts on ENDED alone.
            button->addTouchEventListener([this, level](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                enterGame(sender, type, level);
            });
        } else {
            button->addClickEventListener([this](engine::Ref*) { openLockedTip(); });
        }
    };
    _map = LevelMap::create(config);
    if (!_map) return;
    addChild(_map);
    _map->attachTouch(this);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) _backKey.onBack(this);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
}

void HRLevel::minUsedTime() {
    auto* store = engine::SettingsStore::getInstance();
    const int n = _n;
    _map->addBestTimes([store, n](int level) { return store->getIntegerForKey(keys::minTimeKey(n, level)); },
                       sliding::lastPassedLevel(_unlocked));
}

void HRLevel::enterGame(engine::Ref*, engine::ui::Widget::TouchEventType type, int level) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* store = engine::SettingsStore::getInstance();
    // Stored before the scene is made, since HRGameScene::init() reads the level from this key. If
    // no scene can be made, the map stays up.
    store->setIntegerForKey(keys::kHrAtPresentLevel, level);
    store->flush();
    if (engine::Scene* game = HRGameScene::createScene()) engine::Director::getInstance()->replaceScene(game);
}

void HRLevel::openLockedTip() {
    _backKey.dialogOpened();
    if (auto* tip = HRPassLevelLayer::create()) addChild(tip, kTipZ, kTipTag);
}
