/*
 * Builds and hands out the one current play screen. createScene() takes the layer from
 * getInstance(), puts it into a new scene and marks it placed; a current layer that is already
 * placed is dropped through clear() first. init() reads the level from the settings, so that key
 * must be stored before the layer is made.
 */
#include "games/sliding/HRGameScene.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "games/sliding/HRGameLayer.h"
#include "games/sliding/HRKeys.h"
#include "games/sliding/HRLook.h"
#include "shell/HostBridge.h"

namespace look = sliding::look;

HRGameScene* HRGameScene::s_current = nullptr;

HRGameScene* HRGameScene::getInstance() {
    if (!s_current) {
        s_current = HRGameScene::create();
        // This retain is the static pointer's own reference, which clear() gives back. When
        // creation fails the pointer stays null and the next call tries again.
        if (s_current) s_current->retain();
    }
    return s_current;
}

void HRGameScene::clear() {
    if (!s_current) return;
    HRGameScene* previous = s_current;
    // The pointer is nulled before the release, so code run by the layer's destruction finds no
    // current screen instead of a dying one.
    s_current = nullptr;
    previous->release();
}

engine::Scene* HRGameScene::createScene() {
    if (s_current && s_current->_placed) {
        engine::log("HRGameScene: the current play screen was left without clear(); making a new one");
        clear();
    }
    HRGameScene* layer = getInstance();
    if (!layer) return nullptr;
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    layer->_placed = true;
    return scene;
}

HRGameScene* HRGameScene::create() { return engine::createWithInit<HRGameScene>(); }

bool HRGameScene::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::addIfMade(this, engine::Sprite::create(look::kBackground),
                      engine::Vec2(visible.width / 2, visible.height / 2), 0.75f);
    _gameLayer = engine::addIfMade(this, HRGameLayer::create(), look::kGameLayerAt);
    if (!_gameLayer) return false;
    // The result does not decide init(): with an unreadable level the screen still opens.
    _gameLayer->createGrid(engine::SettingsStore::getInstance()->getIntegerForKey(sliding::keys::kHrAtPresentLevel));
    return true;
}

void HRGameScene::onEnter() {
    Layer::onEnter();
    xGetBanner();
}

void HRGameScene::onExit() {
    xCloseBanner();
    Layer::onExit();
}
