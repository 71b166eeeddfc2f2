/*
 * Passes named notifications to observers, at most one per target and name. Observers are shared
 * objects with a removed flag: every removal sets the flag as well as dropping the list entry,
 * because postNotification walks a snapshot and learns only from the flag that an observer is
 * gone. One added during a post is not in that snapshot and hears only later posts.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, const NotificationCallback& callback, const std::string& name,
                                     Ref* sender) {
    if (!target || !callback) {
        log("NotificationCenter: observer of \"%s\" without target or callback ignored", name.c_str());
        return;
    }
    // The sender is not part of the key: adding the same target and name with another sender
    // changes nothing.
    if (hasObserver(target, name)) return;
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->callback = callback;
    o->name = name;
    o->sender = sender;
    _observers.push_back(std::move(o));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = _observers.begin(); it != _observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            _observers.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    for (auto& o : _observers) {
        if (o->target == target) {
            o->removed = true;
            ++removed;
        }
    }
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(),
                                    [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                     _observers.end());
    return removed;
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // The snapshot keeps each callback alive while it runs, even if removed.
    const std::vector<std::shared_ptr<Observer>> snapshot = _observers;
    RefPtr<Ref> keepObject(object);
    for (const auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        // The sender filter applies only when both sides name an object. Posted with null, the
        // notification reaches observers whatever their sender, and each callback gets its own
        // observer's sender instead.
        if (o->sender && object && o->sender != object) continue;
        RefPtr<Ref> keepTarget(o->target);
        o->callback(object ? object : o->sender);
    }
}

void NotificationCenter::reset() {
    // Stops a post under way from calling the rest of its snapshot.
    for (auto& o : _observers) o->removed = true;
    _observers.clear();
}

}  // namespace engine
