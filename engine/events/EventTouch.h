/*
 * Carries a phase and the touches that share it to the touch listeners; dispatchTouch fills one
 * with a single touch per call.
 */
#pragma once
// A touch phase for one or more touches.
#include <vector>

#include "engine/events/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    // Not owned: the touches must stay alive for as long as this event is used.
    std::vector<Touch*> _touches;
};

}  // namespace engine
