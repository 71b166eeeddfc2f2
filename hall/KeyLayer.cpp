/*
 * Sets up a layer that remembers its kind and passes each key release to onKeyReleased, through a
 * listener bound to the layer itself.
 */
#include "hall/KeyLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"

bool KeyLayer::init(int kind) {
    if (!Layer::init()) return false;
    _kind = kind;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}
