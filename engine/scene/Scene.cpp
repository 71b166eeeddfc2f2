/*
 * Builds a node that takes the director's window size in init, so the director must know that size
 * first.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createWithInit<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
