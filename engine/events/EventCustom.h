#pragma once
// A named event with an optional pointer for its listeners.
#include <string>

#include "engine/events/Event.h"

namespace engine {

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), _name(name) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

}  // namespace engine
