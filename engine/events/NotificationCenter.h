#pragma once
// Named notifications, posted synchronously to the observers of the name in
// the order they registered. An observer registered with a sender hears
// only posts with that object (or with none); a post without an object
// hands such an observer its own sender. Observers added during a post are
// not called by it; observers removed during a post are not called if not
// yet reached. The target is retained while its callback runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

using NotificationCallback = std::function<void(Ref*)>;

class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // One observer per target and name: a second registration is ignored.
    void addObserver(Ref* target, const NotificationCallback& callback, const std::string& name,
                     Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Returns the number of observers removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name) { postNotification(name, nullptr); }
    void postNotification(const std::string& name, Ref* object);
    bool hasObserver(const Ref* target, const std::string& name) const;
    std::size_t getObserverCount() const { return _observers.size(); }

    // Drops every observer.
    void reset();

private:
    struct Observer {
        Ref* target;
        NotificationCallback callback;
        std::string name;
        Ref* sender;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> _observers;
};

}  // namespace engine
