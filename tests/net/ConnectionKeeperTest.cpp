// The connection keeper after a login answer: connect, "c74", heartbeat and
// reconnect on the virtual clock; the profile, the endpoint and the pushes
// the keeper handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CSceneManager.h"
#include "shell/GameJsonConfData.h"
#include "shell/HostCallbacks.h"
#include "shell/HostGlobals.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "net/CGameNetBean.h"
#include "net/MEntries.h"
#include "net/NetNode.h"
#include "net/PokerInputPackage.h"
#include "net/SocketEvent.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"
#include "tests/net/support/LoginObserver.h"
#include "tests/net/support/NetFixture.h"

namespace {

using nettest::EventLog;
using nettest::frameBytes;
using nettest::Peer;
using nettest::waitFor;

engine::Bool* newBool(bool v) {
    auto* b = new engine::Bool();
    b->init(v);
    return b;
}

void raise(const char* name, std::unique_ptr<IDataX> body) {
    DataXCmd command(name, 0, 0);
    if (body) command.set_datax(std::move(body));
    else command.set_datax(std::make_unique<XLDataX>());
    SocketEvent::instance()->parsePacket(command);
}

class ConnectionKeeperTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        login.reset(new LoginObserver());
        login->release();
    }
    void TearDown() override {
        login.reset();
        NetFixture::TearDown();
    }
    // The host's answers, as its thread gives them.
    void hostLogsIn(Peer* peer, bool success) {
        if (peer) setPendingEntries(peer->port(), "127.0.0.1");
        setPendingUserInfo(77, "玩家", 1, 15, 2);
        handOverHostEvent("kEventLoginCallBack", newBool(success));
    }
    std::vector<std::string> names(Peer& peer) {
        peer.pump();
        return peer.frameNames();
    }
    engine::RefPtr<LoginObserver> login;
};

// A heartbeat goes out every 30 s. A connection that dropped is noticed by
// the next heartbeat left unanswered for 15 s: its "c77" was queued and is
// dropped by the reconnect's close; the check 5 s later finds the new
// connection up and the heartbeat starts over. No "c74" on the new one.
TEST_F(ConnectionKeeperTest, HeartbeatAndReconnectFollowTheClock) {
    Peer peer;
    hostLogsIn(&peer, true);
    h().step(1);
    ASSERT_NE(NetNode::existing(), nullptr);
    EXPECT_EQ(h().director()->getNotificationNode(), NetNode::existing());
    EXPECT_EQ(UserData::getInstance()->userId, 77);
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    ASSERT_TRUE(stepUntil(peer, [&] { return peer.frames().size() == 1; }));
    EXPECT_EQ(names(peer), std::vector<std::string>{"c74"});
    EXPECT_EQ(peer.frames()[0].userId, 77);

    h().advance(29.5f);
    EXPECT_EQ(names(peer).size(), 1u);
    h().advance(0.6f);
    ASSERT_TRUE(stepUntil(peer, [&] { return peer.frames().size() == 2; }));
    EXPECT_EQ(peer.frames()[1].name, "c77");
    peer.send(frameBytes("s77", nullptr));
    ASSERT_TRUE(stepUntil(peer, [] { return NetNode::existing()->isAnswered(); }));

    peer.close();  // the server drops the connection
    ASSERT_TRUE(stepUntil(peer, [&] { return !bean()->isConnected(); }));
    h().advance(30.0f);  // the heartbeat at 60 s is queued
    EXPECT_EQ(bean()->getQueuedCount(), 1u);
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    h().advance(15.0f);  // its check at 75 s reconnects
    EXPECT_NE(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
    EXPECT_EQ(bean()->getQueuedCount(), 0u);
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    h().advance(5.1f);  // the check at 80 s finds it up
    EXPECT_TRUE(bean()->isConnected());
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    EXPECT_NE(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
    h().advance(29.5f);
    EXPECT_TRUE(names(peer).empty());
    h().advance(0.6f);
    ASSERT_TRUE(stepUntil(peer, [&] { return !peer.frames().empty(); }));
    EXPECT_EQ(names(peer), std::vector<std::string>{"c77"});
}

// A server that accepts and never answers is left when the heartbeat's
// 15 s pass: the connection is closed with a log line and the reconnect
// timeline runs on a new connection, which the check 5 s later finds up;
// an answer that comes later has no connection to arrive on.
TEST_F(ConnectionKeeperTest, ASilentServerIsLeftAndTriedAgain) {
    Peer peer;
    hostLogsIn(&peer, true);
    h().step(1);
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    h().advance(30.1f);
    ASSERT_TRUE(stepUntil(peer, [&] { return peer.frames().size() == 2; }));
    EXPECT_EQ(peer.frameNames(), (std::vector<std::string>{"c74", "c77"}));
    h().clearLog();
    h().advance(14.5f);
    EXPECT_TRUE(bean()->isConnected());
    h().advance(1.0f);  // 15 s after the "c77"
    EXPECT_TRUE(h().logContains("NetNode: the heartbeat went unanswered for 15 s; closing the connection"));
    EXPECT_TRUE(h().logContains("NetBean Close"));
    EXPECT_NE(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    EXPECT_TRUE(waitFor([&] { return !peer.pump(); }));  // the old connection is gone
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));  // a new one came at once
    h().advance(5.0f);
    EXPECT_TRUE(bean()->isConnected());
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    EXPECT_NE(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
    // The next heartbeat on the new connection; silence again leaves it too.
    h().advance(30.0f);
    ASSERT_TRUE(stepUntil(peer, [&] { return peer.frames().size() == 1; }));
    EXPECT_EQ(peer.frameNames(), std::vector<std::string>{"c77"});
    h().clearLog();
    h().advance(15.1f);
    EXPECT_TRUE(h().logContains("NetNode: the heartbeat went unanswered for 15 s; closing the connection"));
    EXPECT_TRUE(waitFor([&] { return !peer.pump(); }));
    EXPECT_TRUE(waitFor([&] { return peer.acceptOne(); }));
}

// A stream of frames that do not decode: seven in a row are dropped, a good
// one resets the count, eight in a row close the connection with a log
// line, and the keeper reconnects at once and then every 5 s.
TEST_F(ConnectionKeeperTest, AStreamOfUndecodableFramesIsLeft) {
    Peer peer;
    hostLogsIn(&peer, true);
    h().step(1);
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    ASSERT_TRUE(stepUntil(peer, [&] { return peer.frames().size() == 1; }));
    auto events = EventLog::create({"s80"});
    const std::string bad = nettest::rawFrame(1, 16, 16, std::string(16, 'x'), 0x12345678u);
    std::string seven;
    for (int i = 0; i < CGameNetBean::kMaxUndecodableRun - 1; ++i) seven += bad;
    peer.send(seven + frameBytes("s80", nullptr) + seven);
    ASSERT_TRUE(stepUntil(peer, [&] { return !events->entries().empty(); }));
    h().step(2);
    EXPECT_TRUE(bean()->isConnected());
    EXPECT_FALSE(h().logContains("did not decode"));

    peer.stopListening();  // and the server has gone: every try fails
    h().clearLog();
    peer.send(bad);  // the eighth in a row
    ASSERT_TRUE(stepUntil(peer, [&] { return !bean()->isConnected(); }));
    EXPECT_TRUE(h().logContains("CGameNetBean: 8 frames in a row did not decode; closing the connection"));
    EXPECT_TRUE(h().logContains("NetBean Close"));
    EXPECT_NE(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
    h().clearLog();
    h().advance(15.1f);
    int closes = 0;
    for (const auto& line : h().logLines()) closes += line == "NetBean Close";
    EXPECT_GE(closes, 3);
}

// A server that has gone: the keeper tries again every 5 s.
TEST_F(ConnectionKeeperTest, WhileTheServerIsGoneEveryCheckTriesAgain) {
    Peer peer;
    hostLogsIn(&peer, true);
    h().step(1);
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    peer.stopListening();
    peer.close();
    ASSERT_TRUE(stepUntil(peer, [&] { return !bean()->isConnected(); }));
    h().advance(45.5f);  // the first heartbeat went unanswered
    h().clearLog();
    h().advance(15.0f);
    int closes = 0;
    for (const auto& line : h().logLines()) closes += line == "NetBean Close";
    EXPECT_GE(closes, 3);
    EXPECT_NE(NetNode::existing()->getActionByTag(NetNode::kReconnectTag), nullptr);
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
}

TEST_F(ConnectionKeeperTest, WithoutALoginNothingConnects) {
    hostLogsIn(nullptr, false);
    h().step(1);
    ASSERT_NE(NetNode::existing(), nullptr);
    EXPECT_EQ(NetNode::existing()->getChildrenCount(), 1u);  // the toast, drawn over every scene
    EXPECT_EQ(h().findAll([](engine::Node* n) {
                     auto* label = dynamic_cast<engine::Label*>(n);
                     return label && label->getString() == "温馨提示：当前没有登录哦！";
                 }).size(),
              1u);
    SocketSend::instance()->useItemById(2);
    h().advance(40.0f);
    EXPECT_EQ(bean()->getStatus(), NET_IDLE);
    EXPECT_EQ(bean()->getQueuedCount(), 1u);  // never sent
    EXPECT_EQ(NetNode::existing()->getActionByTag(NetNode::kHeartBeatTag), nullptr);
    EXPECT_EQ(NetNode::existing()->getChildrenCount(), 0u);  // the toast has gone
}

// A second login answer while the first connect is pending starts over
// (its "c74" dropped, a new one queued); once connected it only sends
// another "c74". One heartbeat loop in both cases.
TEST_F(ConnectionKeeperTest, ASecondLoginAnswerKeepsOneHeartbeat) {
    Peer peer;
    MEntries::instance()->setEntry(peer.port(), "127.0.0.1");
    g_is_login_success = true;
    NetNode* keeper = NetNode::instance();
    keeper->init();
    EXPECT_EQ(bean()->getStatus(), NET_CONNECTING);
    keeper->init();
    EXPECT_EQ(bean()->getQueuedCount(), 1u);
    EXPECT_TRUE(h().logContains("NetBean Close"));

    ASSERT_TRUE(pumpUntil(peer, [&] { return bean()->isConnected(); }));
    keeper->init();
    // The first, abandoned connection may wait in the listen queue first.
    ASSERT_TRUE(waitFor([&] { return peer.frames().size() == 2; },
                        [&] {
                            if (!peer.pump()) peer.acceptOne();
                            bean()->drive();
                        }));
    EXPECT_EQ(peer.frameNames(), (std::vector<std::string>{"c74", "c74"}));
    EXPECT_EQ(keeper->getNumberOfRunningActions(), 1u);
}

// Before the first login answer the registry is the notification node; the
// answer is raised from the registry's own visit when the tick's drive has
// just raised another event, and the keeper replaces the registry there.
TEST_F(ConnectionKeeperTest, TheKeeperReplacesTheRegistryDuringItsVisit) {
    h().step(1);
    ASSERT_EQ(h().director()->getNotificationNode(), CSceneManager::existingSceneManager());
    auto* state = new engine::Integer();
    state->init(1);
    handOverHostEvent("EVENT_NETWORK_CHANGE", state);
    hostLogsIn(nullptr, false);
    h().step(1);
    ASSERT_NE(NetNode::existing(), nullptr);
    EXPECT_EQ(h().director()->getNotificationNode(), NetNode::existing());
    EXPECT_FALSE(CSceneManager::existingSceneManager()->isRunning());
    h().step(2);
}

TEST_F(ConnectionKeeperTest, TheHostProfileAndEndpointArriveOnTheRenderingThread) {
    struct Case {
        int sex;
        char expected;
    };
    for (const Case& c : {Case{1, 'm'}, Case{2, 'f'}, Case{0, 'f'}}) {
        UserData::getInstance()->gold = 999;
        setPendingUserInfo(9007199254740993LL, "小红", c.sex, 30, 5);
        setPendingEntries(4567, "127.0.0.2");
        EXPECT_EQ(UserData::getInstance()->gold, 999);  // nothing before the frame
        h().step(1);
        UserData* user = UserData::getInstance();
        EXPECT_EQ(user->sex, c.expected);
        EXPECT_EQ(user->userId, 9007199254740993LL);
        EXPECT_EQ(user->nickname, "小红");
        EXPECT_EQ(user->gold, 30);
        EXPECT_EQ(user->platformType, 5);
        EXPECT_EQ(MEntries::instance()->getEntryPort(), 4567);
        EXPECT_EQ(MEntries::instance()->getBestEntryIp(), "127.0.0.2");
    }
    EXPECT_TRUE(h().logContains("###UserID:9007199254740993"));
    setPendingExit();
    h().step(2);
    EXPECT_TRUE(h().director()->isEnded());
}

TEST_F(ConnectionKeeperTest, TheKeeperHandlesBalanceAndConfiguration) {
    NetNode::instance();
    auto updates = EventLog::create({"updateGameInfo"});
    UserData::getInstance()->gold = 7;
    GameJsonConfData::getInstance()->setJsonText("{\"minLeven\":2}");
    auto ints = [](std::uint16_t key, int v) {
        auto b = std::make_unique<XLDataX>();
        b->PutInt(key, v);
        return b;
    };
    auto text = [](const std::string& t) {
        auto b = std::make_unique<XLDataX>();
        b->PutUTF8String(0xFF39, t.data(), static_cast<int>(t.size()));
        return b;
    };
    struct Case {
        const char* name;
        std::function<void()> raise;
        int gold;
        const char* json;
        std::size_t updates;
    };
    const std::vector<Case> cases = {
        {"n74 sets the balance", [&] { raise("n74", ints(0xFE78, 42)); }, 42, "{\"minLeven\":2}", 1},
        {"n74 without the key keeps it", [&] { raise("n74", ints(0xFE79, 1)); }, 42, "{\"minLeven\":2}", 1},
        {"s745 stores the text", [&] { raise("s745", text("{\"bannerOff\":1}")); }, 42, "{\"bannerOff\":1}", 0},
        {"s745 without the key keeps it", [&] { raise("s745", nullptr); }, 42, "{\"bannerOff\":1}", 0},
        {"a package of another name on n74 is ignored",
         [&] {
             DataXCmd command("s78", 0, 0);
             command.set_datax(ints(0xFE78, 5));
             PokerInputPackage* p = PokerInputPackage::create();
             p->cmd.take_from(command);
             engine::NotificationCenter::getInstance()->postNotification("n74", p);
             p->release();
         },
         42, "{\"bannerOff\":1}", 0},
        {"an object of another type on n74 is ignored",
         [&] { engine::NotificationCenter::getInstance()->postNotification("n74", engine::Bool::create(true)); }, 42,
         "{\"bannerOff\":1}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        updates->clear();
        c.raise();
        EXPECT_EQ(UserData::getInstance()->gold, c.gold);
        EXPECT_EQ(GameJsonConfData::getInstance()->getJsonText(), c.json);
        EXPECT_EQ(updates->entries().size(), c.updates);
    }
    EXPECT_TRUE(h().logContains("after set goldNum:42"));
}

}  // namespace
