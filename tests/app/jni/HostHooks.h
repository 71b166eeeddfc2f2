/*
 * Installs hooks for as long as the object lives and turns each callback into a line of text that
 * a test can compare. The lambdas may run on the host's thread while the test reads, so every line
 * passes through add under one mutex. A test either drains what is already there with take or
 * blocks for the first arrival with waitAndTake.
 */
#pragma once
// Host callback hooks that record what reaches them, as text.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/HostCallbacks.h"
#include "engine/base/Value.h"
#include "engine/base/Ref.h"

class HostHooks {
public:
    HostHooks() {
        HostCallbacks callbacks;
        callbacks.setEntries = [this](int port, const std::string& address) {
            add("setEntries " + std::to_string(port) + " " + address);
        };
        callbacks.setUserInfo = [this](long long userId, const std::string& nickname, int sex, int jewels,
                                       int platformType) {
            add("setUserInfo " + std::to_string(userId) + " " + nickname + " " + std::to_string(sex) + " " +
                std::to_string(jewels) + " " + std::to_string(platformType));
        };
        callbacks.handOver = [this](const std::string& event, engine::Ref* object) {
            // The receiver adopts the object's one reference; it is not in the pool.
            std::string line = event + "=" + describe(object);
            // Checked before the release below, which may destroy the object.
            if (object->getReferenceCount() != 1 || engine::AutoreleasePool::getInstance()->contains(object)) {
                line += " (not handed over with exactly one reference)";
            }
            if (std::this_thread::get_id() != _testThread) line += " [other thread]";
            object->release();
            add(line);
        };
        callbacks.exitGame = [this] { add("exitGame"); };
        setHostCallbacks(std::move(callbacks));
    }
    // The installed lambdas capture this, so empty hooks replace them before the members go.
    ~HostHooks() { setHostCallbacks({}); }
    // A copy would receive nothing, since the lambdas point at the original, and its destructor
    // would remove the original's hooks.
    HostHooks(const HostHooks&) = delete;
    HostHooks& operator=(const HostHooks&) = delete;

    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        out.swap(_received);
        return out;
    }

    // Waits for something from the host's own thread. The limit only keeps a
    // broken host from hanging the test; nothing is measured.
    std::vector<std::string> waitAndTake() {
        // The wait gives up the mutex, so add can get in. It ends at the first line, so later ones
        // may still be on their way; after a timeout the list is empty.
        std::unique_lock<std::mutex> lock(_mutex);
        _arrived.wait_for(lock, std::chrono::seconds(20), [this] { return !_received.empty(); });
        std::vector<std::string> out;
        out.swap(_received);
        return out;
    }

private:
    // Covers the two value types the handed-over events carry; another type reads "?" and fails
    // the comparison.
    static std::string describe(engine::Ref* object) {
        if (auto* b = dynamic_cast<engine::Bool*>(object)) return b->getValue() ? "true" : "false";
        if (auto* i = dynamic_cast<engine::Integer*>(object)) return std::to_string(i->getValue());
        return "?";
    }

    void add(std::string line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _received.push_back(std::move(line));
        _arrived.notify_all();
    }

    // Set while the object is constructed, so the test must create it on its own thread for the
    // "[other thread]" mark to be right.
    std::thread::id _testThread = std::this_thread::get_id();
    std::mutex _mutex;
    std::condition_variable _arrived;
    std::vector<std::string> _received;
};
