#pragma once
// Listener for the custom events of one name.
#include <functional>
#include <string>

#include "engine/events/EventCustom.h"
#include "engine/events/EventListener.h"

namespace engine {

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    // The listener id of the custom events with this name.
    static std::string listenerIDFor(const std::string& eventName) { return "custom:" + eventName; }

    explicit EventListenerCustom(const std::string& eventName)
        : EventListener(Type::CUSTOM, listenerIDFor(eventName)), _eventName(eventName) {}

    const std::string& getEventName() const { return _eventName; }
    bool checkAvailable() const override { return static_cast<bool>(_callback); }
    EventListenerCustom* clone() const override;
    void invoke(EventCustom* event) const {
        if (_callback) _callback(event);
    }

private:
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

}  // namespace engine
