/*
 * Holds two call-backs for keys; its instances share one listener id, so the dispatcher keeps them
 * all in the same list.
 */
#pragma once
// Keyboard listener: key presses and releases (the back key is KEY_BACK).
#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__keyboard";

    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // Either call-back is enough, as the dispatcher tests each before calling it.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() const override;
};

}  // namespace engine
