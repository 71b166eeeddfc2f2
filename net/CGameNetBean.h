#pragma once
// The one connection to the game server (made on first use, alive for the
// whole run). On top of the socket state machine it
// - queues requests made while the connection is not up and sends them, in
//   order, once it is (a close empties the queue: those requests are lost);
// - decodes every frame that arrives and raises it at once as the event
//   named after its command, with a PokerInputPackage as the object (a frame
//   whose header or name fails to decode is dropped without a word; one
//   whose typed body is missing or broken is raised with an empty body);
// - raises "event_network_error" (no object) on a disconnection, a failed
//   connect and a connect time-out;
// - closes the connection after kMaxUndecodableRun frames in a row that do
//   not decode (a log line says so) and tells the broken-stream handler (the
//   connection keeper, which then reconnects);
// - hands the host's callbacks over to the rendering thread: any thread
//   may post (name, object); each drive raises at most one of them.
//
// It registers with the looper registry, so until the registry leaves the
// notification node slot it is driven twice per frame (tick and registry).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "shell/CLooper.h"
#include "net/NetBean.h"

namespace engine {
class Ref;
}
class IDataX;

class CGameNetBean : public NetBean, public CLooper {
public:
    static constexpr std::size_t kEventNameSize = 64;
    // Frames in a row that fail to decode before the stream counts as broken.
    static constexpr int kMaxUndecodableRun = 8;

    static CGameNetBean* sharedNetBean();
    // Destroys the connection (closing it) and forgets it; the next
    // sharedNetBean() makes a new one. Queued host events stay queued.
    static void purgeSharedNetBean();

    // Writes at once while connected; otherwise queues a copy.
    void sendCommand(const std::uint8_t* bytes, int length);

    // Any thread. Takes over one reference of the object (which may be null)
    // and queues (name, object) for a later drive on the rendering thread,
    // which raises the event and then releases the object. A name of 64
    // bytes or more is refused with a log line (the object is released).
    static void postNotificationThreadSafe(const char* name, engine::Ref* object);
    // Records waiting in the hand-over queue.
    static std::size_t pendingNotificationCount();
    // Releases every waiting record without raising it.
    static void clearPendingNotifications();

    // Called (on the rendering thread) after a broken stream closed the
    // connection; an empty function removes it.
    static void setBrokenStreamHandler(std::function<void()> handler);

    void close() override;
    // Delivers pending host state, drives the socket (raising server events),
    // then raises at most one handed-over event.
    void drive() override;
    void loop() override { drive(); }

    void onCreate() override {}
    void onConnected() override;
    void onDisconnected() override;
    void onConnectError() override;
    void onConnectTimeout() override;
    void onMessage(const std::uint8_t* data, int length) override;

    std::size_t getQueuedCount() const { return _queue.size(); }

protected:
    CGameNetBean();
    ~CGameNetBean() override;

private:
    using Handler = void (CGameNetBean::*)(std::unique_ptr<IDataX> body);
    void onChatNotify(std::unique_ptr<IDataX> body);
    void raiseNetworkError();
    void raiseOneHandedOver();

    // One more frame in a row that did not decode; too many close the connection.
    void countUndecodable();

    std::deque<std::string> _queue;
    std::map<std::string, Handler> _handlers;
    int _undecodableRun = 0;
    bool _inDrive = false;
};
