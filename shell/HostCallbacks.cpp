/*
 * Two function-local singletons carry everything here: the installed hooks and the newest values
 * left by the host's thread, each behind its own mutex. The setPending functions write the second,
 * and applyPendingHostState empties it and passes the values on, while handOverHostEvent bypasses
 * it and calls its hook on the caller's thread. Hooks run from a copy with neither mutex held, so
 * a hook may itself call these functions without deadlock.
 */
#include "shell/HostCallbacks.h"

#include <mutex>
#include <optional>
#include <utility>

#include "engine/base/Log.h"

namespace {

struct CallbackSlot {
    std::mutex mutex;
    HostCallbacks callbacks;
};

// Built at the first call. C++ makes that initialization thread-safe, so both threads may race to
// it.
CallbackSlot& callbackSlot() {
    static CallbackSlot slot;
    return slot;
}

// Returning a copy ends the lock before a hook runs. A caller that copied just before a
// replacement still runs the old hooks.
HostCallbacks currentCallbacks() {
    CallbackSlot& slot = callbackSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.callbacks;
}

struct Entries {
    int port;
    std::string address;
};

struct Profile {
    long long userId;
    std::string nickname;
    int sex;
    int jewels;
    int platformType;
};

// What the host gave on its thread, waiting for the rendering thread.
struct PendingState {
    std::mutex mutex;
    std::optional<Entries> entries;
    std::optional<Profile> profile;
    bool exit = false;
};

PendingState& pendingState() {
    static PendingState state;
    return state;
}

}  // namespace

void setHostCallbacks(HostCallbacks callbacks) {
    CallbackSlot& slot = callbackSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.callbacks = std::move(callbacks);
}

void applyPendingHostState() {
    std::optional<Entries> entries;
    std::optional<Profile> profile;
    bool exit = false;
    {
        PendingState& state = pendingState();
        std::lock_guard<std::mutex> lock(state.mutex);
        // The locals start empty, so the swaps both take the values and clear the slot. A value
        // set after this block waits for the next call.
        entries.swap(state.entries);
        profile.swap(state.profile);
        std::swap(exit, state.exit);
    }
    if (!entries && !profile && !exit) return;
    HostCallbacks callbacks = currentCallbacks();
    if (entries && callbacks.setEntries) callbacks.setEntries(entries->port, entries->address);
    if (profile) {
        if (callbacks.setUserInfo) {
            callbacks.setUserInfo(profile->userId, profile->nickname, profile->sex, profile->jewels,
                                  profile->platformType);
        }
        // Logged even when no setUserInfo hook is installed.
        engine::log("###UserID:%lld", profile->userId);
    }
    if (exit && callbacks.exitGame) callbacks.exitGame();
}

void setPendingEntries(int port, std::string address) {
    PendingState& state = pendingState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Overwrites an endpoint not yet applied: ports 4567 and then 4568 within one frame deliver
    // only 4568.
    state.entries = Entries{port, std::move(address)};
}

void setPendingUserInfo(long long userId, std::string nickname, int sex, int jewels, int platformType) {
    PendingState& state = pendingState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.profile = Profile{userId, std::move(nickname), sex, jewels, platformType};
}

void setPendingExit() {
    PendingState& state = pendingState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.exit = true;
}

void handOverHostEvent(const char* event, engine::Ref* object) {
    HostCallbacks callbacks = currentCallbacks();
    if (callbacks.handOver) {
        callbacks.handOver(event, object);
    } else {
        engine::log("host event %s dropped: nothing receives it", event);
        // Nobody adopted the reference and no pool holds the object, so it would leak without
        // this.
        object->release();
    }
}
