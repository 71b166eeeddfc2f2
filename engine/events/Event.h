#pragma once
// Base of the events the dispatcher delivers. A listener may stop the
// propagation of the event to the listeners after it.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for fixed priority).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    friend class EventDispatcher;
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace engine
