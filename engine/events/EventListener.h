#pragma once
// Base of the event listeners. A listener is registered with the dispatcher
// either with a node (scene-graph priority: it hears events while the node
// is in the running scene and not paused) or with a fixed priority.
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return _type; }
    // Events are delivered to the listeners with the event's id.
    const std::string& getListenerID() const { return _listenerID; }
    // True when the listener has the call-backs it needs.
    virtual bool checkAvailable() const = 0;
    virtual EventListener* clone() const = 0;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    EventListener(Type type, std::string listenerID) : _type(type), _listenerID(std::move(listenerID)) {}

private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

}  // namespace engine
