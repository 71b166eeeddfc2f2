/*
 * Builds the pause panel and carries out its choices. The picture number read once in init() picks
 * the background, then decides whether continuing drops the classic save and which scene leaving
 * opens. The buttons are children of the background sprite, so they are placed in its coordinates
 * and scale with it. The music choice is written to the settings as it is made.
 */
#include "games/stars/StarPauseGame.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarLevel.h"
#include "hall/HallScene.h"
#include "shell/HostBridge.h"

using engine::Vec2;

StarPauseGame* StarPauseGame::create() { return engine::createWithInit<StarPauseGame>(); }

bool StarPauseGame::init() {
    if (!Layer::init()) return false;
    xGetInsert(6);
    engine::Size vs = engine::Director::getInstance()->getVisibleSize();
    auto* store = engine::SettingsStore::getInstance();
    _whichPicture = store->getIntegerForKey(stars::keys::kWhichPicture);

    _bg = engine::Sprite::create(_whichPicture == 2 ? "pausegame/p_bg2.jpg" : "pausegame/p_bg1.jpg");
    // The buttons hang from this sprite and take their places from its width, so nothing more is
    // built without it.
    if (!_bg) return false;
    _bg->setPosition(Vec2(vs.width / 2, vs.height / 2));
    _bg->setScale(0.75f);
    addChild(_bg);
    // This is the width before scaling. The children shrink with the sprite, so an offset of 250
    // here covers 187.5 on the layer.
    const float pw = _bg->getContentSize().width;

    auto* cont = engine::MenuItemImage::create("pausegame/continue.png", "pausegame/continue1.png",
                                               [this](engine::Ref*) { continueGame(); });
    if (!cont) return false;
    auto* contMenu = engine::Menu::create(cont, nullptr);
    contMenu->setPosition(Vec2(pw / 2, 150));
    _bg->addChild(contMenu);

    auto* exit = engine::ui::Button::create("pausegame/exit.png", "pausegame/exit1.png");
    if (!exit) return false;
    exit->setName("exit");
    exit->setPosition(Vec2(pw / 2 - 250, 150));
    exit->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // Acts on the end of the touch only; the listener is called for the other phases too, and
        // they must not leave the game.
        if (type == engine::ui::Widget::TouchEventType::ENDED) exitGame();
    });
    _bg->addChild(exit);

    auto* on = engine::MenuItemImage::create("pausegame/musicon.png", "pausegame/musicon1.png");
    auto* off = engine::MenuItemImage::create("pausegame/musicoff.png", "pausegame/musicoff1.png");
    if (!on || !off) return false;
    // The order of the items fixes their index: 0 is the on picture and 1 the off picture.
    // musicToggled() relies on it.
    _music = engine::MenuItemToggle::createWithCallback([this](engine::Ref*) { musicToggled(); }, on, off, nullptr);
    _music->setPosition(Vec2(pw / 2 + 250, 150));
    auto* musicMenu = engine::Menu::create(_music, nullptr);
    // With the menu at the origin, the toggle's own position is directly in the background's
    // coordinates.
    musicMenu->setPosition(Vec2(0, 0));
    _bg->addChild(musicMenu);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Claiming the touch is what lets the listener swallow it; with false it would pass on to
// listeners behind the panel.
bool StarPauseGame::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void StarPauseGame::onTouchEnded(engine::Touch*, engine::Event*) {}

void StarPauseGame::continueGame() {
    auto* store = engine::SettingsStore::getInstance();
    // The level mode leaves a saved classic game alone.
    if (_whichPicture != 2) store->setBoolForKey(stars::keys::kIsArchive, false);
    // Written out before the panel goes, so the dropped save does not come back if the program
    // stops soon after.
    store->flush();
    // Stays the last step: removal can release this layer, so no member may be used after it.
    removeFromParentAndCleanup(true);
}

void StarPauseGame::exitGame() {
    // Reset before the modes part, so both ways out leave level 1 and score 0 in the shared
    // values.
    stars::level = 1;
    stars::grade = 0;
    auto* director = engine::Director::getInstance();
    if (_whichPicture == 2) {
        // The level mode's way out is its level map.
        if (engine::Scene* map = StarLevel::createScene()) director->replaceScene(map);
        // Returns even when no map scene could be made, so the level mode never falls through to
        // the hall.
        return;
    }
    engine::Scene* hallScene = HallScene::createScene();
    if (!hallScene) return;
    // The hall fades in over one second; if the transition cannot be made, the scene is replaced
    // directly.
    if (auto* fade = engine::TransitionFadeTR::create(1.0f, hallScene)) {
        director->replaceScene(fade);
    } else {
        director->replaceScene(hallScene);
    }
}

void StarPauseGame::musicToggled() {
    auto* store = engine::SettingsStore::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    if (_music->getSelectedIndex() == 0) {
        audio->playBackgroundMusic("music/bgmusic.mp3", true);
        // The stored value runs opposite to a usual flag: 0 means music on, 1 means off.
        store->setIntegerForKey(stars::keys::kYyIsSelect, 0);
    } else {
        audio->pauseBackgroundMusic();
        store->setIntegerForKey(stars::keys::kYyIsSelect, 1);
    }
    store->flush();
}
