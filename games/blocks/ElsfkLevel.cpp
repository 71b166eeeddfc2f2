/*
 * Shows the scrolling level map and leads from it into a task level. init() reads the highest open
 * level from the settings, builds the map with handlers on the open levels, then adds the trail
 * and the top bar. A tap runs enterGame(), which stores the chosen level and opens the task dialog
 * through tesk(); its start button replaces the scene with the play screen. The chosen level
 * travels through the settings, so it has to be stored before the play screen is built.
 */
#include "games/blocks/ElsfkLevel.h"

#include <algorithm>
#include <string>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkKeys.h"
#include "games/blocks/ElsfkLevelData.h"
#include "games/blocks/ElsfkLook.h"
#include "games/blocks/ElsfkPrompts.h"
#include "hall/HallScene.h"
#include "hall/LevelMap.h"
#include "hall/Store.h"
#include "net/UserData.h"

using engine::Vec2;
using engine::ui::Helper;
using engine::ui::Widget;
namespace look = blocks::look;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

bool manAvatar() { return settings()->getBoolForKey(blocks::keys::kRole, true); }

}  // namespace

// Returns null when either the scene or the layer can't be made, so callers must check before
// switching to it.
engine::Scene* ElsfkLevel::createScene() {
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto* layer = ElsfkLevel::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

ElsfkLevel* ElsfkLevel::create() { return engine::createWithInit<ElsfkLevel>(); }

// Gathers the map's pictures and sizes. Only the marked level is clamped here: a stored 0 marks
// level 1, while the stored value itself stays as it was.
LevelMapConfig ElsfkLevel::mapConfig(int maxLevel) {
    LevelMapConfig config;
    config.levelCount = look::kMapLevelButtons;
    config.backgroundPairs = look::kMapBackgroundPairs;
    // A level past the last button stands on the last one.
    config.currentLevel = std::max(1, std::min(maxLevel, look::kMapLevelButtons));
    config.background1 = look::kMapBackground1;
    config.background2 = look::kMapBackground2;
    config.buttonNormal = look::kMapButton;
    config.buttonPressed = look::kMapButtonPressed;
    config.numbers = look::kMapNumbers;
    config.pointer = look::kMapPointer;
    config.avatarMan = look::kMapMan;
    config.avatarWoman = look::kMapWoman;
    // Asks the setting on each call and inverts it, because the stored flag is true for the man's
    // picture.
    config.womanAvatar = [](int) { return !manAvatar(); };
    // The scroll bounds are the make's own: the map never moves past its
    // last background.
    return config;
}

bool ElsfkLevel::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    // Kept unclamped: it can exceed the number of levels, since each task success adds one,
    // replays included.
    _currentLevel = settings()->getIntegerForKey(blocks::keys::kMaxLevel, 1);
    _levelCount = kLevelCount;
    initUI();
    // initStar() and the calls below use _map without a check, so a failed map has to end init()
    // here.
    if (!_map) return false;
    initStar();
    initTopBar();
    _map->runOpeningScroll();

    _map->attachTouch(this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    engine::log("####90");
    return true;
}

// The button handler must be in the config before LevelMap::create() receives it. It compares
// against a copy of the highest open level, so a level opened later needs a new map.
void ElsfkLevel::initUI() {
    LevelMapConfig config = mapConfig(_currentLevel);
    const int maxLevel = _currentLevel;
    config.bindButton = [this, maxLevel](engine::ui::Button* button, int level, bool) {
        // A locked level gets no handler: a tap on it does nothing.
        if (level > maxLevel) return;
        button->addTouchEventListener([this, level](engine::Ref*, Widget::TouchEventType type) {
            // One tap sends several touch events; reacting to ENDED alone enters the level once.
            if (type == Widget::TouchEventType::ENDED) enterGame(level);
        });
    };
    _map = LevelMap::create(config);
    if (_map) addChild(_map);
}

void ElsfkLevel::initStar() { _map->addTrail(look::kMapTrailStar, look::kMapTrailDot, look::kMapTrailLevels); }

// Lays out the bar from the visible size, as children of this layer rather than of the map, so
// scrolling does not carry them along. On a 640 by 1136 view the logo sits at (480, 1098) and the
// jewel count at (480, 1096), over it.
void ElsfkLevel::initTopBar() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    engine::addIfMade(this, engine::Sprite::create(look::kMapLogo), Vec2(3 * W / 4, H - 38), 0.75f);
    engine::addIfMade(this, engine::Sprite::create(look::kMapJewel), Vec2(W / 2 + 35, H - 40), 0.75f);
    if (auto* store = engine::addIfMade(this, engine::ui::Button::create(look::kMapStore, look::kMapStorePressed),
                                        Vec2(W - 50, H - 38), 0.75f)) {
        store->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) backStore();
        });
    }
    // The atlas has cells of 31 by 43 starting at '0'. The amount is read once, when the bar is
    // built, and the tag allows the label to be found later.
    if (auto* jewels = engine::LabelAtlas::create(std::to_string(UserData::getInstance()->gold), look::kMapJewelDigits, 31,
                                                  43, '0')) {
        jewels->setAnchorPoint(Vec2(0.5f, 0.5f));
        engine::addIfMade(this, jewels, Vec2(3 * W / 4, H - 40), 0.35f, 0, look::kMapJewelTag);
    }
    engine::addIfMade(this, engine::Sprite::create(look::kMapTitle), Vec2(W / 4, H - 50), 0.75f);
    auto* avatar = engine::addIfMade(this, engine::ui::Button::create(manAvatar() ? look::kMapMan : look::kMapWoman),
                                     Vec2(W / 4 - 74, H - 50), 0.75f);
    // The nickname hangs on the avatar button, so without the button there is nothing to attach it
    // to.
    if (!avatar) return;
    _nickname = engine::Label::createWithSystemFont(settings()->getStringForKey(blocks::keys::kPlayName), "Courier", 26);
    if (_nickname) {
        const engine::Size size = avatar->getContentSize();
        _nickname->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The position is in the avatar's own coordinates: 95 beyond its right edge and 33 below
        // its top.
        engine::addIfMade(avatar, _nickname, Vec2(size.width + 95, size.height - 33));
    }
}

// If the hall scene can't be made, the map simply stays.
void ElsfkLevel::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (engine::Scene* hall = HallScene::create()) engine::Director::getInstance()->replaceScene(hall);
}

// A level above the table shows the all-done tip and one below 1 is ignored; neither changes the
// stored level.
void ElsfkLevel::enterGame(int level) {
    if (level > _levelCount) {
        engine::addIfMade(this, ElsfkFinishTipsLayer::create(), Vec2(0, 0), 1.0f, 0);
        return;
    }
    if (level < 1) return;
    // Stored before the dialog opens, because the start button passes no level and the play screen
    // reads this key. Closing the dialog leaves the choice stored.
    settings()->setIntegerForKey(blocks::keys::kAtPresentLevel, level);
    settings()->flush();
    tesk(level);
    engine::log("###80");
}

// Opens the task dialog for a level, replacing one already open. If the layout fails, _taskDialog
// becomes null and not a pointer to the removed dialog.
void ElsfkLevel::tesk(int level) {
    if (_taskDialog) _taskDialog->removeFromParent();
    _taskDialog = engine::GUIReader::getInstance()->widgetFromJsonFile(look::kTaskDialogLayout);
    if (!_taskDialog) return;
    addChild(_taskDialog, kTaskDialogZ);
    const blocks::LevelInfo* info = blocks::levelInfo(level);
    Helper::setString(Helper::seekWidgetByName(_taskDialog, "levels"), std::to_string(level));
    // A level without a table entry shows a target of 0.
    Helper::setString(Helper::seekWidgetByName(_taskDialog, "countDele"), std::to_string(info ? info->target : 0));
    // Type 1 levels show the rows picture, and other types show the two block pictures.
    const bool rows = blocks::levelType(level) == 1;
    if (Widget* w = Helper::seekWidgetByName(_taskDialog, "hang")) w->setVisible(rows);
    for (const char* name : {"block", "specicalBlock"}) {
        if (Widget* w = Helper::seekWidgetByName(_taskDialog, name)) w->setVisible(!rows);
    }
    if (Widget* start = Helper::seekWidgetByName(_taskDialog, "startGame")) {
        start->addClickEventListener([this](engine::Ref*) {
            // Set before scene() runs, so the play screen is built with the game type already
            // chosen.
            blocks::selectGameType = 3;
            engine::log("###70");
            engine::Scene* game = ElsfkGamesScence::scene();
            // The new scene is made before the map is taken down, so a failure leaves the player
            // on the map.
            if (!game) return;
            // This can free the layer, so nothing after it touches a member.
            removeFromParent();
            engine::Director::getInstance()->replaceScene(game);
        });
    }
    if (Widget* back = Helper::seekWidgetByName(_taskDialog, "back")) {
        back->addClickEventListener([this](engine::Ref*) {
            if (_taskDialog) _taskDialog->removeFromParent();
            // Cleared so that the next tesk() does not remove the same dialog again.
            _taskDialog = nullptr;
        });
    }
}

// The store opens as a layer above the map, which stays in place beneath it.
void ElsfkLevel::backStore() { engine::addIfMade(this, Store::create(), Vec2(0, 0), 1.0f, kStoreZ); }
