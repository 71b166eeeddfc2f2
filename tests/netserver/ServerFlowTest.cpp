// The whole client against the local game server on 127.0.0.1: the login
// through the host's natives, the catalogue, the jewel balance, a prop
// purchase round trip, the heartbeat, and orders that end in the host's
// payPlatform with the amount in fen and the extra text of the platform.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "JvmHost.h"
#include "ServerHarness.h"
#include "shell/GameJsonConfData.h"
#include "shell/HostGlobals.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "net/CGameNetBean.h"
#include "net/NetNode.h"
#include "net/PayUtil.h"
#include "net/ShopGoods.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "tests/net/support/LoginObserver.h"
#include "tests/net/support/NetFixture.h"

namespace {

using nettest::EventLog;

// The goods cover the price and pay type cases of the order test. There 6.0 must become 600 fen,
// 0.99 must become 99, and 5.999 must become 599, so a part of a fen is cut off and not rounded
// up. Pay types 1 and 7 lead to modes "0" and "1", and type 2 to no payment.
constexpr const char* kCatalogue = R"([
  {"id": 11, "name": "一小袋钻石", "jewels": 60, "price": 6.0, "payType": 1},
  {"id": 12, "name": "小包", "jewels": 10, "price": 0.99, "payType": 7},
  {"id": 13, "name": "怪价", "jewels": 50, "price": 5.999, "payType": 1},
  {"id": 14, "name": "别的支付", "jewels": 5, "price": 1.0, "payType": 2}
])";

// A recorded "payPlatform(orderId|name|extra|fen|mode)" in its fields.
std::vector<std::string> fields(const std::string& call) {
    std::vector<std::string> out;
    const std::string prefix = "payPlatform(";
    // An empty call fails the prefix test first, so back() is not reached on an empty string.
    if (call.rfind(prefix, 0) != 0 || call.back() != ')') return out;
    const std::string inner = call.substr(prefix.size(), call.size() - prefix.size() - 1);
    std::size_t start = 0;
    // Empty fields are kept: "a||0" gives "a", "" and "0". The order test relies on this, since
    // platform 1 sends an empty extra text and must still show five fields.
    for (std::size_t bar; (bar = inner.find('|', start)) != std::string::npos; start = bar + 1) {
        out.push_back(inner.substr(start, bar - start));
    }
    out.push_back(inner.substr(start));
    return out;
}

bool allOf(const std::string& text, int (*is)(int)) {
    // Empty text is refused, so a missing order number cannot pass as all digits.
    if (text.empty()) return false;
    for (char c : text) {
        // The ctype functions are undefined for negative values other than EOF, which a plain char
        // can hold for bytes of UTF-8 text.
        if (!is(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

class ServerFlowTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // Discards what an earlier test left in the recorder, which all tests of the process
        // share.
        jvmhost::takeCalls();
        std::vector<std::string> args = servertest::baseArgs(dir);
        args.insert(args.end(), {"--catalogue", dir.write("catalogue.json", kCatalogue)});
        ASSERT_TRUE(server.start(args)) << server.log();
        // The RefPtr takes its own reference first, then release() gives up the one from new. The
        // other order would destroy the observer before it is held.
        login.reset(new LoginObserver());
        login->release();
        h().run(engine::Scene::create());
    }
    void TearDown() override {
        // The observer goes before the fixture it listens in, and the server stops last, so the
        // client is torn down while its peer is still running.
        login.reset();
        NetFixture::TearDown();
        server.stop();
    }

    // The host logs the player in, as its natives deliver it.
    void logIn(int platformType) {
        jvmhost::setEntries(server.gamePort(), "127.0.0.1");
        jvmhost::setUserInfo(4242, "玩家", 1, 0, platformType);
        // Comes last, so that the address and the player are already set when the login is
        // reported.
        jvmhost::onLoginCallBack(1);
    }
    // Frames, waiting for the server between them, until the condition holds.
    bool runUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last step.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            waitClientReadable();
            h().step(1);
        }
        return condition();
    }
    // Empties the whole recorder and keeps only the payments; other calls taken along the way are
    // lost to later readers.
    std::vector<std::string> payments() {
        std::vector<std::string> out;
        for (const std::string& call : jvmhost::takeCalls()) {
            if (call.rfind("payPlatform(", 0) == 0) out.push_back(call);
        }
        return out;
    }

    // Members are destroyed in reverse order, so the directory with the catalogue outlives the
    // server object that was started on it.
    servertest::TempDir dir;
    servertest::ServerProcess server;
    engine::RefPtr<LoginObserver> login;
};

TEST_F(ServerFlowTest, ALoginConnectsAndBringsTheCatalogueBalanceAndSettings) {
    // Created before the login, so an early event cannot slip past the log.
    auto updates = EventLog::create({"updateGameInfo"});
    logIn(3);
    ASSERT_TRUE(runUntil([&] { return gShopGoods.size() == 4 && !updates->entries().empty(); })) << server.log();
    EXPECT_TRUE(bean()->isConnected());
    EXPECT_EQ(UserData::getInstance()->gold, 20);  // a new player's jewels, from "n74"
    EXPECT_EQ(UserData::getInstance()->nickname, "玩家");
    EXPECT_EQ(gShopGoods[0].name, "一小袋钻石");
    EXPECT_EQ(gShopGoods[3].goodsId, 14);
    EXPECT_EQ(GameJsonConfData::getInstance()->getIntValue("levelInterval"), 3);

    // "c74" asked the host for the device texts, in order.
    std::vector<std::string> asked;
    // Cuts each call at its parenthesis, leaving the method name; the arguments are not compared.
    for (const std::string& call : jvmhost::takeCalls()) asked.push_back(call.substr(0, call.find('(')));
    EXPECT_EQ(asked, (std::vector<std::string>{"getNetworkProvider", "getMAC", "getImei", "getSIMInfo", "getImsi"}));

    // The heartbeat is answered: no reconnect after its check.
    h().advance(30.1f);
    ASSERT_TRUE(runUntil([] { return NetNode::existing()->isAnswered(); }));
    h().advance(15.0f);
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    EXPECT_TRUE(bean()->isConnected());
}

TEST_F(ServerFlowTest, BuyingPropsRoundTripsToTheServer) {
    logIn(1);
    ASSERT_TRUE(runUntil([&] { return UserData::getInstance()->gold == 20; }));
    auto events = EventLog::create({"n75", "n76", "updateGameInfo"});
    // Each purchase takes 5 of the 20 jewels and raises the reported count by 5, so round 3 ends
    // with a count of 15 and 5 jewels. Round 4 uses up the balance, and round 5 must be refused
    // with "n76", leaving it at 0.
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        events->clear();
        SocketSend::instance()->useItemById(2);
        ASSERT_TRUE(runUntil([&] { return !events->entries().empty(); }));
        if (round <= 4) {
            // The first wait ends at the first event, so an accepted purchase needs a second wait
            // for the update that follows it.
            ASSERT_TRUE(runUntil([&] { return events->entries().size() == 2; }));
            EXPECT_EQ(events->events(), (std::vector<std::string>{"n75", "updateGameInfo"}));
            int count = 0, item = 0;
            EXPECT_TRUE(events->entries()[0].body->GetInt(0xFD49, count));
            EXPECT_TRUE(events->entries()[0].body->GetInt(0xFDB2, item));
            EXPECT_EQ(count, 5 * round);
            EXPECT_EQ(item, 2);
            EXPECT_EQ(UserData::getInstance()->gold, 20 - 5 * round);
        } else {
            EXPECT_EQ(events->events(), std::vector<std::string>{"n76"});  // not enough jewels
            EXPECT_EQ(UserData::getInstance()->gold, 0);
        }
    }
}

TEST_F(ServerFlowTest, AnOrderEndsInTheHostsPayment) {
    logIn(3);
    // Orders name their goods by index, so the catalogue has to have arrived first.
    ASSERT_TRUE(runUntil([&] { return gShopGoods.size() == 4; }));
    jvmhost::takeCalls();
    struct Case {
        int platformType;
        int index;
        bool pays;
        const char* name;
        const char* extra;  // for platform 3, followed by the server's order number
        const char* fen;
        const char* mode;
    };
    // For platforms 2 and 5 the extra text is the user id from logIn and the goods id: index 2 is
    // goods 13, giving "4242&13". Platform 3 sends "&11&" for index 0 with the order number behind
    // it, and platform 1 sends nothing.
    const std::vector<Case> cases = {
        {3, 0, true, "一小袋钻石", "&11&", "600", "0"},
        {3, 1, true, "小包", "&12&", "99", "1"},
        {2, 2, true, "怪价", "4242&13", "599", "0"},
        {5, 1, true, "小包", "4242&12", "99", "1"},
        {1, 0, true, "一小袋钻石", "", "600", "0"},
        {3, 3, false, "", "", "", ""},  // pay type 2: no payment mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Set directly, so one login serves all the platforms.
        UserData::getInstance()->platformType = c.platformType;
        // Without this the waits below would be satisfied by the lines of the previous order.
        h().clearLog();
        PayUtil::getInstance()->doOrder(h().runningScene(), c.index);
        ASSERT_TRUE(runUntil([&] { return h().logContains("###OMsgOrderInfo::decode-2"); })) << server.log();
        // Awaited for the unpayable goods too, so that the empty payment list is not read before
        // the payment step was reached.
        ASSERT_TRUE(runUntil([&] { return h().logContains("###Start Pay"); }));
        const std::vector<std::string> paid = payments();
        if (!c.pays) {
            EXPECT_TRUE(paid.empty());
            // The order limit applies here as well; without the pause the next order would fall
            // inside it.
            h().advance(2.1f);
            continue;
        }
        ASSERT_EQ(paid.size(), 1u);
        const std::vector<std::string> f = fields(paid[0]);
        ASSERT_EQ(f.size(), 5u) << paid[0];
        EXPECT_EQ(f[0].substr(0, 2), "GS");
        // "GS" and 16 hexadecimal digits make the 18 characters.
        EXPECT_TRUE(f[0].size() == 18 && allOf(f[0].substr(2), isxdigit)) << f[0];
        EXPECT_EQ(f[1], c.name);
        if (c.platformType == 3) {
            EXPECT_EQ(f[2].substr(0, std::string(c.extra).size()), c.extra);
            EXPECT_TRUE(allOf(f[2].substr(std::string(c.extra).size()), isdigit)) << f[2];
        } else {
            EXPECT_EQ(f[2], c.extra);
        }
        EXPECT_EQ(f[3], c.fen);
        EXPECT_EQ(f[4], c.mode);
        h().advance(2.1f);  // past the order limit
    }

    // Two taps within 2 s: one order, one payment.
    h().clearLog();
    PayUtil::getInstance()->doOrder(h().runningScene(), 0);
    PayUtil::getInstance()->doOrder(h().runningScene(), 1);
    h().advance(1.0f);
    ASSERT_TRUE(runUntil([&] { return h().logContains("###Start Pay"); }));
    // Gives a second payment some time to turn up before they are counted.
    h().advance(0.5f);
    EXPECT_EQ(payments().size(), 1u);
    // Nothing is granted by the library: the balance is the server's.
    EXPECT_EQ(UserData::getInstance()->gold, 20);
}

}  // namespace
