#pragma once
// Delivers touch, keyboard and custom events to listeners, in this order:
// fixed priorities below 0 (lowest first), then scene-graph listeners with
// the front-most node first (the reverse of drawing order: children before
// their parent, negative-z children after it), then fixed priorities above
// 0. A scene-graph listener is skipped while its node is not running or is
// paused. Listeners may be added or removed during a dispatch; one added
// does not hear the event being dispatched.
//
// Touches: BEGAN goes down the order until a listener's onTouchBegan
// returns true while it swallows (or someone stops the propagation); every
// listener that returned true has claimed the touch, and only claimers get
// its MOVED, ENDED and CANCELLED. Keyboard: key releases reach every
// keyboard listener; nothing stops them.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventTouch.h"

namespace engine {

class Event;
class EventCustom;
class EventKeyboard;
class EventListener;
class EventListenerCustom;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // The priority must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for the custom events of that name.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    bool hasEventListener(const std::string& listenerID) const;

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // The platform's entry for one touch phase of one finger.
    void dispatchTouch(EventTouch::EventCode code, Touch* touch);

    // While disabled, no event is delivered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    struct ListenerList {
        std::vector<EventListener*> fixed;       // sorted by priority, stable
        std::vector<EventListener*> sceneGraph;  // in order of registration
    };

    bool registerListener(EventListener* listener);
    std::vector<RefPtr<EventListener>> orderedListeners(const std::string& listenerID) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);

    std::unordered_map<std::string, ListenerList> _lists;
    std::unordered_map<const Node*, std::vector<EventListener*>> _nodeListeners;
    bool _enabled = true;
};

}  // namespace engine
