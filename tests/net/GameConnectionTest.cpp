// The game connection: the outgoing queue, server frames raised as events,
// the hand-over queue, and the requests the sender builds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/CSceneManager.h"
#include "shell/HostGlobals.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "net/CGameNetBean.h"
#include "net/NetNode.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "net/codec/XLDataX.h"
#include "tests/net/support/NetFixture.h"

namespace {

using nettest::EventLog;
using nettest::frameBytes;
using nettest::Peer;
using nettest::rawFrame;
using nettest::waitFor;

// Builds a body from key and number pairs, so that a test can write it inline. The caller owns the
// result and can move it straight into frameBytes().
std::unique_ptr<XLDataX> body(std::initializer_list<std::pair<std::uint16_t, int>> ints) {
    auto b = std::make_unique<XLDataX>();
    for (const auto& kv : ints) b->PutInt(kv.first, kv.second);
    return b;
}

// Gives the wire bytes of a body, sized by EncodedLength() beforehand, so that two bodies can be
// compared in full: an extra key shows up as well as a wrong value.
std::string encoded(const IDataX& b) {
    std::string out(static_cast<std::size_t>(b.EncodedLength()), '\0');
    int length = static_cast<int>(out.size());
    b.Encode(reinterpret_cast<std::uint8_t*>(&out[0]), length);
    return out;
}

// Starts from a number no test uses, so a key that GetInt() does not fill in fails the comparison
// instead of passing by chance.
int intAt(const IDataX& b, std::uint16_t key) {
    int v = -99999;
    b.GetInt(key, v);
    return v;
}

class GameConnectionTest : public nettest::NetFixture {};

// The peer does not accept until the requests have been made, so all three have to wait in the
// queue.
TEST_F(GameConnectionTest, RequestsMadeWhileConnectingGoOutInOrderOnceItIsUp) {
    Peer peer;
    startConnect(peer);
    SocketSend::instance()->useItemById(1);
    SocketSend::instance()->useItemById(2);
    SocketSend::instance()->submitScore(5);
    EXPECT_EQ(bean()->getQueuedCount(), 3u);
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    // All three leave in the drive that sees the connection complete.
    ASSERT_TRUE(pumpUntil(peer, [&] { return bean()->isConnected(); }));
    EXPECT_EQ(bean()->getQueuedCount(), 0u);
    // Arrival at the peer is a separate matter from leaving the queue, so the peer is pumped until
    // it has all three frames.
    ASSERT_TRUE(waitFor([&] { return peer.frames().size() == 3; }, [&] { peer.pump(); }));
    EXPECT_EQ(peer.frameNames(), (std::vector<std::string>{"c82", "c82", "c78"}));
    // The two c82 frames differ only in their item, so the order is proved by the value under
    // 0xFDB2.
    EXPECT_EQ(intAt(*peer.frames()[0].body, 0xFDB2), 1);
    EXPECT_EQ(intAt(*peer.frames()[1].body, 0xFDB2), 2);
}

TEST_F(GameConnectionTest, RequestsQueuedBeforeAFailedConnectAreNeverSent) {
    ASSERT_TRUE(bean()->setAddress("127.0.0.1", nettest::refusedPort()));
    // connect() returns 1 even though the port refuses: the failure is only found by a later
    // drive().
    ASSERT_EQ(bean()->connect(), 1);
    auto errors = EventLog::create({"event_network_error"});
    SocketSend::instance()->useItemById(9);
    ASSERT_TRUE(waitFor([&] { return bean()->getStatus() == NET_CLOSED; }, [&] { bean()->drive(); }));
    EXPECT_EQ(bean()->getQueuedCount(), 0u);
    EXPECT_EQ(errors->events(), std::vector<std::string>{"event_network_error"});

    // A second, working connection shows that the old request was really discarded. Had
    // useItemById(9) survived, a c82 would appear beside the c77 of the ping.
    Peer peer;
    connectTo(peer);
    SocketSend::instance()->exeHallPing();
    ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
    // Ending the connection and driving until the client notices leaves time for a stray frame to
    // turn up before the names are compared.
    peer.close();
    ASSERT_TRUE(pumpUntil(peer, [&] { return !bean()->isConnected(); }));
    EXPECT_EQ(peer.frameNames(), std::vector<std::string>{"c77"});
}

// Each case sends its bytes followed by a sentinel frame "s80"; the events
// raised before the sentinel are the case's.
TEST_F(GameConnectionTest, ServerFramesBecomeNamedEvents) {
    struct Case {
        const char* name;
        // May hold more than one frame, as in the wrong magic case.
        std::string bytes;
        std::vector<std::string> events;
        const char* logLine;  // expected in the log (or null)
        int bodyKeys;         // keys of the first event's body
    };
    const std::string broken = [] {
        std::string f = frameBytes("s78", body({{0xFDF9, 1}}), 0);
        f[0] = 0x11;  // not the magic
        return f;
    }();
    const std::string garbageBody = [] {
        // A plain frame whose typed body is cut: raised with an empty body.
        std::string f = frameBytes("s79", body({{0xFDA9, 1}, {0xFD59, 2}}), 0);
        // Three bytes are taken off the end, which cuts into the body's last value.
        std::string cut = f.substr(0, f.size() - 3);
        const std::uint32_t n = static_cast<std::uint32_t>(cut.size() - 19);
        // Writes the shortened length, high byte first, into bytes 15 to 18, the last of the 19
        // that precede the body. Without this the frame would still announce three more bytes, and
        // the start of the sentinel would be taken for them.
        for (int i = 0; i < 4; ++i) cut[15 + i] = static_cast<char>(n >> (24 - 8 * i));
        return cut;
    }();
    // A refused name still gets its "####OnMessage: " line, because the frame itself decodes. Only
    // the wrong magic leaves no such line, which is why the count further down is the same for
    // every case.
    const std::vector<Case> cases = {
        {"a reply with its body", frameBytes("n75", body({{0xFD49, 4}, {0xFDB2, 3}})), {"n75"}, "####OnMessage: n75", 2},
        {"a wrong magic is dropped, the next frame delivered", broken + frameBytes("s78", body({{0xFDF9, 2}})),
         {"s78"}, nullptr, 1},
        {"ChatNotify raises nothing", frameBytes("ChatNotify", body({{1, 1}})), {}, "####OnMessage: ChatNotify", 0},
        {"no body: an empty one", frameBytes("s77", nullptr), {"s77"}, "####OnMessage: s77", 0},
        {"a broken body: an empty one", garbageBody, {"s79"}, "####OnMessage: s79", 0},
        {"a local event name is refused", frameBytes("kEventLoginCallBack", body({{1, 1}})), {},
         "kEventLoginCallBack dropped", 0},
        {"updateGameInfo is refused", frameBytes("updateGameInfo", nullptr), {}, "updateGameInfo dropped", 0},
        {"a custom event name is refused", frameBytes("backStepL", nullptr), {}, "backStepL dropped", 0},
        {"a name that is no protocol name", frameBytes("s7 7\n", nullptr), {}, "no protocol name", 0},
    };
    // One connection serves all cases, so a case that upset the stream would also spoil the ones
    // after it.
    Peer peer;
    connectTo(peer);
    // The log also listens for names that must not be raised; otherwise a wrongly raised event
    // would go unnoticed.
    auto events = EventLog::create({"n75", "s77", "s78", "s79", "s80", "ChatNotify", "kEventLoginCallBack",
                                    "updateGameInfo", "backStepL", "s7 7\n", "event_network_error"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->clear();
        h().clearLog();
        peer.send(c.bytes + frameBytes("s80", nullptr));
        // Frames are handled in order, so once "s80" is the latest event everything the case could
        // raise has been raised.
        ASSERT_TRUE(pumpUntil(peer, [&] { return !events->events().empty() && events->events().back() == "s80"; }));
        std::vector<std::string> got = events->events();
        got.pop_back();
        EXPECT_EQ(got, c.events);
        if (c.logLine) {
            EXPECT_TRUE(h().logContains(c.logLine));
        }
        if (!c.events.empty()) {
            const auto& first = events->entries().front();
            EXPECT_EQ(first.kind, "package");
            EXPECT_EQ(first.cmdName, c.events.front());
            // The body is present even when the frame had none or a broken one, so observers may
            // use it without a null check; such a body has 0 keys.
            ASSERT_TRUE(first.body);
            EXPECT_EQ(first.body->GetSize(), c.bodyKeys);
        }
        // One line for the case's decoded frame, one for the sentinel: a
        // frame that does not decode leaves none.
        int logged = 0;
        // rfind() with position 0 matches only at the start of the line, and each match adds 1.
        for (const auto& line : h().logLines()) logged += line.rfind("####OnMessage: ", 0) == 0;
        EXPECT_EQ(logged, 2);
        EXPECT_TRUE(bean()->isConnected());
    }
}

// The close happens inside the drive that is raising "s78", with "s79" sent right behind it. The
// second frame must then be dropped: no event, and no bytes left pending.
TEST_F(GameConnectionTest, AnObserverCanCloseTheConnectionWhileFramesArePending) {
    Peer peer;
    connectTo(peer);
    auto events = EventLog::create({"s78", "s79", "event_network_error"});
    struct Closer : engine::Ref {};
    engine::RefPtr<Closer> closer(new Closer());
    // Gives up the reference that came with new, leaving the RefPtr as the only owner.
    closer->release();
    // The closer object does nothing itself; it is the identity under which the callback is
    // registered and later removed.
    engine::NotificationCenter::getInstance()->addObserver(
        closer.get(), [this](engine::Ref*) { bean()->close(); }, "s78");
    peer.send(frameBytes("s78", nullptr) + frameBytes("s79", nullptr));
    ASSERT_TRUE(pumpUntil(peer, [&] { return !events->events().empty(); }));
    EXPECT_EQ(events->events(), std::vector<std::string>{"s78"});
    EXPECT_EQ(bean()->getStatus(), NET_CLOSED);
    EXPECT_EQ(bean()->getPendingSize(), 0u);
    // The callback holds this test's "this" and the center is shared, so it must not remain
    // registered after the test.
    engine::NotificationCenter::getInstance()->removeAllObservers(closer.get());
}

// The caller receives the reference that came with new. postNotificationThreadSafe() takes it
// over, which is why the tests do not release what they post.
engine::Bool* newBool(bool v) {
    auto* b = new engine::Bool();
    b->init(v);
    return b;
}

// Before the keeper takes the notification node slot the connection is
// driven twice per frame (tick and looper registry), afterwards once; each
// drive raises one handed-over event, first come first raised, and the
// queue lets go of each object once its event has been raised.
TEST_F(GameConnectionTest, HandedOverEventsAreRaisedOnePerDrive) {
    h().step(1);  // the tick makes the connection, which installs the registry
    // These two checks confirm the starting state that the counts below rely on: while the scene
    // manager holds the node slot, a frame contains two drives.
    ASSERT_NE(CSceneManager::existingSceneManager(), nullptr);
    ASSERT_EQ(h().director()->getNotificationNode(), CSceneManager::existingSceneManager());
    auto events = EventLog::create({"kEventVideoCallBack", "EVENT_NETWORK_CHANGE"});

    // The probe goes in first, followed by the numbers 1 to 4, which makes five events in the
    // queue.
    engine::Bool* probe = newBool(true);
    probe->retain();  // the test's own reference; the queue takes the other
    CGameNetBean::postNotificationThreadSafe("kEventVideoCallBack", probe);
    for (int i = 1; i <= 4; ++i) {
        auto* state = new engine::Integer();
        state->init(i);
        CGameNetBean::postNotificationThreadSafe("EVENT_NETWORK_CHANGE", state);
    }
    // Two drives raise two events, the probe and the number 1. The probe's count then falls from 2
    // to 1, the test's own reference.
    h().step(1);
    EXPECT_EQ(events->entries().size(), 2u);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();

    NetNode::instance();  // takes the slot: one drive per frame from now on
    // With one drive per frame the remaining three events need three frames, so the total goes 3,
    // 4, 5.
    h().step(1);
    EXPECT_EQ(events->entries().size(), 3u);
    h().step(1);
    ASSERT_EQ(events->entries().size(), 4u);
    h().step(1);
    ASSERT_EQ(events->entries().size(), 5u);
    EXPECT_TRUE(events->entries()[0].flag);
    // Entry 0 is the probe, so entry i carries the number i if the order was kept.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(events->entries()[static_cast<std::size_t>(i)].number, i);

    // A name this long is refused at the moment of posting, so nothing is pending afterwards and
    // no drive is needed to see it.
    const std::string tooLong(64, 'x');
    CGameNetBean::postNotificationThreadSafe(tooLong.c_str(), newBool(false));
    EXPECT_EQ(CGameNetBean::pendingNotificationCount(), 0u);
    EXPECT_TRUE(h().logContains("event name of 64 bytes refused"));
}

// Posting happens on a second thread while this one runs frames. No event may be lost, doubled or
// put out of order.
TEST_F(GameConnectionTest, AnotherThreadHandsOverWhileFramesRun) {
    auto events = EventLog::create({"EVENT_NETWORK_CHANGE"});
    const int count = 200;
    std::thread host([] {
        for (int i = 0; i < count; ++i) {
            auto* state = new engine::Integer();
            state->init(i);
            CGameNetBean::postNotificationThreadSafe("EVENT_NETWORK_CHANGE", state);
        }
    });
    // Frames can run ahead of the other thread and find the queue empty. The limit of 4 * 200 =
    // 800 frames keeps a lost event from turning into an endless loop.
    for (int frame = 0; frame < 4 * count && events->entries().size() < static_cast<std::size_t>(count); ++frame) {
        h().step(1);
    }
    host.join();
    // After join() everything has been posted, and as each frame raises at least one waiting
    // event, 200 more are enough to empty the queue.
    h().step(count);
    ASSERT_EQ(events->entries().size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(events->entries()[static_cast<std::size_t>(i)].number, i);
}

TEST_F(GameConnectionTest, ServerEventsOfADriveComeBeforeItsHostEvent) {
    Peer peer;
    connectTo(peer);
    auto events = EventLog::create({"s78", "kEventLoginCallBack"});
    // Posted before the server's frame is even sent, so the order checked below cannot come from
    // the time of arrival.
    CGameNetBean::postNotificationThreadSafe("kEventLoginCallBack", newBool(false));
    peer.send(frameBytes("s78", nullptr));
    // The bytes must have reached the client before the single drive() below, or that drive would
    // raise the host event alone.
    ASSERT_TRUE(waitClientReadable());
    bean()->drive();
    EXPECT_EQ(events->events(), (std::vector<std::string>{"s78", "kEventLoginCallBack"}));
}

// A connection whose second write closes it (a send that failed): the flush
// stops there, the third request is neither sent nor queued again.
class ClosingOnSecondWrite : public CGameNetBean {
public:
    // Counts attempts, including the one that closes, so a third attempt would show as 3.
    int writes = 0;
    void write(const std::uint8_t* data, int length) override {
        if (++writes == 2) {
            // The second frame is not passed on, so it never reaches the socket.
            close();
            return;
        }
        CGameNetBean::write(data, length);
    }
};

TEST_F(GameConnectionTest, AFlushStopsWhenAWriteClosesTheConnection) {
    Peer peer;
    // A connection of the test's own, separate from the fixture's bean(), so the test has to drive
    // it by hand.
    ClosingOnSecondWrite connection;
    ASSERT_TRUE(connection.setAddress("127.0.0.1", peer.port()));
    ASSERT_EQ(connection.connect(), 1);
    for (const char* name : {"c77", "c80", "c81"}) {
        const std::string frame = frameBytes(name, nullptr);
        // Still connecting, so the three commands are queued and go through write() only when the
        // flush starts.
        connection.sendCommand(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size()));
    }
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    // The flush runs in the drive that completes the connection, so by the time the status leaves
    // NET_CONNECTING it is already NET_CLOSED.
    ASSERT_TRUE(waitFor([&] { return connection.getStatus() != NET_CONNECTING; }, [&] { connection.drive(); }));
    EXPECT_EQ(connection.getStatus(), NET_CLOSED);
    EXPECT_EQ(connection.getQueuedCount(), 0u);
    EXPECT_EQ(connection.writes, 2);
    // Reading until the client's end is closed makes the list of names final before it is
    // compared.
    ASSERT_TRUE(waitFor([&] { return peer.clientClosed(); }, [&] { peer.pump(); }));
    EXPECT_EQ(peer.frameNames(), std::vector<std::string>{"c77"});
}

TEST_F(GameConnectionTest, EveryRequestCarriesItsKeysTheUserIdAndTheGameVersion) {
    // Too large for 32 bits, so a user id narrowed anywhere on the way would not match.
    UserData::getInstance()->userId = 1234567890123LL;
    g_game_version = 31;
    // Requests that take no game argument, such as submitScore(), still send this number under
    // 0xFED5.
    g_game_id = 7;
    Peer peer;
    connectTo(peer);
    struct Case {
        std::string name;
        std::function<void()> send;
        // Fills in the body the request should have; the order of the calls does not matter, since
        // keys are encoded in ascending order.
        std::function<void(XLDataX&)> expected;
    };
    auto text = [](XLDataX& b, std::uint16_t key, const std::string& t) {
        // The length is counted in bytes and not in characters: the two characters of "名字" take 6
        // bytes in UTF-8.
        b.PutUTF8String(key, t.data(), static_cast<int>(t.size()));
    };
    SocketSend* s = SocketSend::instance();
    const std::vector<Case> cases = {
        {"c74", [s] { s->getGameConfig(46, 3, 7, "", "", "", "", "名字"); },
         [&](XLDataX& b) {
             b.PutInt(0xFDA9, 46);
             b.PutInt(0xFF42, 3);
             b.PutInt(0xFED5, 7);
             // Empty texts are still sent in this request, each under its key, whereas
             // modifyUserInfo() leaves its empty ones out.
             for (std::uint16_t key : {0xFF43, 0xFF44, 0xFF45, 0xFF46}) text(b, key, "");
             text(b, 0xFF48, "名字");
         }},
        {"c75", [s] { s->getOrderInfo(1, 20, 5, -1, 3, true); },
         [](XLDataX& b) {
             b.PutInt(0xFE50, 1);
             b.PutInt(0xFE68, 20);
             // The call passes 5 and then -1, yet both keys hold 5: the -1 is replaced by the
             // value before it and does not reach the wire.
             b.PutInt(0xFD6B, 5);
             b.PutInt(0xFD6D, 5);
             b.PutInt(0xFE49, 3);
             b.PutInt(0xFF36, 1);
         }},
        {"c76", [s] { s->modifyUserInfo("", ""); }, [](XLDataX&) {}},
        {"c76", [s] { s->modifyUserInfo("f", "小明"); },
         [&](XLDataX& b) {
             b.PutBytes(0xFE7D, "f", 1);
             text(b, 0xFE72, "小明");
         }},
        {"c77", [s] { s->exeHallPing(); }, [](XLDataX&) {}},
        {"c78", [s] { s->submitScore(8800); },
         [](XLDataX& b) {
             b.PutInt(0xFED5, 7);
             b.PutInt(0xFDF9, 8800);
         }},
        {"c79", [s] { s->getRankData(1, 2); },
         [](XLDataX& b) {
             b.PutInt(0xFED5, 7);
             b.PutInt(0xFDA9, 1);
             b.PutInt(0xFD59, 2);
         }},
        {"c80", [s] { s->getAwardsData(); }, [](XLDataX& b) { b.PutInt(0xFED5, 7); }},
        {"c81", [s] { s->getAward(4); },
         [](XLDataX& b) {
             b.PutInt(0xFED5, 7);
             b.PutInt(0xFDB2, 4);
         }},
        {"c82", [s] { s->useItemById(3); },
         [](XLDataX& b) {
             b.PutInt(0xFDB2, 3);
             b.PutInt(0xFED5, 7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's frame, so that front() is the answer to this case's call.
        peer.clearFrames();
        c.send();
        ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
        const nettest::Frame& f = peer.frames().front();
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.userId, 1234567890123LL);
        EXPECT_EQ(f.gameVersion, 31u);
        EXPECT_EQ(f.cipher, 1);
        XLDataX expected;
        c.expected(expected);
        EXPECT_EQ(encoded(*f.body), encoded(expected));  // keys ascending on the wire
    }
}

// Order requests are limited to one per 2 whole seconds of the clock.
TEST_F(GameConnectionTest, OrderRequestsCloserThanTwoSecondsAreDropped) {
    h().advance(0.5f);  // keep clear of whole-second edges
    struct Case {
        float gap;
        std::size_t sent;
    };
    // With the clock counted from 0, the first pair falls at 3.5 and 4.5, one whole second apart,
    // so the second request is dropped. The next pair falls at 7.5 and 9.5, two apart, and both go
    // out. A gap of 0 drops the repeat again.
    for (const Case& c : {Case{1.0f, 1}, Case{2.0f, 2}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.gap);
        // Moves past the limit left by the previous case, so the first request of each pair is
        // accepted.
        h().advance(3.0f);
        // Nothing empties the queue here, so requests of earlier cases are still in it and only
        // the difference counts.
        const std::size_t before = bean()->getQueuedCount();
        SocketSend::instance()->getOrderInfo(1, 2, 0, 0, 0, false);
        h().advance(c.gap);
        SocketSend::instance()->getOrderInfo(1, 3, 0, 0, 0, false);
        EXPECT_EQ(bean()->getQueuedCount() - before, c.sent);
    }
}

}  // namespace
