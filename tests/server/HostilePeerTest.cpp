// Peers that do not speak the protocol, or stop in the middle of it: the
// server drops them and keeps serving everyone else.
#include <gtest/gtest.h>

#include <functional>

#include "ServerHarness.h"

namespace servertest {
namespace {

// Builds a 19-byte frame header: 11 leading bytes ending in the cipher flag, then the two lengths
// with the highest byte first. A length of 20 becomes 00 00 00 14. No body is added, so a case
// that needs one appends it.
std::vector<std::uint8_t> header(std::uint8_t cipher, std::uint32_t wire, std::uint32_t plain) {
    std::vector<std::uint8_t> h = {0x3C, 0x67, 0x2E, 0x94, 0x00, 0x0A, 0, 0, 0, 20, cipher};
    for (std::uint32_t v : {wire, plain}) {
        for (int shift = 24; shift >= 0; shift -= 8) h.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return h;
}

// Takes the frame by value, so the caller's copy stays whole. The division rounds down, so any
// non-empty frame comes out incomplete.
std::vector<std::uint8_t> half(std::vector<std::uint8_t> frame) {
    frame.resize(frame.size() / 2);
    return frame;
}

std::unique_ptr<XLDataX> useItem(int item) { return ints({{0xFED5, 1}, {0xFDB2, item}}); }

TEST(GameServerHostilePeers, ServerDropsThemAndKeepsServingTheOthers) {
    TempDir dir;
    ServerProcess server;
    auto args = baseArgs(dir);
    args.insert(args.end(), {"--start-jewels", "1000"});
    ASSERT_TRUE(server.start(args));
    Client good(server.gamePort());
    ASSERT_TRUE(good.send("c74", 77));
    good.expect({"s744", "s745", "n74"});

    struct Case {
        const char* what;
        std::function<bool(Client&)> act;  // false when the act itself failed
        bool serverCloses;  // otherwise the peer goes away by itself
    };
    const Case cases[] = {
        {"garbage bytes", [](Client& c) { return c.sendRaw(std::vector<std::uint8_t>(64, 0xAB)); }, true},
        {"huge declared wire length",
         [](Client& c) { return c.sendRaw(header(1, 0x7FFFFFF8u, 0x7FFFFFF0u)); }, true},
        {"huge declared plain length, cipher off",
         [](Client& c) { return c.sendRaw(header(0, 16, 2u << 20)); }, true},
        {"wire length not a whole number of cipher blocks",
         [](Client& c) {
             // The 20 declared bytes are really sent, so the server has a full frame and must
             // refuse it for its length rather than wait for more.
             auto h = header(1, 20, 20);
             h.resize(h.size() + 20, 0x11);
             return c.sendRaw(h);
         },
         true},
        {"cipher flag 2",
         [](Client& c) {
             auto h = header(2, 8, 8);
             h.resize(h.size() + 8, 0);
             return c.sendRaw(h);
         },
         true},
        {"user id switch on one connection",
         [](Client& c) {
             // Waiting for the answer makes sure the server has handled a message from user 500 on
             // this connection before the same connection claims to be user 77.
             if (!c.send("c77", 500)) return false;
             if (c.expect({"s77"}).empty()) return false;
             return c.send("c82", 77, useItem(1));  // speaking for the good player
         },
         true},
        {"frame cut off, then closed",
         [](Client& c) {
             bool ok = c.sendRaw(half(frameBytes("c82", 501, useItem(1))));
             c.close();
             return ok;
         },
         false},
        {"reset in the middle of a frame",
         [](Client& c) {
             bool ok = c.sendRaw(half(frameBytes("c82", 502, useItem(1))));
             c.reset();
             return ok;
         },
         false},
    };
    // Running totals across all cases: each round the good player buys once, 5 bombs for 5 jewels,
    // so after eight rounds it holds 40 bombs and 960 jewels. A purchase made by a hostile peer in
    // its name would throw off the sums from then on.
    int expectedBombs = 0;
    int expectedJewels = 1000;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Client hostile(server.gamePort());
        ASSERT_TRUE(hostile.connected());
        ASSERT_TRUE(k.act(hostile));
        // In the other cases the client has already closed or reset its own socket, so there is no
        // server close to wait for.
        if (k.serverCloses) {
            EXPECT_TRUE(hostile.closedByServer());
        }

        // The good player is served as before, and nobody spent its jewels.
        ASSERT_TRUE(good.send("c82", 77, useItem(1)));
        auto m = good.expect({"n75", "n74"});
        ASSERT_EQ(m.size(), 2u);
        expectedBombs += 5;
        expectedJewels -= 5;
        EXPECT_EQ(intOf(*m[0].body, 0xFD49), expectedBombs);
        EXPECT_EQ(intOf(*m[1].body, 0xFE78), expectedJewels);
        // So is a newcomer.
        Client fresh(server.gamePort());
        ASSERT_TRUE(fresh.send("c77", 600));
        fresh.expect({"s77"});
    }
    // A peer could also do harm that shows only later, so the process must still be up and exit
    // with status 0 when stopped.
    EXPECT_TRUE(server.running());
    EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace servertest
