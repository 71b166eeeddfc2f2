/*
 * Builds the level map screen and turns a tap on a level button into a game or a locked-level tip.
 * init() reads the highest open level from the settings, makes the map from it, puts scores on the
 * buttons, starts the opening scroll and then adds the listeners, which hand drags to the map. The
 * chosen level reaches the game through the settings, not through an argument, so it is stored
 * before the game scene is made.
 */
#include "games/stars/StarLevel.h"

#include <algorithm>
#include <string>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarLevelData.h"
#include "games/stars/StarLevelGame.h"
#include "games/stars/StarPrompts.h"
#include "hall/LevelMap.h"

using engine::Vec2;

engine::Scene* StarLevel::createScene() {
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = StarLevel::create()) scene->addChild(layer);
    return scene;
}

StarLevel* StarLevel::create() { return engine::createWithInit<StarLevel>(); }

// Limits both ends: a stored 80 gives 75, and a stored 0 gives 1.
int StarLevel::shownLevel(int maxLevel) { return std::max(1, std::min(maxLevel, stars::kStarLevelCount)); }

LevelMapConfig StarLevel::mapConfig(int maxLevel) {
    LevelMapConfig config;
    config.levelCount = stars::kStarLevelCount;
    config.backgroundPairs = 5;
    config.currentLevel = shownLevel(maxLevel);
    config.pointerZ = 4;
    config.avatarZ = 4;
    config.flingMultiplier = 1;
    config.flingEaseRate = 2;
    return config;
}

bool StarLevel::init() {
    if (!Layer::init()) return false;
    auto* director = engine::Director::getInstance();
    _visibleSize = director->getVisibleSize();
    auto* store = engine::SettingsStore::getInstance();
    _currentLevel = store->getIntegerForKey(stars::keys::kMaxLevel, 1);

    LevelMapConfig config = mapConfig(_currentLevel);
    const int maxLevel = _currentLevel;
    // Has to be set before LevelMap::create(), which receives the config. The stored level is
    // captured by value, so the lock rule keeps the number read above.
    config.bindButton = [this, maxLevel](engine::ui::Button* button, int level, bool) {
        // The lock rule on the stored value: every level up to it is open.
        if (level <= maxLevel) {
            button->addTouchEventListener([this, level](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::ENDED) enterGame(level);
            });
        } else {
            button->addClickEventListener([this](engine::Ref*) { openLockedTip(); });
        }
    };
    _map = LevelMap::create(config);
    // The code below and the touch handlers use _map without a check, so init() must stop here
    // when there is no map.
    if (!_map) return false;
    addChild(_map);
    initgrade();
    _map->runOpeningScroll();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Stops before the shown level: with 4 stored, buttons 1, 2 and 3 get a score and button 4 gets
// none.
void StarLevel::initgrade() {
    auto* store = engine::SettingsStore::getInstance();
    const int current = shownLevel(_currentLevel);
    for (int level = 1; level < current; ++level) {
        engine::ui::Button* button = _map->getLevelButton(level);
        if (!button) continue;
        const std::string text = std::to_string(store->getIntegerForKey(stars::keys::levelGradeKey(level)));
        // The atlas picture holds digits in cells of 27 by 36, starting at '0', so the text may
        // contain only digits.
        auto* score = engine::LabelAtlas::create(text, "level/00-9.png", 27, 36, '0');
        if (!score) continue;
        const engine::Size size = button->getContentSize();
        score->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The position is relative to the button: on one 100 high, the score's centre lies at 100
        // / 4 + 10 = 35.
        score->setPosition(size.width / 2, size.height / 4 + 10);
        score->setScale(0.5f);
        button->addChild(score);
    }
}

bool StarLevel::onTouchBegan(engine::Touch* touch, engine::Event*) { return _map->dragBegan(touch->getLocation()); }

void StarLevel::onTouchMoved(engine::Touch* touch, engine::Event*) { _map->dragMoved(touch->getLocation()); }

void StarLevel::onTouchEnded(engine::Touch* touch, engine::Event*) { _map->dragEnded(touch->getLocation()); }

void StarLevel::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) _backKey.onBack(this);
}

// StarLevelGame::init() reads this key while the scene is being created, so the write cannot move
// below createScene().
void StarLevel::enterGame(int level) {
    auto* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(stars::keys::kStarAtPresentLevel, level);
    store->flush();
    if (engine::Scene* game = StarLevelGame::createScene()) engine::Director::getInstance()->replaceScene(game);
}

// The key is stored and _backKey told of the dialog before the tip is added. The tip must carry
// kTipTag, the tag _backKey was constructed with.
void StarLevel::openLockedTip() {
    auto* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(stars::keys::kWenxinTips, 1);
    store->flush();
    _backKey.dialogOpened();
    if (auto* tip = StarPassLevelLayer::create()) addChild(tip, kTipZ, kTipTag);
}
