#pragma once
// A full-screen node that groups a screen's content; positioned by its
// bottom-left corner. The input handlers are hooks for subclasses to bind
// to their own listeners; a layer registers none by itself.
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onKeyPressed(EventKeyboard::KeyCode code, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode code, Event* event);
};

}  // namespace engine
