/*
 * Runs the level map of the stored variant and turns a tap on a level into a game. init settles
 * the variant and the current level, then gives the map a callback that picks each button's action
 * from the level's saved continue value. Starting and continuing both end in play, which passes
 * the choice to the game scene through settings, not arguments. The continue and locked-level
 * dialogs are children of this scene, found by their tags.
 */
#include "games/sudoku/SuduLevel.h"

#include <string>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/AddIfMade.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/sudoku/SuduGameScene.h"
#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLook.h"
#include "games/sudoku/SuduPrompts.h"
#include "hall/LevelMap.h"
#include "hall/PromptLayer.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;
namespace keys = sudoku::keys;
namespace look = sudoku::look;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

void setInt(const std::string& key, int value) {
    settings()->setIntegerForKey(key, value);
    settings()->flush();
}

}  // namespace

engine::Scene* SuduLevel::createScene() { return SuduLevel::create(); }

SuduLevel* SuduLevel::create() { return engine::createWithInit<SuduLevel>(); }

LevelMapConfig SuduLevel::mapConfig(const sudoku::Variant& v, int storedLevel) {
    LevelMapConfig config;
    config.levelCount = v.levelCount;
    config.backgroundPairs = v.backgroundPairs;
    config.currentLevel = sudoku::shownCurrentLevel(v, storedLevel);
    return config;
}

bool SuduLevel::init() {
    if (!Scene::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    const int code = settings()->getIntegerForKey(keys::kSuWhichGame);
    _variant = sudoku::findVariant(code);
    if (!_variant) {
        engine::log("SuduLevel: no sudoku variant %d; the 4x4 map instead", code);
        // From here _variant is set, which the methods below rely on without a check. Storing its
        // code makes the game scene, which reads the same key, agree with the map.
        _variant = &sudoku::variantOrFour(code);
        setInt(keys::kSuWhichGame, _variant->code);
    }
    LevelMapConfig config = mapConfig(*_variant, settings()->getIntegerForKey(keys::currentLevelKey(*_variant)));
    // Set before the map is created, because bindButton compares levels with it.
    _currentLevel = config.currentLevel;
    config.bindButton = [this](engine::ui::Button* button, int level, bool) {
        // Read when the button is bound, not when it is tapped, so the chosen action stays for the
        // life of this map. With current level 5, level 3 holding the saved-board value offers to
        // continue, level 3 holding 3 starts afresh, and level 6 is locked.
        const int saved = settings()->getIntegerForKey(keys::continueKey(*_variant, level));
        switch (sudoku::levelEntry(level, _currentLevel, saved)) {
            case sudoku::LevelEntry::Locked:
                button->addClickEventListener([this](engine::Ref*) { openLockedTip(); });
                break;
            case sudoku::LevelEntry::Continue:
                button->addTouchEventListener([this, level](engine::Ref*, TouchType type) {
                    // Touch listeners hear every phase of a touch; acting on ENDED alone keeps one
                    // tap from opening several prompts.
                    if (type == TouchType::ENDED) ContinueLayer(level);
                });
                break;
            case sudoku::LevelEntry::Fresh:
                button->addTouchEventListener([this, level](engine::Ref*, TouchType type) {
                    if (type == TouchType::ENDED) enterGame(level);
                });
                break;
        }
    };
    _map = LevelMap::create(config);
    if (!_map) return false;
    addChild(_map);
    minUsedTime();
    _map->runOpeningScroll();
    _map->attachTouch(this);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    return true;
}

void SuduLevel::minUsedTime() {
    const sudoku::Variant& v = *_variant;
    _map->addBestTimes([&v](int level) { return settings()->getIntegerForKey(keys::bestTimeKey(v, level)); });
}

void SuduLevel::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) _backKey.onBack(this);
}

void SuduLevel::play(int level, int continueValue) {
    // Both keys must be written before createScene, which reads the level from settings. If no
    // scene comes back, the map stays on screen.
    setInt(keys::kPresentLevel, level);
    setInt(keys::continueKey(*_variant, level), continueValue);
    if (engine::Scene* game = SuduGameScene::createScene()) engine::Director::getInstance()->replaceScene(game);
}

// Level 7 stores 7 as its continue value, overwriting the saved-board mark.
void SuduLevel::enterGame(int level) { play(level, level); }

void SuduLevel::continueGame(int level) { play(level, sudoku::kSavedBoard); }

void SuduLevel::openLockedTip() {
    // Each dialog opener tells _backKey first, and both dialog tags are in its list; a further
    // dialog needs the same two steps for the back key to handle it.
    _backKey.dialogOpened();
    engine::addIfMade(this, SuduPassLevelLayer::create(), Vec2(0, 0), 1, kLockedTipZ, kLockedTipTag);
}

void SuduLevel::ContinueLayer(int level) {
    _backKey.dialogOpened();
    PromptLayer::Spec spec;
    spec.holderColor = engine::Color4B(60, 80, 60, 80);
    spec.logo = look::kContinueLogo;
    spec.text = look::kContinueText;
    spec.textRise = 60;
    spec.buttonKind = PromptLayer::ButtonKind::TouchEnded;
    spec.buttons = {
        {look::kContinueClose, look::kContinueClosePressed, PanelPoint{1, 1, -50, -50},
         [this](PromptLayer*) { backClick(); }},
        {look::kNewGameButton, look::kNewGameButtonPressed, PanelPoint{0.5f, 0.5f, 100, -50},
         [this, level](PromptLayer*) { enterGame(level); }},
        {look::kContinueButton, look::kContinueButtonPressed, PanelPoint{0.5f, 0.5f, -100, -50},
         [this, level](PromptLayer*) { continueGame(level); }},
    };
    // The tag is how backClick finds the prompt again.
    engine::addIfMade(this, PromptLayer::create(spec), Vec2(0, 0), 1, 0, kContinueTag);
}

// Leaves the continue value alone, so the saved board is still offered at the next tap.
void SuduLevel::backClick() { removeChildByTag(kContinueTag); }
