/*
 * Joins the game server's socket to the event system on the rendering thread. Outgoing commands
 * are written or queued by connection state; incoming frames are decoded, checked by name and
 * passed to an own handler or to SocketEvent. Host callbacks from other threads enter through a
 * separate locked queue, which drive() empties one record at a time. Only that queue is guarded by
 * a mutex; the connection's own state is not.
 */
#include "net/CGameNetBean.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "shell/CSceneManager.h"
#include "shell/HostCallbacks.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"
#include "net/OrderBook.h"
#include "net/SocketEvent.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/IDataX.h"

namespace {

CGameNetBean* g_netBean = nullptr;

struct HandedOver {
    // The name is copied into the record, so the caller's string need not outlive the call.
    char name[CGameNetBean::kEventNameSize];
    engine::Ref* object;
};

// The hand-over queue and its one mutex. It does not belong to the
// connection object so that a host callback never has to make the
// connection (which is rendering-thread work) to queue its event.
struct HandOverQueue {
    std::mutex mutex;
    std::deque<HandedOver> records;
};

HandOverQueue& handOverQueue() {
    // C++ makes the first initialisation of a local static thread-safe, so any thread may be the
    // first to post.
    static HandOverQueue queue;
    return queue;
}

std::function<void()>& brokenStreamHandler() {
    // Kept outside the connection object, so the handler survives purgeSharedNetBean().
    static std::function<void()> handler;
    return handler;
}

}  // namespace

CGameNetBean* CGameNetBean::sharedNetBean() {
    if (!g_netBean) g_netBean = new CGameNetBean();
    return g_netBean;
}

void CGameNetBean::purgeSharedNetBean() {
    CGameNetBean* bean = g_netBean;
    // Cleared before the delete, so that nothing reached from the destructor can get the dying
    // object through this pointer.
    g_netBean = nullptr;
    delete bean;
}

CGameNetBean::CGameNetBean() {
    _handlers["ChatNotify"] = &CGameNetBean::onChatNotify;
    CSceneManager::sharedSceneManager()->addLooper(this);
}

CGameNetBean::~CGameNetBean() {
    // Leaves the registry first, so it no longer drives an object that is being torn down.
    CSceneManager::dropLooper(this);
    // No events from a dying object: close the socket quietly.
    _queue.clear();
    NetBean::close();
}

void CGameNetBean::sendCommand(const std::uint8_t* bytes, int length) {
    if (!bytes || length <= 0) return;
    if (getStatus() == NET_CONNECTED) {
        write(bytes, length);
    } else {
        _queue.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }
}

// Besides the socket, this drops queued commands, the count of undecodable frames and the order
// book, so none of them carries over to the next connection.
void CGameNetBean::close() {
    NetBean::close();
    _queue.clear();
    _undecodableRun = 0;
    OrderBook::getInstance()->clear();
}

void CGameNetBean::setBrokenStreamHandler(std::function<void()> handler) {
    brokenStreamHandler() = std::move(handler);
}

void CGameNetBean::countUndecodable() {
    // With a limit of 8, seven failures in a row return here and the eighth goes on to close.
    if (++_undecodableRun < kMaxUndecodableRun) return;
    // Logged before close(), which sets the count back to 0. The handler runs after close(), so a
    // reconnect it starts is not torn down again.
    engine::log("CGameNetBean: %d frames in a row did not decode; closing the connection", _undecodableRun);
    close();
    // A copy: the handler may replace itself.
    if (std::function<void()> handler = brokenStreamHandler()) handler();
}

void CGameNetBean::onConnected() {
    // The flush works on its own copy: a close on the way (a failed send)
    // empties the queue and ends the flush; what is left is dropped.
    std::deque<std::string> flush;
    flush.swap(_queue);
    // The status is checked before each frame, because sendCommand() would put the frame back into
    // _queue once the connection is down.
    while (!flush.empty() && getStatus() == NET_CONNECTED) {
        const std::string frame = std::move(flush.front());
        flush.pop_front();
        sendCommand(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size()));
    }
}

void CGameNetBean::raiseNetworkError() {
    engine::NotificationCenter::getInstance()->postNotification("event_network_error");
}

void CGameNetBean::onDisconnected() { raiseNetworkError(); }

void CGameNetBean::onConnectError() { raiseNetworkError(); }

void CGameNetBean::onConnectTimeout() { raiseNetworkError(); }

// A ChatNotify frame ends here: the body is freed on return and no event is raised for it.
void CGameNetBean::onChatNotify(std::unique_ptr<IDataX>) {}

void CGameNetBean::onMessage(const std::uint8_t* data, int length) {
    DataXCmd command;
    // The parameters are decoded only if the header was accepted.
    if (!command.decode_header(data, length) ||
        !command.decode_parameters(data + DataXCmd::kHeaderLength, length - DataXCmd::kHeaderLength)) {
        countUndecodable();
        return;
    }
    // Any frame that decodes ends the run, even if its name is refused below: seven bad frames, a
    // good one and seven more bad ones do not close the connection.
    _undecodableRun = 0;
    const std::string& name = command.get_cmd_name();
    if (!SocketEvent::isServerEventName(name)) {
        if (SocketEvent::isLocalEventName(name)) {
            engine::log("####OnMessage: %s dropped: the server may not raise a local event", name.c_str());
        } else {
            engine::log("####OnMessage: dropped a frame whose command name is no protocol name (%zu bytes)",
                        name.size());
        }
        return;
    }
    engine::log("####OnMessage: %s", name.c_str());
    // Commands with an own handler take ownership of the body and do not reach SocketEvent.
    auto handler = _handlers.find(name);
    if (handler != _handlers.end()) {
        (this->*(handler->second))(command.detach_datax());
        return;
    }
    SocketEvent::instance()->parsePacket(command);
}

void CGameNetBean::postNotificationThreadSafe(const char* name, engine::Ref* object) {
    const std::size_t length = name ? std::strlen(name) : 0;
    // 63 bytes is the longest name accepted, which leaves one byte of the 64 for the terminating
    // zero.
    if (length == 0 || length >= kEventNameSize) {
        engine::log("postNotificationThreadSafe: event name of %zu bytes refused", length);
        engine::safeRelease(object);
        return;
    }
    // The braces zero the whole array; memcpy below copies no terminator and relies on that.
    HandedOver record{};
    std::memcpy(record.name, name, length);
    record.object = object;
    HandOverQueue& queue = handOverQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.records.push_back(record);
}

std::size_t CGameNetBean::pendingNotificationCount() {
    HandOverQueue& queue = handOverQueue();
    // The count is only a snapshot; another thread may post as soon as the lock is gone.
    std::lock_guard<std::mutex> lock(queue.mutex);
    return queue.records.size();
}

void CGameNetBean::clearPendingNotifications() {
    std::deque<HandedOver> records;
    {
        HandOverQueue& queue = handOverQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        // Swapped out under the lock and released after it, so an object whose destructor posts
        // again does not lock the same mutex twice.
        records.swap(queue.records);
    }
    for (HandedOver& record : records) engine::safeRelease(record.object);
}

void CGameNetBean::raiseOneHandedOver() {
    HandedOver record{};
    {
        HandOverQueue& queue = handOverQueue();
        std::lock_guard<std::mutex> lock(queue.mutex);
        // With nothing waiting, the second delivery of host state below is skipped as well.
        if (queue.records.empty()) return;
        record = queue.records.front();
        queue.records.pop_front();
    }
    // Raised outside the lock: an observer that calls into the host may get
    // a callback on this very thread, which must be able to queue.
    applyPendingHostState();
    // The queue's reference keeps the object alive while observers run, and is given up right
    // after.
    engine::NotificationCenter::getInstance()->postNotification(record.name, record.object);
    engine::safeRelease(record.object);
}

void CGameNetBean::drive() {
    // An observer that calls drive() from within an event returns here at once, so frames and
    // handed-over events are not processed in a nested pass.
    if (_inDrive) return;
    _inDrive = true;
    applyPendingHostState();
    NetBean::drive();
    raiseOneHandedOver();
    _inDrive = false;
}
