/*
 * Puts the swipe screen together: init() has initBG() build the header and the play layer, and
 * update() then passes the layer's score and stored best to the header. Making, finding and
 * dropping the one instance is left to merge::ScreenSingleton.
 */
#include "games/merge/TowGameScene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Scene.h"
#include "games/merge/TowGameLayer.h"
#include "games/merge/TowLook.h"
#include "games/merge/TowScreenSingleton.h"

using Singleton = merge::ScreenSingleton<TowGameScene>;

engine::Scene* TowGameScene::createScene() { return Singleton::createScene(); }
TowGameScene* TowGameScene::getInstance() { return Singleton::getInstance(); }
void TowGameScene::clear() { Singleton::clear(); }
TowGameScene* TowGameScene::create() { return engine::createWithInit<TowGameScene>(); }

bool TowGameScene::init() {
    if (!Layer::init()) return false;
    initBG();
    // initBG() returns nothing, so its failure is noticed here: without a play layer attached to
    // this screen, the whole init() fails.
    if (!_playLayer || _playLayer->getParent() != this) return false;
    schedule([this](float dt) { update(dt); }, "update");
    return true;
}

void TowGameScene::initBG() {
    const engine::Size v = engine::Director::getInstance()->getVisibleSize();
    // Made before the header, which needs its stored best, but attached after it.
    _playLayer = TowGameLayer::create();
    _header.build(this, merge::look::towBestPosition(v), _playLayer ? _playLayer->storedBest() : 0, true);
    if (!engine::addIfMade(this, _playLayer.get(), engine::Vec2(merge::kBoardX, merge::kBoardY))) return;
    _playLayer->randomCreate();
}

void TowGameScene::update(float) {
    if (_playLayer) _header.update(_playLayer->getScore(), _playLayer->storedBest());
}
