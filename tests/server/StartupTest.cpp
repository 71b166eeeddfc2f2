// The command line and the setting files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServerHarness.h"

namespace servertest {
namespace {

TEST(GameServerStartup, HelpDescribesEveryOption) {
    std::string out;
    // runToEnd() collects standard output and standard error together, so the test does not depend
    // on which one carries the help.
    ASSERT_EQ(runToEnd({"--help"}, out), 0);
    for (const char* option : {"--port", "--db", "--bind", "--catalogue", "--config", "--items", "--pay-port",
                               "--pay-secret-file", "--start-jewels", "--frame-timeout", "--per-address",
                               "listening game=PORT pay=PORT"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }
}

// Every case must end by itself with a failure code, name the offending file or option, and never
// announce that it is listening.
TEST(GameServerStartup, BadSettingsStopTheStartAndSayWhere) {
    TempDir dir;
    // A usable database path, shared by the cases, so that each command line has just the one
    // fault it is meant to show.
    const std::string db = dir.file("server.db");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string mentions;
    };
    // Cut off in the middle of an object, so this one fails in the JSON parser; the next three
    // files are well-formed JSON and must be caught by checks on their content.
    const std::string badJson = dir.write("cut.json", "[{\"id\": 1, \"name\": ");
    const std::string noName = dir.write("noname.json", R"([{"id": 1, "jewels": 60, "price": 6.0}])");
    // Both entries carry id 1 with different prices, so accepting the file would leave the price
    // of item 1 ambiguous.
    const std::string twice =
        dir.write("twice.json", R"([{"id":1,"price":5,"count":5},{"id":1,"price":6,"count":6}])");
    const std::string list = dir.write("list.json", "[1, 2]");
    // The file exists and is not zero bytes long: it holds one newline, so a test of the file size
    // alone would not catch it.
    const std::string emptySecret = dir.write("empty.secret", "\n");
    const Case cases[] = {
        {"malformed catalogue", {"--port", "0", "--db", db, "--catalogue", badJson}, badJson},
        {"goods without a name", {"--port", "0", "--db", db, "--catalogue", noName}, noName},
        {"missing catalogue", {"--port", "0", "--db", db, "--catalogue", dir.file("none.json")},
         dir.file("none.json")},
        {"item id twice", {"--port", "0", "--db", db, "--items", twice}, twice},
        {"configuration not an object", {"--port", "0", "--db", db, "--config", list}, list},
        {"empty secret", {"--port", "0", "--db", db, "--pay-secret-file", emptySecret}, emptySecret},
        {"database in a missing folder", {"--port", "0", "--db", dir.file("no/such/dir.db")}, "no/such/dir.db"},
        {"no port", {"--db", db}, "--port"},
        {"port out of range", {"--port", "70000", "--db", db}, "--port"},
        {"not an address", {"--port", "0", "--db", db, "--bind", "localhost:1"}, "--bind"},
        {"unknown option", {"--port", "0", "--db", db, "--secret", "x"}, "--secret"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string out;
        int code = runToEnd(k.args, out);
        EXPECT_NE(code, 0);
        // -1 is runToEnd()'s answer for a server that did not end in time. It would pass the check
        // for non-zero above, so it is ruled out separately.
        EXPECT_NE(code, -1) << "did not end";
        EXPECT_NE(out.find(k.mentions), std::string::npos) << out;
        EXPECT_EQ(out.find("listening"), std::string::npos);
    }
}

TEST(GameServerStartup, SettingFilesShapeTheReplies) {
    TempDir dir;
    // The first goods leaves out order and payType, which shows that they are optional; the second
    // sets both to 7.
    const std::string catalogue = dir.write("goods.json", R"([
        {"id": 11, "name": "小袋钻石", "jewels": 10, "price": 0.99},
        {"id": 12, "name": "大袋钻石", "jewels": 100, "price": 9.9, "order": 7, "payType": 7}])");
    // Item 4 costs 3 jewels and gives 2 props, which the purchase below relies on.
    const std::string items = dir.write("items.json", R"([{"id": 4, "price": 3, "count": 2}])");
    const std::string config =
        dir.write("config.json", R"({"minLeven": 5, "levelInterval": 3, "splashOn": 0, "bannerOff": 1, "x": "y"})");
    auto args = baseArgs(dir);
    args.insert(args.end(), {"--catalogue", catalogue, "--items", items, "--config", config, "--start-jewels", "4"});
    ServerProcess server;
    ASSERT_TRUE(server.start(args));
    Client c(server.gamePort());

    // Sent without a body, which frameBytes() turns into an empty one: the catalogue,
    // configuration and balance come even so.
    ASSERT_TRUE(c.send("c74", 3));
    auto m = c.expect({"s744", "s745", "n74"});
    ASSERT_EQ(m.size(), 3u);
    int goods = 0;
    ASSERT_TRUE(m[0].body->GetDataXArraySize(0xFF39, goods));
    ASSERT_EQ(goods, 2);
    std::unique_ptr<IDataX> second;
    // Index 1 is the second entry of the file, so this also checks that the catalogue keeps the
    // file's order.
    ASSERT_TRUE(m[0].body->GetDataXArrayElement(0xFF39, 1, second));
    std::int16_t order = 0;
    float price = 0;
    EXPECT_EQ(textOf(*second, 0xFE40), "大袋钻石");
    EXPECT_TRUE(second->GetShort(0xFE49, order));
    EXPECT_EQ(order, 7);
    EXPECT_TRUE(second->GetFloat(0xFE44, price));
    // 9.9 has no exact binary form, so the comparison allows a few units of rounding.
    EXPECT_FLOAT_EQ(price, 9.9f);
    // Both sides are parsed, so key order and spacing do not matter. The extra key "x" must come
    // through unchanged, along with the four known settings.
    EXPECT_EQ(nlohmann::json::parse(textOf(*m[1].body, 0xFF39)),
              nlohmann::json::parse(R"({"minLeven":5,"levelInterval":3,"splashOn":0,"bannerOff":1,"x":"y"})"));
    EXPECT_EQ(intOf(*m[2].body, 0xFE78), 4);

    ASSERT_TRUE(c.send("c82", 3, ints({{0xFED5, 1}, {0xFDB2, 4}})));
    auto bought = c.expect({"n75", "n74"});
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(intOf(*bought[0].body, 0xFD49), 2);
    // 4 starting jewels less the price of 3 leave 1.
    EXPECT_EQ(intOf(*bought[1].body, 0xFE78), 1);
    ASSERT_TRUE(c.send("c82", 3, ints({{0xFED5, 1}, {0xFDB2, 1}})));  // not in this table
    c.expect({"n76"});

    ASSERT_TRUE(c.send("c75", 3, ints({{0xFE50, 1}, {0xFE68, 12}})));
    auto reply = c.expect({"s75"});
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(intOf(*reply[0].body, 0xFF3A), 0);
    // The request sent 1 under this key, yet the reply has 7: the catalogue entry's own value wins
    // over the client's.
    EXPECT_EQ(intOf(*reply[0].body, 0xFE50), 7);
}

}  // namespace
}  // namespace servertest
