/*
 * Records notifications in a log, puts the client singletons into a known state around each test,
 * and moves data between the client and a scripted peer. SetUp and TearDown share
 * resetServerClient(). The helpers wait in two ways: pumpUntil drives the connection in real time,
 * while stepUntil runs harness frames. Both also pump the peer, since the test's own thread serves
 * that side too.
 */
#include "tests/net/support/NetFixture.h"

#include <poll.h>

#include "app/GlobalSchedule.h"
#include "shell/CSceneManager.h"
#include "shell/GameJsonConfData.h"
#include "shell/HostCallbacks.h"
#include "shell/HostGlobals.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "net/CGameNetBean.h"
#include "net/HostCallbackWiring.h"
#include "net/MEntries.h"
#include "net/NetNode.h"
#include "net/PokerInputPackage.h"
#include "net/ShopGoods.h"
#include "net/OrderBook.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "net/codec/IDataX.h"
#include "net/codec/XLDataX.h"

namespace nettest {

engine::RefPtr<EventLog> EventLog::create(const std::vector<std::string>& names) {
    auto* log = new EventLog();
    for (const std::string& name : names) {
        engine::NotificationCenter::getInstance()->addObserver(
            log,
            [log, name](engine::Ref* object) {
                Entry entry;
                entry.event = name;
                // Tested first because the casts below give null for a null object as well, which
                // would file it as "other".
                if (!object) {
                    entry.kind = "none";
                } else if (auto* package = dynamic_cast<PokerInputPackage*>(object)) {
                    entry.kind = "package";
                    entry.cmdName = package->cmd.get_cmd_name();
                    // The entry gets its own clone, so it doesn't depend on what later happens to
                    // the package.
                    if (package->cmd.get_datax()) entry.body = std::shared_ptr<IDataX>(package->cmd.get_datax()->Clone());
                } else if (auto* b = dynamic_cast<engine::Bool*>(object)) {
                    entry.kind = "Bool";
                    entry.flag = b->getValue();
                } else if (auto* i = dynamic_cast<engine::Integer*>(object)) {
                    entry.kind = "Integer";
                    entry.number = i->getValue();
                } else {
                    entry.kind = "other";
                }
                log->_entries.push_back(entry);
            },
            name);
    }
    engine::RefPtr<EventLog> held(log);
    log->release();  // the handle keeps the one reference
    return held;
}

// The callbacks capture the log as a bare pointer, so they have to be gone before its entries are.
EventLog::~EventLog() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

std::vector<std::string> EventLog::events() const {
    std::vector<std::string> out;
    for (const Entry& e : _entries) out.push_back(e.event);
    return out;
}

void resetServerClient() {
    NetNode::clear();
    CGameNetBean::purgeSharedNetBean();
    CSceneManager::purgeSceneManager();
    CGameNetBean::clearPendingNotifications();
    applyPendingHostState();  // nothing left over from a previous test
    setHostCallbacks({});
    UserData::getInstance()->resetData();
    MEntries::instance()->resetData();
    gShopGoods.clear();
    SocketSend::instance()->resetOrderLimit();
    OrderBook::getInstance()->clear();
    GameJsonConfData::getInstance()->setJsonText("");
    g_is_login_success = false;
    g_game_version = 20;
    g_game_id = 1;
}

void NetFixture::SetUp() {
    resetServerClient();
    _harness = std::make_unique<engine::testing::Harness>();
    // Has to follow resetServerClient(), which empties the callbacks.
    installHostCallbacks();
    GlobalSchedule::startSchedule(0, 0);
}

void NetFixture::TearDown() {
    // Done while the harness still exists, mirroring SetUp.
    resetServerClient();
    _harness.reset();
}

CGameNetBean* NetFixture::bean() { return CGameNetBean::sharedNetBean(); }

void NetFixture::startConnect(Peer& peer) {
    ASSERT_TRUE(bean()->setAddress("127.0.0.1", peer.port()));
    ASSERT_EQ(bean()->connect(), 1);
}

void NetFixture::connectTo(Peer& peer) {
    startConnect(peer);
    // The kernel completes the handshake through the listen queue, so accepting needs no client
    // drive; the second wait does the driving.
    ASSERT_TRUE(waitFor([&] { return peer.acceptOne(); }));
    ASSERT_TRUE(pumpUntil(peer, [&] { return bean()->isConnected(); }));
}

bool NetFixture::pumpUntil(Peer& peer, const std::function<bool()>& condition) {
    return waitFor(condition, [&] {
        bean()->drive();
        peer.pump();
    });
}

// The condition is checked before each frame, so no frame runs if it already holds.
bool NetFixture::stepUntil(Peer& peer, const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        peer.pump();
        if (condition()) return true;
        // Allows up to 2 ms of real time for bytes to arrive, as virtual frames don't wait for the
        // network. The result doesn't matter here.
        waitClientReadable();
        h().step(1);
    }
    // Collects what the client sent during the last frame before the final check.
    peer.pump();
    return condition();
}

bool NetFixture::waitClientReadable() {
    const int fd = bean()->getSocket().fd();
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    // Also positive on hang-up or socket error, which poll reports unasked.
    return ::poll(&p, 1, 2) > 0;
}

}  // namespace nettest
