// Peers that hold the server's resources without finishing their frames: a
// frame that stops arriving, many connections from one host, many large
// unfinished frames. The server closes them and keeps serving everyone else.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerHarness.h"

namespace servertest {
namespace {

// The first bytes of a header that announces a body of `body` bytes (cipher 1).
std::vector<std::uint8_t> headerOf(std::uint32_t body) {
    std::vector<std::uint8_t> h = {0x3C, 0x67, 0x2E, 0x94, 0x00, 0x0A, 0, 0, 0, 20, 1};
    for (std::uint32_t v : {body, body}) {
        for (int shift = 24; shift >= 0; shift -= 8) h.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return h;
}

bool served(Client& c, std::int64_t user) { return c.send("c77", user) && c.expect({"s77"}).size() == 1; }

int countOf(const std::string& log, const std::string& text) {
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// A connection that stops in the middle of a frame is closed once no byte
// came for the time-out; one that rests between whole frames stays, as a
// client between two heartbeats does.
TEST(GameServerSlowPeers, AnUnfinishedFrameTimesOutAnIdleConnectionDoesNot) {
    TempDir dir;
    ServerProcess server;
    auto args = baseArgs(dir);
    args.insert(args.end(), {"--frame-timeout", "1"});
    ASSERT_TRUE(server.start(args));

    Client idle(server.gamePort());
    ASSERT_TRUE(served(idle, 70));
    Client slow(server.gamePort());
    auto header = headerOf(64);
    header.resize(10);  // ten bytes of a header, then nothing
    ASSERT_TRUE(slow.sendRaw(header));
    Client trickle(server.gamePort());
    ASSERT_TRUE(trickle.sendRaw(header));

    const auto start = std::chrono::steady_clock::now();
    // A byte every half second keeps the frame alive, however slow it is.
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(trickle.sendRaw({0x3C}));
    }
    EXPECT_TRUE(slow.closedByServer());
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 1.0);
    EXPECT_TRUE(served(idle, 70));  // 2 s without a byte, between whole frames
    EXPECT_TRUE(trickle.closedByServer());  // it stopped trickling
    EXPECT_NE(server.log().find("no byte of an unfinished frame for 1000 ms"), std::string::npos) << server.log();
    EXPECT_EQ(server.stop(), 0);
}

// One host gets a bounded share of the connections; its refusals are
// collapsed in the log; the other hosts are served.
TEST(GameServerSlowPeers, OneHostCannotTakeEverySlot) {
    TempDir dir;
    ServerProcess server;
    auto args = baseArgs(dir);
    args.insert(args.end(), {"--per-address", "8"});
    ASSERT_TRUE(server.start(args));

    std::vector<std::unique_ptr<Client>> flood;
    for (int i = 0; i < 8; ++i) {
        flood.push_back(std::make_unique<Client>(server.gamePort(), "127.0.0.2"));
        ASSERT_TRUE(flood.back()->connected());
    }
    Client local(server.gamePort());
    ASSERT_TRUE(served(local, 71));  // another address: served
    for (int i = 0; i < 30; ++i) {
        Client extra(server.gamePort(), "127.0.0.2");
        ASSERT_TRUE(extra.connected());
        EXPECT_TRUE(extra.closedByServer());
    }
    EXPECT_TRUE(served(*flood.front(), 72));  // the host's first eight still are
    flood.pop_back();
    // Its slot is free again once the server has seen the close.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (server.log().find(": closed") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Client again(server.gamePort(), "127.0.0.2");
    EXPECT_TRUE(served(again, 73));
    EXPECT_EQ(server.stop(), 0);
    const std::string log = server.log();
    const std::string refusal = "game 127.0.0.2: refused, 8 game connections open from this address";
    EXPECT_GE(countOf(log, refusal), 1) << log;
    EXPECT_LE(countOf(log, refusal), 20) << log;  // 30 refusals, at most ten lines a second
    EXPECT_NE(log.find("repeated"), std::string::npos) << log;
}

// Large unfinished frames from many connections: the server holds a bounded
// total and closes the connections that hold the most.
TEST(GameServerSlowPeers, UnfinishedFramesTogetherHoldABoundedTotal) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(baseArgs(dir)));
    constexpr std::uint32_t kBody = 1u << 20;  // the largest body a frame may announce
    constexpr int kPeers = 40;                 // 40 MiB sent, over the 24 MiB bound
    std::vector<std::unique_ptr<Client>> peers;
    std::vector<std::uint8_t> almost = headerOf(kBody);
    almost.resize(almost.size() + kBody - 100, 0x55);
    for (int i = 0; i < kPeers; ++i) {
        peers.push_back(std::make_unique<Client>(server.gamePort()));
        ASSERT_TRUE(peers.back()->sendRaw(almost) || i > 0);  // a closed peer may fail to send
    }
    Client good(server.gamePort());
    EXPECT_TRUE(served(good, 74));
    const std::string closing = "the most while all connections hold";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (countOf(server.log(), closing) < kPeers - 24 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int closed = 0;
    for (auto& p : peers) closed += p->closedByServer(50);
    EXPECT_GE(closed, kPeers - 24);
    EXPECT_LT(closed, kPeers);
    EXPECT_TRUE(served(good, 74));
    EXPECT_EQ(server.stop(), 0);
    EXPECT_EQ(countOf(server.log(), closing), closed) << server.log();
}

}  // namespace
}  // namespace servertest
