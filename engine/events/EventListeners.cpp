/*
 * Builds listeners and their copies. Each create returns an autoreleased object, or null when its
 * allocation fails, so a caller must retain or register it to keep it. Each clone goes through
 * create and takes over the call-backs, but the copy starts unregistered.
 */
#include <new>

#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new (std::nothrow) EventListenerTouchOneByOne();
    if (l) l->autorelease();
    return l;
}

// Touches claimed by the original stay with it: the copy has to claim its own through
// onTouchBegan.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* l = create();
    if (!l) return nullptr;
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->_swallow = _swallow;
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new (std::nothrow) EventListenerKeyboard();
    if (l) l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* l = create();
    if (!l) return nullptr;
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* l = new (std::nothrow) EventListenerCustom(eventName);
    if (!l) return nullptr;
    // An empty callback is accepted here; checkAvailable then returns false and the dispatcher
    // refuses the listener.
    l->_callback = callback;
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::clone() const { return create(_eventName, _callback); }

}  // namespace engine
