/*
 * Builds the level map of one mode and connects its buttons to the play layer. createScene()
 * stores the mode in ttt, which init(), addStars() and enterGame() read again, so it must be set
 * before a map is created. init() turns the stored progress into a map configuration, binds each
 * button as open or locked, then adds the stars and starts the opening scroll once the map exists.
 */
#include "games/matching/Level.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/matching/GameData.h"
#include "games/matching/GameLayer.h"
#include "games/matching/MatchingGame.h"
#include "games/matching/MatchingPrompts.h"
#include "games/matching/TileKeys.h"
#include "games/matching/TileLook.h"
#include "games/matching/TileRules.h"
#include "hall/LevelMap.h"

using engine::Vec2;

namespace matching {

engine::Scene* Level::createScene(int mode) {
    ttt = mode;
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    // If the map can't be made, the caller still gets a scene, but an empty one.
    if (auto* map = Level::create()) scene->addChild(map);
    return scene;
}

Level* Level::create() { return engine::createWithInit<Level>(); }

// Keeps a stored value usable as a level number: 0 becomes 1, and anything above kLevelCount
// becomes kLevelCount.
int Level::shownLevel(int progress) { return std::max(1, std::min(progress, kLevelCount)); }

LevelMapConfig Level::mapConfig(int progress) {
    LevelMapConfig config;
    config.levelCount = kLevelCount;
    config.backgroundPairs = 30;
    config.currentLevel = shownLevel(progress);
    config.womanAvatar = [](int) { return false; };  // always "level/man.png"
    config.flingMultiplier = 1;
    config.flingEaseRate = 2;
    config.lowest = MapHeight{-49, 0};
    config.flingFloor = MapHeight{-48, 0};
    // To the level after the progress; none past the last level.
    config.openingScrollLevel = shownLevel(progress) + 1;
    config.openingScrollSeconds = 2;
    config.openingScrollEase = LevelMapConfig::Ease::In;
    config.openingScrollEaseRate = 0.5f;
    return config;
}

bool Level::init() {
    if (!Layer::init()) return false;
    GameData::getInstance();
    auto* store = engine::SettingsStore::getInstance();
    const int stored = store->getIntegerForKey(keys::progressKey(ttt), 1);
    _progress = shownLevel(stored);
    LevelMapConfig config = mapConfig(stored);
    const int open = _progress;
    // The binding is part of the configuration, so it must be set before LevelMap::create(). The
    // open limit is captured by value and stays as it was when this map was built.
    config.bindButton = [this, open](engine::ui::Button* button, int level, bool) {
        if (level <= open) {
            button->addTouchEventListener([this, level](engine::Ref*, engine::ui::Widget::TouchEventType t) {
                if (t == engine::ui::Widget::TouchEventType::ENDED) enterGame(level);
            });
        } else {
            button->addClickEventListener([this](engine::Ref*) { openLockedTip(); });
        }
    };
    _map = LevelMap::create(config);
    if (!_map) return false;
    addChild(_map);
    addStars();
    engine::log("|||||||||||||______________________||||||||||||||||,%d", stored);
    _map->runOpeningScroll();
    _map->attachTouch(this);
    return true;
}

void Level::addStars() {
    auto* store = engine::SettingsStore::getInstance();
    // Stars become children of the map's own buttons, and levels without a button are skipped. A
    // level with 2 stored stars gets lit pictures at x = 30 and 60 and a grey one at 90.
    for (int level = 1; level <= kLevelCount; ++level) {
        engine::ui::Button* button = _map->getLevelButton(level);
        if (!button) continue;
        const int stars = store->getIntegerForKey(keys::passStarKey(ttt, level).c_str());
        const float y = button->getContentSize().height / 2 - 30;
        for (int k = 1; k <= 3; ++k)
            engine::addIfMade(button, engine::Sprite::create(k <= stars ? look::kStarLight : look::kStarGray),
                              Vec2(30.f * k, y), 0.75f, 0, kStarTag + k);
    }
}

void Level::enterGame(int level) {
    // The level is set before the play layer is created, because create() receives only the mode.
    // The layer then joins the scene as a sibling of the map, at z-order 1 above it.
    GameData::getInstance()->setCurLevel(level);
    engine::Node* scene = getParent();
    if (!scene) return;
    if (auto* game = GameLayer::create(ttt)) scene->addChild(game, 1, GameLayer::kName);
}

void Level::openLockedTip() {
    if (auto* tip = PassLevelLayer::create()) addChild(tip, kTipZ, kTipName);
}

}  // namespace matching
