// The socket state machine and the stream framing, against a scripted peer
// on 127.0.0.1.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "net/NetBean.h"
#include "tests/net/support/Peer.h"

namespace {

using nettest::Peer;
using nettest::rawFrame;
using nettest::waitFor;

class RecordingBean : public NetBean {
public:
    std::vector<std::string> hooks;
    std::vector<std::string> frames;
    std::function<void(RecordingBean&, const std::string&)> onFrame;

    void onCreate() override { hooks.push_back("create"); }
    void onConnected() override { hooks.push_back("connected"); }
    void onDisconnected() override { hooks.push_back("disconnected"); }
    void onConnectError() override { hooks.push_back("connectError"); }
    void onConnectTimeout() override { hooks.push_back("connectTimeout"); }
    void onMessage(const std::uint8_t* data, int length) override {
        frames.emplace_back(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        if (onFrame) onFrame(*this, frames.back());
    }
};

class NetBeanTest : public ::testing::Test {
protected:
    engine::testing::Harness h;  // virtual clock and log capture

    void connect(RecordingBean& bean, Peer& peer) {
        ASSERT_TRUE(bean.setAddress("127.0.0.1", peer.port()));
        ASSERT_EQ(bean.connect(), 1);
        ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
        ASSERT_TRUE(waitFor([&] { return bean.isConnected(); }, [&] { bean.drive(); }));
        bean.hooks.clear();
    }
    // Drives until the bean has taken `bytes` more bytes off the socket
    // (into frames or pending bytes), or the connection ends.
    bool settle(RecordingBean& bean, std::size_t total) {
        return waitFor(
            [&] {
                std::size_t seen = bean.getPendingSize();
                for (const auto& f : bean.frames) seen += f.size();
                return seen >= total || bean.getStatus() != NET_CONNECTED;
            },
            [&] { bean.drive(); });
    }
};

std::string body(std::size_t n, char fill) { return std::string(n, fill); }

// Frames are cut by the plain length (offset 15) when the cipher byte is 0
// and by the wire length (offset 11) when it is 1; each case sends the
// chunks one by one and lists the frames delivered after each chunk.
TEST_F(NetBeanTest, CutsFramesOutOfTheStream) {
    const std::string plain = rawFrame(0, 999, 4, body(4, 'p'));       // wire length ignored
    const std::string tea = rawFrame(1, 16, 3, body(16, 't'));         // plain length ignored
    const std::string empty = rawFrame(0, 0, 0, "");
    const std::string big = rawFrame(1, 9000, 9000, body(9000, 'b'));  // over one 8192-byte read
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::size_t> framesAfter;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"two frames in one read", {plain + tea}, {2}, {plain, tea}},
        {"one frame over three reads", {tea.substr(0, 5), tea.substr(5, 14), tea.substr(19)}, {0, 0, 1}, {tea}},
        {"header split after the length field", {plain.substr(0, 18), plain.substr(18) + empty}, {0, 2}, {plain, empty}},
        {"a frame with no body", {empty + empty}, {2}, {empty, empty}},
        {"a frame larger than one read", {big + plain}, {2}, {big, plain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer;
        RecordingBean bean;
        connect(bean, peer);
        std::size_t sent = 0;
        for (std::size_t i = 0; i < c.chunks.size(); ++i) {
            peer.send(c.chunks[i]);
            sent += c.chunks[i].size();
            ASSERT_TRUE(settle(bean, sent));
            EXPECT_EQ(bean.frames.size(), c.framesAfter[i]) << "after chunk " << i;
        }
        EXPECT_EQ(bean.frames, c.expected);
        EXPECT_EQ(bean.getPendingSize(), 0u);
        EXPECT_TRUE(bean.hooks.empty());
    }
}

TEST_F(NetBeanTest, ConnectResultsAndHooks) {
    RecordingBean idle;
    EXPECT_FALSE(idle.setAddress("", -1));
    EXPECT_EQ(idle.connect(), -1);  // no address: nothing is tried
    EXPECT_EQ(idle.getStatus(), NET_IDLE);
    EXPECT_FALSE(idle.setAddress("300.1.1.1", 80));
    EXPECT_FALSE(idle.setAddress("127.0.0.1", 70000));
    EXPECT_EQ(idle.connect(), -1);

    // Refused: a failure, whatever the socket error, and it ends closed.
    RecordingBean refused;
    ASSERT_TRUE(refused.setAddress("127.0.0.1", nettest::refusedPort()));
    ASSERT_EQ(refused.connect(), 1);
    ASSERT_TRUE(waitFor([&] { return refused.getStatus() != NET_CONNECTING; }, [&] { refused.drive(); }));
    EXPECT_EQ(refused.hooks, (std::vector<std::string>{"create", "connectError"}));
    EXPECT_EQ(refused.getStatus(), NET_CLOSED);
    EXPECT_TRUE(h.logContains("NetBean Close"));

    // Up: a second connect changes nothing.
    Peer peer;
    RecordingBean up;
    connect(up, peer);
    EXPECT_EQ(up.connect(), -3);
    EXPECT_TRUE(up.isConnected());
}

// A listener whose one-place backlog is taken keeps the next connect
// pending: it times out after 15 whole seconds of the (virtual) clock.
TEST_F(NetBeanTest, APendingConnectTimesOutAfterFifteenSeconds) {
    Peer full(0);
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(full.port()));
    ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ASSERT_TRUE(waitFor([&] {
        pollfd p{filler, POLLOUT, 0};
        return ::poll(&p, 1, 0) > 0;
    }));

    RecordingBean bean;
    ASSERT_TRUE(bean.setAddress("127.0.0.1", full.port()));
    ASSERT_EQ(bean.connect(), 1);
    EXPECT_EQ(bean.connect(), -2);
    h.advance(14.0f);
    bean.drive();
    EXPECT_EQ(bean.getStatus(), NET_CONNECTING);
    h.advance(1.05f);
    bean.drive();
    EXPECT_EQ(bean.hooks, (std::vector<std::string>{"create", "connectTimeout"}));
    EXPECT_EQ(bean.getStatus(), NET_CLOSED);
    ::close(filler);
}

TEST_F(NetBeanTest, PeerCloseAndResetEndTheConnection) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "orderly close");
        Peer peer;
        RecordingBean bean;
        connect(bean, peer);
        h.clearLog();
        reset ? peer.reset() : peer.close();
        ASSERT_TRUE(waitFor([&] { return bean.getStatus() != NET_CONNECTED; }, [&] { bean.drive(); }));
        EXPECT_EQ(bean.hooks, (std::vector<std::string>{"disconnected"}));
        EXPECT_EQ(bean.getStatus(), NET_CLOSED);
        EXPECT_TRUE(h.logContains(reset ? "NetBean::drive nLen>=0 len=-1" : "NetBean::drive nLen>=0 len=0"));
        EXPECT_TRUE(h.logContains("NetBean Close"));
    }
}

// Writing to a peer that has reset must not raise SIGPIPE (which would end
// this test program): the failed send closes the connection instead.
TEST_F(NetBeanTest, WritingToAResetPeerClosesWithoutASignal) {
    Peer peer;
    RecordingBean bean;
    connect(bean, peer);
    peer.reset();
    ASSERT_TRUE(waitFor([&] {
        pollfd p{bean.getSocket().fd(), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }));
    const std::string frame = rawFrame(0, 0, 4, "ping");
    for (int i = 0; i < 4 && bean.isConnected(); ++i) {
        bean.write(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size()));
    }
    EXPECT_EQ(bean.getStatus(), NET_CLOSED);
    EXPECT_EQ(bean.hooks, (std::vector<std::string>{"disconnected"}));
}

// A frame announcing more than the limit closes the connection at once,
// instead of buffering without end; a frame right at the limit waits.
TEST_F(NetBeanTest, ABodyLengthOverTheLimitClosesTheConnection) {
    struct Case {
        std::uint8_t cipher;
        std::uint32_t length;
        bool closes;
    };
    for (const Case& c : {Case{1, NetBean::kMaxBodyLength + 1, true}, Case{0, 0xFFFFFFFFu, true},
                          Case{1, NetBean::kMaxBodyLength, false}}) {
        SCOPED_TRACE(c.length);
        Peer peer;
        RecordingBean bean;
        connect(bean, peer);
        peer.send(rawFrame(c.cipher, c.length, c.length, "only a little"));
        ASSERT_TRUE(settle(bean, 19 + 13));
        EXPECT_EQ(bean.getStatus(), c.closes ? NET_CLOSED : NET_CONNECTED);
        EXPECT_EQ(bean.hooks, c.closes ? std::vector<std::string>{"disconnected"} : std::vector<std::string>{});
        EXPECT_EQ(bean.getPendingSize(), c.closes ? 0u : 32u);
        EXPECT_TRUE(bean.frames.empty());
    }
}

// What the socket does not take at once waits, in order, and goes out when
// the peer reads again: no frame is dropped and none is cut.
TEST_F(NetBeanTest, WritesThatDoNotFitWaitInOrder) {
    Peer peer;
    RecordingBean bean;
    connect(bean, peer);
    const int small = 4096;
    ::setsockopt(bean.getSocket().fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

    std::vector<std::string> sent;
    for (int i = 0; i < 300; ++i) {
        std::string payload = std::to_string(i) + ":" + std::string(2000, static_cast<char>('a' + i % 26));
        sent.push_back(rawFrame(0, 0, static_cast<std::uint32_t>(payload.size()), payload));
        bean.write(reinterpret_cast<const std::uint8_t*>(sent.back().data()), static_cast<int>(sent.back().size()));
    }
    EXPECT_GT(bean.getUnsentSize(), 0u);  // the peer has not read: most of it waits
    EXPECT_TRUE(bean.isConnected());
    EXPECT_TRUE(h.logContains("write sockIsNotWritable"));

    std::size_t total = 0;
    for (const auto& f : sent) total += f.size();
    ASSERT_TRUE(waitFor([&] { return peer.bytesReceived() >= total; },
                        [&] {
                            peer.pump();
                            bean.drive();
                        },
                        10000));
    ASSERT_EQ(peer.frames().size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        ASSERT_EQ(peer.frames()[i].raw, sent[i]) << i;
    }
    EXPECT_EQ(bean.getUnsentSize(), 0u);
    EXPECT_TRUE(bean.isConnected());
}

// A hook inside the framing loop that closes (an observer whose send
// failed) or reconnects stops the loop: the rest of that read is dropped,
// nothing is read from freed bytes, and a new connection starts clean.
TEST_F(NetBeanTest, AHookThatClosesOrReconnectsStopsTheFramingLoop) {
    const std::string first = rawFrame(0, 0, 5, "first");
    const std::string second = rawFrame(0, 0, 6, "second");
    for (bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "reconnect" : "close");
        Peer peer;
        RecordingBean bean;
        connect(bean, peer);
        bean.onFrame = [&](RecordingBean& self, const std::string&) {
            self.close();
            if (reconnect) self.connect();
        };
        peer.send(first + second);
        ASSERT_TRUE(waitFor([&] { return !bean.frames.empty(); }, [&] { bean.drive(); }));
        EXPECT_EQ(bean.frames, std::vector<std::string>{first});
        EXPECT_EQ(bean.getPendingSize(), 0u);
        EXPECT_EQ(bean.getStatus(), reconnect ? NET_CONNECTING : NET_CLOSED);
        if (!reconnect) continue;
        bean.onFrame = nullptr;
        ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
        ASSERT_TRUE(waitFor([&] { return bean.isConnected(); }, [&] { bean.drive(); }));
        peer.send(second);
        ASSERT_TRUE(waitFor([&] { return bean.frames.size() == 2; }, [&] { bean.drive(); }));
        EXPECT_EQ(bean.frames.back(), second);
    }
}

// Readiness is asked with poll, so a descriptor number beyond what a
// select set holds works like any other.
TEST_F(NetBeanTest, ASocketNumberedBeyondTheSelectLimitWorks) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlim_t wanted = FD_SETSIZE + 64;
    if (limit.rlim_cur < wanted) {
        if (limit.rlim_max < wanted) GTEST_SKIP() << "the descriptor limit is too low";
        rlimit raised = limit;
        raised.rlim_cur = wanted;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);
    }
    Peer peer;
    std::vector<int> fillers;
    const int devnull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    for (int fd = ::dup(devnull); fd >= 0 && fd < FD_SETSIZE + 8; fd = ::dup(devnull)) fillers.push_back(fd);
    RecordingBean bean;
    connect(bean, peer);
    EXPECT_GE(bean.getSocket().fd(), FD_SETSIZE);
    const std::string frame = rawFrame(0, 0, 4, "high");
    peer.send(frame);
    ASSERT_TRUE(settle(bean, frame.size()));
    EXPECT_EQ(bean.frames, std::vector<std::string>{frame});
    bean.write(reinterpret_cast<const std::uint8_t*>(frame.data()), static_cast<int>(frame.size()));
    ASSERT_TRUE(waitFor([&] { return peer.frames().size() == 1; }, [&] { peer.pump(); }));
    bean.close();
    for (int fd : fillers) ::close(fd);
    ::close(devnull);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace
