/*
 * Shows the pause as a scene of its own: a darkened snapshot of the play with a panel of buttons
 * above it. PauseScene::init() places the snapshot and adds the PauseLayer, whose menu items call
 * its methods. Continuing pops this scene, so it has to be pushed on top of the running game,
 * while going to the hall replaces the whole stack.
 */
#include "games/matching/PauseScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "games/matching/TileLook.h"
#include "hall/HallScene.h"
#include "hall/Store.h"

using engine::Vec2;

namespace matching {

PauseScene* PauseScene::create(engine::RenderTexture* texture) { return engine::createWithInit<PauseScene>(texture); }

bool PauseScene::init(engine::RenderTexture* texture) {
    if (!Scene::init()) return false;
    const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
    // Without a texture the scene is still built, just with nothing behind the panel.
    if (texture && texture->getTexture()) {
        if (auto* shot = engine::Sprite::createWithTexture(texture->getTexture())) {
            // A render texture holds its rows bottom-up, so the sprite is flipped to stand
            // upright.
            shot->setFlippedY(true);
            shot->setColor(engine::Color3B::GRAY);
            engine::addIfMade(this, shot, Vec2(vs.width / 2, vs.height / 2));
        }
    }
    auto* layer = PauseLayer::create();
    if (!layer) return false;
    addChild(layer, 1);
    return true;
}

PauseLayer* PauseLayer::create() { return engine::createWithInit<PauseLayer>(); }

bool PauseLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
    const float W = vs.width, H = vs.height;
    engine::addIfMade(this, engine::Sprite::create(look::kPausePanel), Vec2(W / 2, H / 2), 0.75f);
    engine::addIfMade(this, engine::Sprite::create(look::kPausedTitle), Vec2(W / 2, 0.68f * H), 0.75f);

    auto* menu = engine::Menu::create();
    // Skips an item whose pictures could not be made, so the rest of the menu still works.
    auto place = [menu](engine::MenuItem* item, const char* name, Vec2 at) {
        if (!item) return;
        item->setName(name);
        item->setPosition(at);
        item->setScale(0.75f);
        menu->addChild(item);
    };
    auto* on = engine::MenuItemImage::create("images/music_1.png", "images/music_11.png");
    auto* off = engine::MenuItemImage::create("images/music_2.png", "images/music_22.png");
    // The order of the two items fixes the meaning of the toggle's index: 0 is music on and 1 is
    // music off, which musicToggled() relies on. The nullptr ends the item list.
    if (on && off) {
        _music = engine::MenuItemToggle::createWithCallback([this](engine::Ref*) { musicToggled(); }, on, off, nullptr);
        place(_music, kMusicName, Vec2(0.4f * W, 0.6f * H));
    }
    place(engine::MenuItemImage::create("images/store_1.png", "images/store_2.png", [this](engine::Ref*) { openStore(); }),
          kStoreName, Vec2(0.6f * W, 0.6f * H));
    place(engine::MenuItemImage::create("images/goback_1.png", "images/goback_2.png",
                                        [this](engine::Ref*) { backToHall(); }),
          kHallName, Vec2(0.5f * W, 0.5f * H));
    place(engine::MenuItemImage::create("images/continue_1.png", "images/continue_2.png",
                                        [this](engine::Ref*) { continueGame(); }),
          kContinueName, Vec2(0.5f * W, 0.4f * H));
    // With the menu at the origin, the fractions of W and H given to place() are positions on the
    // panel's layer itself.
    engine::addIfMade(this, menu, Vec2(0, 0));
    return true;
}

void PauseLayer::musicToggled() {
    auto* audio = engine::AudioEngine::getInstance();
    // Index 1 is the off picture and silences music and effects alike. Any other case, including a
    // missing toggle, starts the music, looped.
    if (_music && _music->getSelectedIndex() == 1) {
        audio->stopBackgroundMusic();
        audio->stopAllEffects();
    } else {
        audio->playBackgroundMusic(look::kMusic, true);
    }
}

void PauseLayer::openStore() {
    if (Store* store = Store::create()) addChild(store, kStoreZ);
}

void PauseLayer::backToHall() {
    // Clearing the stack matters because the paused game's scene still lies beneath this one; a
    // plain replace would leave it there.
    engine::Director::getInstance()->replaceSceneAndClearStack(HallScene::createScene());
}

void PauseLayer::continueGame() { engine::Director::getInstance()->popScene(); }

}  // namespace matching
