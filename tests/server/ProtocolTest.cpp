// The game requests over a real loopback connection: what each one answers,
// in which order, with which keys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <set>

#include "ServerHarness.h"

namespace servertest {
namespace {

constexpr std::uint16_t kGameId = 0xFED5;
constexpr std::uint16_t kItemId = 0xFDB2;
constexpr std::uint16_t kPropCount = 0xFD49;
constexpr std::uint16_t kJewels = 0xFE78;
constexpr std::uint16_t kList = 0xFF39;
constexpr std::uint16_t kResult = 0xFF3A;

// Lengths are passed in bytes, not characters: 玩家一 goes out as 9 bytes of UTF-8. The four keys in
// the loop are present with length 0, which is not the same as leaving them out.
std::unique_ptr<XLDataX> gameConfigBody(const std::string& nickname) {
    auto body = ints({{0xFDA9, 1}, {0xFF42, 3}, {kGameId, 1}});
    for (std::uint16_t key : {0xFF43, 0xFF44, 0xFF45, 0xFF46}) body->PutUTF8String(key, "", 0);
    body->PutUTF8String(0xFF48, nickname.data(), static_cast<int>(nickname.size()));
    return body;
}

std::unique_ptr<XLDataX> useItem(int item) { return ints({{kGameId, 1}, {kItemId, item}}); }

// Nothing else is on its way: a ping's answer is the very next frame.
void expectNothingMore(Client& c, std::int64_t user) {
    // Works because replies on one connection arrive in order: a stray frame would be read where
    // s77 is expected and fail by its name. An ASSERT here leaves only this helper, so the calling
    // test runs on.
    ASSERT_TRUE(c.send("c77", user));
    c.expect({"s77"});
}

TEST(GameServerProtocol, FirstRequestGetsCatalogueConfigurationAndBalanceInOrder) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(baseArgs(dir)));
    Client c(server.gamePort());
    ASSERT_TRUE(c.send("c74", 1001, gameConfigBody("玩家一")));
    auto m = c.expect({"s744", "s745", "n74"});
    // expect() returns an empty vector after a mismatch and records only a non-fatal failure, so
    // the size must be asserted before m is indexed.
    ASSERT_EQ(m.size(), 3u);
    for (const Message& msg : m) EXPECT_EQ(msg.userId, 1001);

    // Six goods, each with every key the store reads.
    int count = 0;
    ASSERT_TRUE(m[0].body->GetDataXArraySize(kList, count));
    ASSERT_EQ(count, 6);
    // Sets reveal duplicates: two goods sharing an id would leave 5 entries instead of 6.
    std::set<int> ids;
    std::set<float> prices;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<IDataX> goods;
        ASSERT_TRUE(m[0].body->GetDataXArrayElement(kList, i, goods));
        std::int16_t order = 0;
        float price = 0;
        ids.insert(intOf(*goods, 0xFE3F));
        EXPECT_FALSE(textOf(*goods, 0xFE40).empty());
        // A missing key reads as intOf's fallback, -12345, so this one comparison rejects both an
        // absent and a non-positive value.
        EXPECT_GT(intOf(*goods, 0xFE43), 0);
        EXPECT_TRUE(goods->GetFloat(0xFE44, price));
        EXPECT_GT(price, 0.0f);
        prices.insert(price);
        EXPECT_TRUE(goods->GetShort(0xFE49, order));
    }
    EXPECT_EQ(ids.size(), 6u);
    // 6.0 has an exact float representation, so looking it up by equality is reliable; a price
    // such as 0.99 would depend on rounding.
    EXPECT_EQ(prices.count(6.0f), 1u);

    // The configuration text: JSON with the four advertisement settings.
    auto config = nlohmann::json::parse(textOf(*m[1].body, kList), nullptr, false);
    ASSERT_TRUE(config.is_object());
    for (const char* k : {"minLeven", "levelInterval", "splashOn", "bannerOff"}) {
        // contains() has to come first: operator[] on a non-const JSON object would insert a null
        // under a missing key.
        EXPECT_TRUE(config.contains(k) && config[k].is_number_integer()) << k;
    }

    // baseArgs() passes no --start-jewels, so 20 is the server's default balance for a new player.
    EXPECT_EQ(intOf(*m[2].body, kJewels), 20);
    expectNothingMore(c, 1001);
}

TEST(GameServerProtocol, ItemPurchasesSpendJewelsWhileTheyLast) {
    TempDir dir;
    ServerProcess server;
    auto args = baseArgs(dir);
    args.insert(args.end(), {"--start-jewels", "12"});
    ASSERT_TRUE(server.start(args));
    Client c(server.gamePort());

    struct Step {
        const char* what;
        // A function pointer rather than a ready body: send() takes ownership of what it gets, so
        // each step builds a fresh one and the table can stay const.
        std::unique_ptr<XLDataX> (*body)();
        bool granted;
        int count;    // new prop count when granted
        int balance;  // jewels after a grant
    };
    // The steps share one player and depend on their order. Item 1 costs 5 jewels and adds 5
    // props: 12 - 5 = 7 with 5 props, then 7 - 5 = 2 with 10 props. The refusals that follow start
    // from those 2 jewels.
    const Step steps[] = {
        {"hints, first five", [] { return useItem(1); }, true, 5, 7},
        {"hints, five more add up", [] { return useItem(1); }, true, 10, 2},
        {"two jewels are not enough", [] { return useItem(2); }, false, 0, 0},
        {"unknown item", [] { return useItem(99); }, false, 0, 0},
        {"no item key", [] { return ints({{kGameId, 1}}); }, false, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(c.send("c82", 7, s.body()));
        if (s.granted) {
            auto m = c.expect({"n75", "n74"});
            ASSERT_EQ(m.size(), 2u);
            EXPECT_EQ(intOf(*m[0].body, kPropCount), s.count);
            // Both granted steps buy item 1, so the id is fixed here; a granted step for another
            // item would need its own column.
            EXPECT_EQ(intOf(*m[0].body, kItemId), 1);
            EXPECT_EQ(intOf(*m[1].body, kJewels), s.balance);
        } else {
            c.expect({"n76"});
        }
        expectNothingMore(c, 7);  // a refusal brings no balance push
    }

    // A player who is not logged in (user id 0) buys nothing, whatever the jewels.
    Client anonymous(server.gamePort());
    // The same request was granted to player 7 above, so the user id is what makes the difference
    // here.
    ASSERT_TRUE(anonymous.send("c82", 0, useItem(1)));
    anonymous.expect({"n76"});
    expectNothingMore(anonymous, 0);
}

TEST(GameServerProtocol, OrdersNameTheirGoodsAndAreUnique) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(baseArgs(dir)));
    Client c(server.gamePort());

    // Gives back the body of the s75 reply, or null when sending failed or another frame came.
    // Callers must test the pointer before they read from it.
    auto order = [&](std::int64_t user, int goods) -> std::unique_ptr<IDataX> {
        auto body = ints({{0xFE50, 1}, {0xFE68, goods}, {0xFD6B, 0}, {0xFD6D, 0}, {0xFE49, 3}, {0xFF36, 0}});
        if (!c.send("c75", user, std::move(body))) return nullptr;
        auto m = c.expect({"s75"});
        return m.empty() ? nullptr : std::move(m[0].body);
    };
    auto first = order(42, 3);
    auto second = order(42, 3);
    ASSERT_TRUE(first && second);
    for (const IDataX* r : {first.get(), second.get()}) {
        EXPECT_EQ(intOf(*r, kResult), 0);
        EXPECT_EQ(intOf(*r, 0xFE50), 1);
        EXPECT_EQ(intOf(*r, 0xFE68), 3);
        EXPECT_FALSE(textOf(*r, 0xFD4E).empty());
        EXPECT_TRUE(hasKey(*r, 0xFE4F));
        EXPECT_TRUE(hasKey(*r, 0xFD6C));
    }
    // Both start at 0, so if neither reply carried the number, the inequality below would fail as
    // well.
    std::int64_t n1 = 0, n2 = 0;
    EXPECT_TRUE(first->GetInt64(0xFDE4, n1));
    EXPECT_TRUE(second->GetInt64(0xFDE4, n2));
    EXPECT_NE(n1, n2);
    EXPECT_NE(textOf(*first, 0xFD4E), textOf(*second, 0xFD4E));

    // Goods 77 is not in the catalogue. The refusal still arrives as s75, told apart by a non-zero
    // result and by the absence of the order text under 0xFD4E.
    auto unknown = order(42, 77);
    ASSERT_TRUE(unknown);
    EXPECT_NE(intOf(*unknown, kResult), 0);
    EXPECT_FALSE(hasKey(*unknown, 0xFD4E));
}

TEST(GameServerProtocol, EveryOtherRequestGetsItsReply) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(baseArgs(dir)));
    Client c(server.gamePort());

    auto nickname = [](const char* text) {
        auto body = std::make_unique<XLDataX>();
        body->PutBytes(0xFE7D, "f", 1);
        body->PutUTF8String(0xFE72, text, static_cast<int>(std::strlen(text)));
        return body;
    };
    // Each case owns its request body, which the loop moves out; that is why the array is not
    // const and a case can be sent only once.
    struct Case {
        const char* request;
        std::unique_ptr<XLDataX> body;
        const char* reply;
        // -12345 is also intOf's fallback, so comparing against it checks that the reply has no
        // result key at all.
        int result;      // under 0xFF3A; -12345 for none
        int score = -1;  // under 0xFDF9 when not -1
    };
    // Order matters, as all cases act for player 55. c76 stores the nickname, the first c78 sets
    // 500, the second offers 300 and still gets 500 back, and c79 then lists one row with that
    // nickname and score. Moving c79 up would break its row check.
    Case cases[] = {
        {"c76", nickname("方块高手"), "s76", 0},
        {"c77", nullptr, "s77", -12345},
        {"c78", ints({{kGameId, 1}, {0xFDF9, 500}}), "s78", 0, 500},
        {"c78", ints({{kGameId, 1}, {0xFDF9, 300}}), "s78", 0, 500},  // the best stays
        {"c78", ints({{kGameId, 1}}), "s78", 3},
        {"c79", ints({{kGameId, 1}, {0xFDA9, 0}, {0xFD59, 5}}), "s79", 0},
        {"c80", ints({{kGameId, 1}}), "s80", 0},
        {"c81", ints({{kGameId, 1}, {kItemId, 4}}), "s81", 1},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.request);
        ASSERT_TRUE(c.send(k.request, 55, std::move(k.body)));
        auto m = c.expect({k.reply});
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(intOf(*m[0].body, kResult), k.result);
        if (k.score >= 0) {
            EXPECT_EQ(intOf(*m[0].body, 0xFDF9), k.score);
        }
        // Wrapped in std::string so that the text is compared, not the addresses of two literals.
        if (std::string(k.reply) == "s79") {
            int rows = 0;
            ASSERT_TRUE(m[0].body->GetDataXArraySize(kList, rows));
            ASSERT_EQ(rows, 1);
            std::unique_ptr<IDataX> row;
            ASSERT_TRUE(m[0].body->GetDataXArrayElement(kList, 0, row));
            EXPECT_EQ(textOf(*row, 0xFF48), "方块高手");
            EXPECT_EQ(intOf(*row, 0xFDF9), 500);
        }
    }
    // An unknown command is ignored and the connection goes on.
    ASSERT_TRUE(c.send("c99", 55));
    expectNothingMore(c, 55);
}

TEST(GameServerProtocol, TwoClientsAtOnceKeepTheirOwnAnswers) {
    TempDir dir;
    ServerProcess server;
    ASSERT_TRUE(server.start(baseArgs(dir)));
    Client a(server.gamePort()), b(server.gamePort());
    ASSERT_TRUE(a.send("c74", 1, gameConfigBody("甲")));
    ASSERT_TRUE(b.send("c74", 2, gameConfigBody("乙")));
    // Reading b before a is fine although a sent first: each client has its own socket and buffer,
    // and no order is assumed between connections.
    b.expect({"s744", "s745", "n74"});
    a.expect({"s744", "s745", "n74"});

    // Two requests in one write are both answered, in order.
    auto twice = frameBytes("c82", 2, useItem(3));
    auto again = frameBytes("c82", 2, useItem(3));
    twice.insert(twice.end(), again.begin(), again.end());
    ASSERT_TRUE(b.sendRaw(twice));
    ASSERT_TRUE(a.send("c82", 1, useItem(3)));

    // Each player starts from 20 jewels and item 3 costs 5. Player 1 buys once: 20 - 5 = 15.
    // Player 2 buys twice: 20 - 5 - 5 = 10 with 5 + 5 = 10 props, read from frames 2 and 3, the
    // second pair. Balances mixed up between connections would show in these sums.
    auto ma = a.expect({"n75", "n74"});
    auto mb = b.expect({"n75", "n74", "n75", "n74"});
    ASSERT_EQ(ma.size(), 2u);
    ASSERT_EQ(mb.size(), 4u);
    EXPECT_EQ(intOf(*ma[0].body, kPropCount), 5);
    EXPECT_EQ(intOf(*ma[1].body, kJewels), 15);
    EXPECT_EQ(intOf(*mb[2].body, kPropCount), 10);
    EXPECT_EQ(intOf(*mb[3].body, kJewels), 10);
    for (const Message& m : ma) EXPECT_EQ(m.userId, 1);
    for (const Message& m : mb) EXPECT_EQ(m.userId, 2);
    expectNothingMore(a, 1);
    expectNothingMore(b, 2);
}

}  // namespace
}  // namespace servertest
