#pragma once
// One-by-one touch listener: onTouchBegan returning true claims the touch;
// the claimer then gets its moves and its end (or cancel). A swallowing
// claimer keeps the touch from the listeners after it.
#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace engine {

class Event;

class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__touch_one_by_one";

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() const override;

private:
    friend class EventDispatcher;
    bool _swallow = false;
    std::vector<RefPtr<Touch>> _claimedTouches;
};

}  // namespace engine
