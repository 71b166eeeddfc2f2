/*
 * Posts each decoded command as a notification under the command's own name, and answers which
 * names belong to local code. parsePacket empties the command into a new package, and
 * sendPackageOut raises it and gives up the creator's reference. The reserved names are one shared
 * set, read and extended under its mutex.
 */
#include "net/SocketEvent.h"

#include <mutex>
#include <set>

#include "engine/events/NotificationCenter.h"
#include "net/PokerInputPackage.h"

namespace {

struct ReservedNames {
    std::mutex mutex;
    std::set<std::string> names{"kEventLoginCallBack", "kEventVideoCallBack", "EVENT_NETWORK_CHANGE",
                                "updateGameInfo", "event_network_error",
                                // custom events of the games
                                "ud_used_time", "ud_continue_num", "backStepL", "updata_num"};
};

ReservedNames& reserved() {
    // Built on first use, so a name can be reserved even while other static objects are still
    // being constructed.
    static ReservedNames names;
    return names;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

SocketEvent* SocketEvent::instance() {
    static SocketEvent event;
    return &event;
}

bool SocketEvent::isLocalEventName(const std::string& name) {
    ReservedNames& r = reserved();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.names.count(name) != 0;
}

void SocketEvent::reserveLocalEventName(const std::string& name) {
    ReservedNames& r = reserved();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.names.insert(name);
}

bool SocketEvent::isServerEventName(const std::string& name) {
    // The cheap form checks come before the lookup, which takes the lock; "s75" passes them, while
    // "s-75" fails at the dash.
    if (name.empty() || name.size() > 63) return false;
    for (char c : name) {
        if (!isNameChar(c)) return false;
    }
    return !isLocalEventName(name);
}

void SocketEvent::parsePacket(DataXCmd& command) {
    PokerInputPackage* package = PokerInputPackage::create();
    if (!package) return;
    package->cmd.take_from(command);
    sendPackageOut(package);
}

// Consumes the caller's reference: a new package's count goes from 1 to 2 when keep takes hold and
// back to 1 at the release, so a caller without a reference of its own must not use the package
// afterwards.
void SocketEvent::sendPackageOut(PokerInputPackage* package) {
    if (!package) return;
    // Held for the observers; destroyed after them unless one retained it.
    engine::RefPtr<PokerInputPackage> keep(package);
    package->release();
    engine::NotificationCenter::getInstance()->postNotification(package->cmd.get_cmd_name(), package);
}
