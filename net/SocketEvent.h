#pragma once
// Turns a decoded command into the named event that screens observe: the
// event's name is the command name, its object a PokerInputPackage.
//
// A server frame may not impersonate an event that the system raises itself
// (the host's login, video and network events, "updateGameInfo",
// "event_network_error", and any name registered with reserveLocalEventName),
// nor use a name that is no protocol command name (1 to 63 letters, digits
// or underscores): such a frame is dropped with a log line.
#include <string>

class DataXCmd;
class PokerInputPackage;

class SocketEvent {
public:
    static SocketEvent* instance();

    // Moves the command's header fields, user id, name and body into a new
    // package and raises its event (sendPackageOut).
    void parsePacket(DataXCmd& command);
    // Raises the package's event synchronously, then releases the package.
    void sendPackageOut(PokerInputPackage* package);

    // Whether a server frame of this name may raise its event.
    static bool isServerEventName(const std::string& name);
    static bool isLocalEventName(const std::string& name);
    // Adds a name that local code raises through the notification centre.
    static void reserveLocalEventName(const std::string& name);
};
