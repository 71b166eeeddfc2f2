/*
 * Shows the result of a won sudoku level and stores what the win changes. init reads the level
 * that was played, moves the stored level on by one, builds the panel, then records the unlocked
 * level and drops the saved-board mark. The times must already be in the store, since game_time
 * only reads them. The greeting's sound may pause the music, and _musicPaused together with the
 * kMusicKey timer tells whether a tick or onExit has to start it again. again and next normally
 * end by replacing the running scene.
 */
#include "games/sudoku/SuduGameOver.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/sudoku/SuduGameScene.h"
#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLook.h"
#include "games/sudoku/SuduPrompts.h"
#include "hall/HallScene.h"
#include "shell/HostBridge.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;
namespace keys = sudoku::keys;
namespace look = sudoku::look;

namespace {

constexpr const char* kMusicKey = "updataMusciTime";

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

// A scene that could not be made leaves the running one in place.
void replaceWith(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

void setInt(const std::string& key, int value) {
    settings()->setIntegerForKey(key, value);
    settings()->flush();
}

}  // namespace

SuduGameOver* SuduGameOver::create() { return engine::createWithInit<SuduGameOver>(); }

bool SuduGameOver::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    const Vec2 centre(_visibleSize.width / 2, _visibleSize.height / 2);
    // Read before the stored level is moved on below; the keys and times of this screen all belong
    // to this value.
    _level = settings()->getIntegerForKey(keys::kPresentLevel);
    xGetInsert(_level);

    // Shade and panel hang on one tagged holder, so next() can take both away with a single
    // removal.
    auto* holder = engine::addIfMade(this, engine::Layer::create(), Vec2(0, 0), 1, 0, kHolderTag);
    engine::addIfMade(holder, engine::Sprite::create(look::kResultShade), centre, 0.75f);
    _panel = engine::addIfMade(holder, engine::Sprite::create(look::kResultPanel), centre, 0.75f);
    if (_panel) _panelSize = _panel->getContentSize();
    _countdown = sudoku::MusicCountdown();

    _variant = &sudoku::variantOrFour(settings()->getIntegerForKey(keys::kSuWhichGame));
    // The next level becomes the stored one before any button is pressed; again() puts the old one
    // back, so 7 becomes 8 here and 7 again there.
    setInt(keys::kPresentLevel, _level + 1);

    const float pw = _panelSize.width;
    struct Way {
        const char* normal;
        const char* pressed;
        float dx;
        void (SuduGameOver::*action)();
    };
    const Way ways[] = {{look::kResultBack, look::kResultBackPressed, -150, &SuduGameOver::back},
                        {look::kResultAgain, look::kResultAgainPressed, 0, &SuduGameOver::again},
                        {look::kResultNext, look::kResultNextPressed, 150, &SuduGameOver::next}};
    for (const Way& way : ways) {
        auto* button = engine::ui::Button::create(way.normal, way.pressed);
        if (!button) continue;
        // Copied out of the loop's table, because the listener runs after ways has gone.
        const auto action = way.action;
        button->addTouchEventListener([this, action](engine::Ref*, TouchType type) {
            if (type == TouchType::ENDED) (this->*action)();
        });
        engine::addIfMade(_panel, button, Vec2(pw / 2 + way.dx, 50));
    }
    game_time();

    // Unlock the next level; at the cap nothing changes.
    const char* currentKey = keys::currentLevelKey(*_variant);
    const int current = settings()->getIntegerForKey(currentKey);
    const int unlocked = sudoku::unlockedAfterWin(*_variant, _level, current);
    if (unlocked != current) setInt(currentKey, unlocked);
    // No saved board any more: the level starts afresh next time.
    setInt(keys::continueKey(*_variant, _level), _level);

    auto* blocker = engine::EventListenerTouchOneByOne::create();
    // Together with the true from onTouchBegan, this keeps touches from the play screen
    // underneath.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
    return true;
}

void SuduGameOver::game_time() {
    const int used = settings()->getIntegerForKey(keys::timeKey(*_variant, _level));
    const int best = settings()->getIntegerForKey(keys::bestTimeKey(*_variant, _level));
    // The play screen has already merged this run into the best time, so a new record arrives here
    // as used equal to best, just as a tie does.
    const sudoku::ResultGreeting greeting = sudoku::resultGreeting(used, best);
    const float pw = _panelSize.width, ph = _panelSize.height;
    engine::addIfMade(_panel, engine::Sprite::create(look::kResultTimeTips), Vec2(pw / 2 - 20, ph / 2 - 20));
    engine::addIfMade(_panel, engine::Sprite::create(greeting.logo), Vec2(pw / 2, ph));

    if (settings()->getIntegerForKey(keys::kYxIsSelect) != 1) {
        auto* audio = engine::AudioEngine::getInstance();
        audio->pauseBackgroundMusic();
        _musicPaused = true;
        audio->playEffect(greeting.sound, false, 1.0f, 0.0f, 1.0f);
        // The timer starts only when music is switched on. With it off, _musicPaused stays true
        // but no timer exists, and onExit tells the two cases apart by that.
        if (settings()->getIntegerForKey(keys::kYyIsSelect) == 0)
            schedule([this](float dt) { updataMusciTime(dt); }, 0.5f, kMusicKey);
    }
    addTime(used, ph / 2 + 20);
    addTime(best, ph / 2 - 70);
}

void SuduGameOver::addTime(int seconds, float y) {
    if (!_panel) return;
    const sudoku::TimeParts t = sudoku::splitTime(seconds);
    const float pw = _panelSize.width;
    engine::addIfMade(_panel, look::timeDigits(t.minutes), Vec2(pw / 2 + 20, y), 0.5f);
    engine::addIfMade(_panel, look::timeColon(), Vec2(pw / 2 + 50, y));
    engine::addIfMade(_panel, look::timeDigits(t.seconds), Vec2(pw / 2 + 80, y), 0.5f);
}

void SuduGameOver::updataMusciTime(float) {
    if (!_countdown.tick()) return;
    resumeMusic();
    unschedule(kMusicKey);
}

void SuduGameOver::resumeMusic() {
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    _musicPaused = false;
}

void SuduGameOver::onExit() {
    // Left before the resume tick: the music this screen paused plays again
    // (unless the player turned the music off, which this screen never resumes).
    if (_musicPaused && isScheduled(kMusicKey)) resumeMusic();
    Layer::onExit();
}

bool SuduGameOver::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void SuduGameOver::back() { replaceWith(HallScene::createScene()); }

void SuduGameOver::again() {
    // Stored before the new play scene is made, because that scene reads its level while it is
    // created. After removeFromParent only static and free functions are called, so nothing here
    // uses this object any more.
    setInt(keys::kPresentLevel, _level);
    removeFromParent();
    replaceWith(SuduGameScene::createScene());
}

void SuduGameOver::next() {
    if (sudoku::isLastLevel(*_variant, _level)) {
        // The holder takes the panel and its buttons along; the tip goes on the layer itself,
        // which still blocks touches.
        removeChildByTag(kHolderTag);
        engine::addIfMade(this, SuduFinishTipsLayer::create(), Vec2(0, 0), 1, kTipZ);
        return;
    }
    setInt(keys::kPresentLevel, _level + 1);
    const char* currentKey = keys::currentLevelKey(*_variant);
    // Replaying an old level must not lock later ones: at level 3 with 9 unlocked, max(9, 4)
    // stores 9.
    setInt(currentKey, std::max(settings()->getIntegerForKey(currentKey), _level + 1));
    removeFromParent();
    replaceWith(SuduGameScene::createScene());
}
