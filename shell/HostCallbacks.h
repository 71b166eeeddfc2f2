#pragma once
// Where the host's callbacks (the natives of com/qarven/util/JNIHelper) go.
// The natives run on the host's thread and do the conversions (UTF-16 text to
// UTF-8, success flags to value objects); these hooks deliver the results.
//
// Thread rules:
// - handOver runs on the host's thread. It receives the login answer
//   ("kEventLoginCallBack", engine::Bool), the video answer
//   ("kEventVideoCallBack", engine::Bool) and the network change
//   ("EVENT_NETWORK_CHANGE", engine::Integer). The object comes with one
//   reference that the receiver takes over (it is not autoreleased: the pool
//   belongs to the rendering thread); the receiver queues the pair and
//   releases the object on the rendering thread once the event is raised.
// - setEntries, setUserInfo and exitGame run on the rendering thread, from
//   applyPendingHostState(): the natives only leave the latest endpoint, the
//   latest profile and an exit request in a locked slot, so that the shared
//   singletons are never written from the host's thread and the director is
//   never ended from it.
//
// Wiring: call applyPendingHostState() on the rendering thread once per
// frame and right before raising each handed-over event. The host gives the
// profile and endpoint before its login answer, so applying the slot first
// means the login observer always sees them.
#include <functional>
#include <string>

#include "engine/base/Ref.h"

struct HostCallbacks {
    // The game server's endpoint: port and dotted IPv4 address.
    std::function<void(int port, const std::string& address)> setEntries;
    // The player's profile; sex as the host sends it (1 male, anything else female).
    std::function<void(long long userId, const std::string& nickname, int sex, int jewels, int platformType)>
        setUserInfo;
    // An event to raise on the rendering thread (see above).
    std::function<void(const std::string& event, engine::Ref* object)> handOver;
    // The host asked to end the application.
    std::function<void()> exitGame;
};

// Replaces every hook; safe from any thread. Empty hooks drop what they would get.
void setHostCallbacks(HostCallbacks callbacks);

// Rendering thread: delivers the pending endpoint, profile (then logs
// "###UserID:%lld") and exit request, in that order, each at most once.
void applyPendingHostState();

// The natives' side (host's thread). The first three leave the latest value
// in the locked slot for applyPendingHostState; handOverHostEvent passes the
// object, with its one reference, to the handOver hook at once (or releases
// it with a log line when there is none).
void setPendingEntries(int port, std::string address);
void setPendingUserInfo(long long userId, std::string nickname, int sex, int jewels, int platformType);
void setPendingExit();
void handOverHostEvent(const char* event, engine::Ref* object);
