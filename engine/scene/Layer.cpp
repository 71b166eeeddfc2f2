/*
 * Sizes a plain node to the window and gives its input hooks bodies that do nothing until a
 * subclass overrides them.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"

namespace engine {

Layer* Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine

namespace engine {

// False leaves the touch unclaimed, so a subclass that wants it must override this and return
// true.
bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

}  // namespace engine
