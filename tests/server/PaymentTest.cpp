// Paying orders through the payment port, and what survives a restart.
#include <gtest/gtest.h>

#include <cctype>

#include "ServerHarness.h"

namespace servertest {
namespace {

constexpr std::uint16_t kJewels = 0xFE78;
constexpr std::uint16_t kOrderId = 0xFD4E;
const std::string kSecret = "a4b1c9e0f3d2-desk-secret";

// The file ends in a newline that kSecret lacks, while the tests compute their MACs with kSecret
// alone. They match only if the server leaves the line end out of the secret.
std::vector<std::string> argsWithSecret(const TempDir& dir) {
    auto args = baseArgs(dir);
    args.insert(args.end(), {"--pay-secret-file", dir.write("pay.secret", kSecret + "\n")});
    return args;
}

// Places an order for goods and returns its id ("" on failure).
std::string placeOrder(Client& c, std::int64_t user, int goods) {
    if (!c.send("c75", user, ints({{0xFE50, 1}, {0xFE68, goods}, {0xFE49, 1}, {0xFF36, 0}}))) return "";
    auto m = c.expect({"s75"});
    return m.empty() ? "" : textOf(*m[0].body, kOrderId);
}

// The MAC covers the order id alone, not the word COMPLETE or an amount; the jewels credited
// follow from the goods in the stored order. Another secret can be passed to get a MAC the server
// should not accept.
std::string complete(const ServerProcess& server, const std::string& order, const std::string& secret = kSecret) {
    return payRequest(server.payPort(), "COMPLETE " + order + " " + hmacHex(secret, order) + "\n");
}

// Asks with "c74", which the server answers with three messages, the balance being in the third. A
// pushed "n74" still unread would come ahead of them, so tests read expected pushes first. Gives
// -1 if sending fails or no answer comes.
int balance(Client& c, std::int64_t user) {
    if (!c.send("c74", user)) return -1;
    auto m = c.expect({"s744", "s745", "n74"});
    return m.empty() ? -1 : intOf(*m[2].body, kJewels);
}

TEST(GameServerPayment, CompletedOrderCreditsOnceAndTellsEveryConnectionOfThePlayer) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(argsWithSecret(dir)));
    Client phone(server.gamePort()), tablet(server.gamePort()), other(server.gamePort());
    // Besides checking the starting balance, these requests tell the server which player is on
    // each connection, which it must know before it can push a new balance to both devices of user
    // 5.
    ASSERT_EQ(balance(phone, 5), 20);
    ASSERT_EQ(balance(tablet, 5), 20);
    ASSERT_EQ(balance(other, 6), 20);

    const std::string order = placeOrder(phone, 5, 1);  // 60 jewels
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(complete(server, order), "OK 60");
    for (Client* c : {&phone, &tablet}) {
        auto m = c->expect({"n74"});
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(intOf(*m[0].body, kJewels), 80);
    }
    // The MAC is still right the second time, so only the order's own state can stop a second
    // credit. The balance stays at 20 + 60 = 80.
    EXPECT_EQ(complete(server, order), "ERR already-completed");
    EXPECT_EQ(balance(phone, 5), 80);
    EXPECT_EQ(balance(other, 6), 20);  // and no push reached the other player
}

TEST(GameServerPayment, LinesThatProveNothingAreRefused) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(argsWithSecret(dir)));
    Client c(server.gamePort());
    const std::string order = placeOrder(c, 8, 2);
    ASSERT_FALSE(order.empty());
    const std::string mac = hmacHex(kSecret, order);
    std::string flipped = mac;
    // Picks a digit that differs from the present one, so the MAC is wrong whatever it ended in,
    // yet still 64 hex digits.
    flipped.back() = flipped.back() == '0' ? '1' : '0';

    struct Case {
        const char* what;
        std::string line;
        const char* answer;
    };
    // Each line is wrong in one chosen way where possible: the unknown order carries a MAC that is
    // right for its id, and the extra word follows a fully valid line. The answer must therefore
    // name that very reason.
    const Case cases[] = {
        {"MAC under another secret", "COMPLETE " + order + " " + hmacHex("guess", order), "ERR bad-mac"},
        {"last digit changed", "COMPLETE " + order + " " + flipped, "ERR bad-mac"},
        {"MAC cut short", "COMPLETE " + order + " " + mac.substr(0, 63), "ERR bad-mac"},
        {"not hex", "COMPLETE " + order + " " + std::string(64, 'z'), "ERR bad-mac"},
        {"MAC of another order", "COMPLETE " + order + " " + hmacHex(kSecret, order + "x"), "ERR bad-mac"},
        {"unknown order, right MAC", "COMPLETE GSnosuchorder " + hmacHex(kSecret, "GSnosuchorder"),
         "ERR unknown-order"},
        {"unknown word", "PAY " + order + " " + mac, "ERR syntax"},
        {"missing MAC", "COMPLETE " + order, "ERR syntax"},
        {"extra word", "COMPLETE " + order + " " + mac + " 100", "ERR syntax"},
        {"odd characters in the id", "COMPLETE GS'--1 " + mac, "ERR syntax"},
        {"overlong line", std::string(300, 'A'), "ERR syntax"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(payRequest(server.payPort(), k.line + "\n"), k.answer);
    }
    EXPECT_EQ(balance(c, 8), 20);
    // None of that used the order up; a CRLF line end and upper-case hex are fine.
    std::string upper = mac;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(payRequest(server.payPort(), "COMPLETE " + order + " " + upper + "\r\n"), "OK 130");
}

// Orders can still be placed without a secret file, but completing one answers "ERR disabled"
// whatever MAC is given, and the balance stays at 20.
TEST(GameServerPayment, WithoutASecretNoOrderCompletes) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(baseArgs(dir)));
    Client c(server.gamePort());
    const std::string order = placeOrder(c, 9, 1);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(complete(server, order, ""), "ERR disabled");
    EXPECT_EQ(complete(server, order), "ERR disabled");
    EXPECT_EQ(balance(c, 9), 20);
}

TEST(GameServerPersistence, BalancesPropsAndOrdersSurviveARestart) {
    TempDir dir;
    std::string paid, open;
    {
        // The first server lives in its own block, so it is stopped and gone before the second one
        // opens the same folder. It leaves one paid and one open order behind.
        ServerProcess server;
        ASSERT_TRUE(server.start(argsWithSecret(dir)));
        Client c(server.gamePort());
        ASSERT_TRUE(c.send("c82", 11, ints({{0xFED5, 1}, {0xFDB2, 3}})));
        c.expect({"n75", "n74"});  // 5 bombs, 15 jewels
        paid = placeOrder(c, 11, 2);
        open = placeOrder(c, 11, 1);
        ASSERT_EQ(complete(server, paid), "OK 130");
        c.expect({"n74"});
        c.close();
        EXPECT_EQ(server.stop(), 0);
    }
    ServerProcess server;
    ASSERT_TRUE(server.start(argsWithSecret(dir)));
    Client c(server.gamePort());
    // 20 at the start, less 5 for the bombs, plus 130 for the paid order makes 145. The next
    // purchase leaves 140 and brings the bombs to 10, which shows that the first 5 were kept too.
    EXPECT_EQ(balance(c, 11), 145);
    ASSERT_TRUE(c.send("c82", 11, ints({{0xFED5, 1}, {0xFDB2, 3}})));
    auto m = c.expect({"n75", "n74"});
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(intOf(*m[0].body, 0xFD49), 10);
    EXPECT_EQ(intOf(*m[1].body, kJewels), 140);
    EXPECT_EQ(complete(server, paid), "ERR already-completed");
    // The open order can still be paid after the restart, taking the balance from 140 to 200.
    EXPECT_EQ(complete(server, open), "OK 60");
    c.expect({"n74"});
    EXPECT_EQ(balance(c, 11), 200);
}

}  // namespace
}  // namespace servertest
