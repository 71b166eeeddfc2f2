/*
 * Assembles the tap game's screen and keeps the header's numbers current. The static calls pass to
 * the shared ScreenSingleton, and init() builds the content through initBG(). There the play layer
 * is created before the header, which takes its first best score from it.
 */
#include "games/merge/CompoundScene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Scene.h"
#include "games/merge/CompoundLayer.h"
#include "games/merge/TowLook.h"
#include "games/merge/TowScreenSingleton.h"

using Singleton = merge::ScreenSingleton<CompoundScene>;

engine::Scene* CompoundScene::createScene() { return Singleton::createScene(); }
CompoundScene* CompoundScene::getInstance() { return Singleton::getInstance(); }
void CompoundScene::clear() { Singleton::clear(); }
CompoundScene* CompoundScene::create() { return engine::createWithInit<CompoundScene>(); }

bool CompoundScene::init() {
    if (!Layer::init()) return false;
    initBG();
    // Covers both failures: a play layer that was not made and one that was made but not added to
    // this screen.
    if (!_playLayer || _playLayer->getParent() != this) return false;
    // The header asks for the scores on each update, so the play layer needs no link back to it.
    schedule([this](float dt) { update(dt); }, "update");
    return true;
}

void CompoundScene::initBG() {
    const engine::Size v = engine::Director::getInstance()->getVisibleSize();
    _playLayer = CompoundLayer::create();
    _header.build(this, merge::look::compoundBestPosition(v), _playLayer ? _playLayer->storedBest() : 0, false);
    engine::addIfMade(this, _playLayer.get(), engine::Vec2(merge::kBoardX, merge::kBoardY));
}

void CompoundScene::update(float) {
    if (_playLayer) _header.update(_playLayer->getScore(), _playLayer->storedBest());
}
