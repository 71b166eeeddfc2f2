// A hostile server: whatever it sends, the client neither crashes nor
// hangs, raises no event it should not, and loses no request: requests made
// before the attack reach the server, and after it the client either still
// serves the connection or has closed it cleanly and serves the next one.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "net/CGameNetBean.h"
#include "net/NetBean.h"
#include "net/SocketSend.h"
#include "net/codec/XLDataX.h"
#include "tests/net/support/NetFixture.h"

namespace {

using nettest::EventLog;
using nettest::frameBytes;
using nettest::Peer;
using nettest::rawFrame;
using nettest::waitFor;

std::string garbage(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
}

class HostilePeerTest : public nettest::NetFixture {};

TEST_F(HostilePeerTest, NoCrashNoHangNoLostRequest) {
    struct Case {
        const char* name;
        std::function<void(Peer&)> attack;
        bool closes;  // the client ends the connection
    };
    const std::string frame = frameBytes("n75", nullptr);
    const std::vector<Case> cases = {
        {"garbage bytes", [](Peer& p) { p.send(garbage(5000, 1)); }, true},
        {"garbage after the magic",
         [](Peer& p) { p.send(rawFrame(1, 48, 48, garbage(48, 2)) + rawFrame(0, 0, 30, garbage(30, 3))); }, false},
        {"a huge declared length", [](Peer& p) { p.send(rawFrame(1, 0x7FFFFFF0u, 16, garbage(64, 4))); }, true},
        {"a frame cut off forever", [&](Peer& p) { p.send(frame.substr(0, frame.size() - 5)); }, false},
        {"a reset mid-frame",
         [&](Peer& p) {
             p.send(frame.substr(0, 25));
             p.reset();
         },
         true},
        {"an impersonated local event",
         [](Peer& p) {
             auto body = std::make_unique<XLDataX>();
             body->PutInt(1, 1);
             p.send(frameBytes("kEventVideoCallBack", std::move(body)) + frameBytes("event_network_error", nullptr) +
                    frameBytes("EVENT_NETWORK_CHANGE", nullptr));
         },
         false},
        {"many small frames at once",
         [](Peer& p) {
             std::string flood;
             const std::string one = frameBytes("s80", nullptr, 0);
             while (flood.size() < (NetBean::kMaxReadPerDrive * 3) / 2) flood += one;
             p.post(flood);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer;
        connectTo(peer);
        auto events = EventLog::create({"kEventVideoCallBack", "EVENT_NETWORK_CHANGE", "event_network_error", "n75"});
        SocketSend::instance()->getAward(1);  // made before the attack
        ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
        EXPECT_EQ(peer.frameNames(), std::vector<std::string>{"c81"});

        c.attack(peer);
        // Frames run (each drive bounded) until the client has read all or closed.
        ASSERT_TRUE(stepUntil(peer,
                              [&] {
                                  return !bean()->isConnected() ||
                                         (peer.outboxEmpty() && !waitClientReadable() &&
                                          bean()->getPendingSize() < 64);
                              },
                              2000));
        EXPECT_EQ(!bean()->isConnected(), c.closes);
        if (c.closes) {
            EXPECT_EQ(events->events(), std::vector<std::string>{"event_network_error"});
            // The next connection works.
            peer.close();
            connectTo(peer);
        } else {
            EXPECT_TRUE(events->events().empty());
        }
        SocketSend::instance()->useItemById(2);  // made after it
        ASSERT_TRUE(waitFor([&] { return !peer.frames().empty() && peer.frames().back().name == "c82"; },
                            [&] { peer.pump(); }));
        bean()->close();
    }
}

}  // namespace
