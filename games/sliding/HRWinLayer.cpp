/*
 * Shows the outcome of a solve from what the settings store holds and sends the player on to the
 * map or another play screen. init reads size, level, time and best from the store, so these must
 * be written before the layer is made. It then builds the pictures on a backdrop and panel, plays
 * one sound and may pause the music. The level to play next travels through the store as well:
 * init moves it one on, and the button actions keep that value or put the old one back.
 */
#include "games/sliding/HRWinLayer.h"

#include <cstdio>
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
#include "games/sliding/HRGameScene.h"
#include "games/sliding/HRKeys.h"
#include "games/sliding/HRLevel.h"
#include "games/sliding/HRLook.h"
#include "games/sliding/HRRules.h"
#include "shell/HostBridge.h"

using engine::Vec2;
namespace keys = sliding::keys;
namespace look = sliding::look;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

// Leaves the result for a new map or play screen (the current play screen forgotten).
void leaveFor(engine::Scene* (*make)()) {
    // The old play screen is forgotten before make runs, so the clear cannot undo anything the new
    // scene sets up. If make gives no scene, the present one stays.
    HRGameScene::clear();
    if (engine::Scene* scene = make()) engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

HRWinLayer* HRWinLayer::create() { return engine::createWithInit<HRWinLayer>(); }

bool HRWinLayer::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    // Clamped first, because the size is part of the time and best keys read below.
    _n = sliding::clampSize(settings()->getIntegerForKey(keys::kHrWhichGame));
    _level = settings()->getIntegerForKey(keys::kHrAtPresentLevel);
    xGetInsert(_level);
    _effectsOff = settings()->getIntegerForKey(keys::kYxIsSelect) != 0;
    _musicOff = settings()->getIntegerForKey(keys::kYyIsSelect) != 0;
    _ticks = 0;

    auto* backdrop = engine::addIfMade(this, engine::Sprite::create(look::kResultBackdrop),
                                       Vec2(_visibleSize.width / 2, _visibleSize.height / 2), 0.75f);
    // All the rest hangs on the backdrop and the panel, so without either of them the layer is not
    // made.
    if (!backdrop) return false;
    const engine::Size b = backdrop->getContentSize();
    engine::addIfMade(backdrop, engine::Sprite::create(look::kResultLight), Vec2(b.width / 2, b.height / 2 + 100));
    auto* panel = engine::addIfMade(backdrop, engine::Sprite::create(look::kResultPanel), Vec2(b.width / 2, b.height / 2));
    if (!panel) return false;
    const engine::Size p = panel->getContentSize();

    _seconds = settings()->getIntegerForKey(keys::levelTimeKey(_n, _level));
    _best = settings()->getIntegerForKey(keys::minTimeKey(_n, _level));
    // The stored best is only read here. A solve that equalled or set it gets the new-best logo
    // and sound, a slower one the other pair.
    const bool newBest = sliding::isNewBest(_seconds, _best);
    char sound[64];
    std::snprintf(sound, sizeof sound, look::kResultSoundPattern, newBest ? look::kNewBestSound : look::kSlowerSound);
    if (!_effectsOff) {
        engine::AudioEngine::getInstance()->playEffect(sound);
        // The music pauses only to make room for the sound. With effects off there is no sound,
        // and with music off a later resume must not start any, so _musicPaused stays false in
        // both cases.
        if (!_musicOff) {
            engine::AudioEngine::getInstance()->pauseBackgroundMusic();
            _musicPaused = true;
            schedule([this](float dt) { updataTime(dt); }, look::kResultTickSeconds, "updataTime");
        }
    }

    _logo = engine::addIfMade(panel, engine::Sprite::create(newBest ? look::kNewBestLogo : look::kSlowerLogo),
                              Vec2(p.width / 2, p.height));
    // The picture's glyphs start at '0' and have one fixed size, so the label can show whole
    // numbers only; the "s" is a separate system-font label.
    const auto timeLabel = [](int value) {
        return engine::LabelAtlas::create(std::to_string(value), look::kTileNumbers, look::kTileNumberWidth,
                                          look::kTileNumberHeight, '0');
    };
    _timeLabel = engine::addIfMade(panel, timeLabel(_seconds), Vec2(p.width / 2 + 70, p.height / 2 + 68));
    _bestLabel = engine::addIfMade(panel, timeLabel(_best), Vec2(p.width / 2 + 70, p.height / 2 - 8));
    for (const Vec2& at : {Vec2(p.width / 2 + 135, p.height / 2 + 71), Vec2(p.width / 2 + 135, p.height / 2 - 5)})
        engine::addIfMade(panel, engine::Label::createWithSystemFont("s", "", look::kResultSecondsSize), at);

    // Where next leads: the level after this one, kept until a button is hit.
    settings()->setIntegerForKey(keys::kHrAtPresentLevel, _level + 1);

    // Each row ties a button's pictures and its offset from the panel's middle to the method it
    // calls, so a further button needs only a further row.
    const struct {
        const char* normal;
        const char* pressed;
        float dx;
        void (HRWinLayer::*action)();
    } buttons[] = {
        {"over/back.png", "over/back_1.png", -120, &HRWinLayer::backToMap},
        {"over/again.png", "over/again_1.png", 0, &HRWinLayer::playAgain},
        {"over/next.png", "over/next_1.png", 120, &HRWinLayer::playNext},
    };
    for (const auto& spec : buttons) {
        auto* button = engine::ui::Button::create(spec.normal, spec.pressed);
        if (!button) continue;
        // Copied out of the table because the listener runs long after this local array is gone.
        const auto action = spec.action;
        button->addClickEventListener([this, action](engine::Ref*) { (this->*action)(); });
        engine::addIfMade(panel, button, Vec2(p.width / 2 + spec.dx, p.height / 4 - 30));
    }

    auto* blocker = engine::EventListenerTouchOneByOne::create();
    // Claiming and swallowing each touch keeps it from the board. The buttons are children of this
    // layer and lie above it, so they are offered the touch first.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
    return true;
}

void HRWinLayer::updataTime(float) {
    ++_ticks;
    // The fifth tick ends the pause, 5 x 0.8 = 4 seconds after the sound began.
    if (_ticks < look::kResultTicks) return;
    _ticks = 0;
    unschedule("updataTime");
    resumeMusic();
}

void HRWinLayer::resumeMusic() {
    // The flag makes the resume happen once: after the fifth tick has cleared it, the call from
    // onExit does nothing.
    if (!_musicPaused) return;
    _musicPaused = false;
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void HRWinLayer::onExit() {
    // Left before the fifth tick: the music this screen paused plays again.
    resumeMusic();
    Layer::onExit();
}

// Nothing is written here, so the store keeps the following level that init put there.
void HRWinLayer::backToMap() { leaveFor(&HRLevel::createScene); }

void HRWinLayer::playAgain() {
    // init has already moved the stored level on, so it must go back before the new play screen is
    // made.
    settings()->setIntegerForKey(keys::kHrAtPresentLevel, _level);
    leaveFor(&HRGameScene::createScene);
}

void HRWinLayer::playNext() {
    // After the last level there is none to play: the map instead.
    leaveFor(sliding::hasNextLevel(_level) ? &HRGameScene::createScene : &HRLevel::createScene);
}
