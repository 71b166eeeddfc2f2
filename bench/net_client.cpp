// Prop purchases ("c82" answered by "n75" and the "n74" balance push)
// through a real loopback round trip to the game-server program, made with
// the system's own client: the framing, decoding and event dispatch of the
// game connection. One client is the connection singleton fed by the
// request sender; 100 clients are 100 connections of the same kind, each
// with its own player. The server runs once, on free ports with a temporary
// database; it is found in $GAME_SERVER, else at ../server/game-server from
// this program's folder.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"
#include "net/CGameNetBean.h"
#include "net/PokerInputPackage.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "tests/support/BenchServer.h"
#include "tests/support/RequestFrames.h"

namespace {

// The server of this run (set GAME_SERVER to choose the program).
const testsupport::GameServerProcess& server() {
    return testsupport::benchServer("net-client-bench", {"--start-jewels", "100000000"});
}

// Counts the answers the connections raise.
class Answers : public engine::Ref {
public:
    Answers() {
        auto* center = engine::NotificationCenter::getInstance();
        center->addObserver(this, [this](engine::Ref* o) { granted += PokerInputPackage::from(o, "n75") != nullptr; },
                            "n75");
        center->addObserver(this, [this](engine::Ref* o) { balances += PokerInputPackage::from(o, "n74") != nullptr; },
                            "n74");
        center->addObserver(this, [this](engine::Ref*) { ++refused; }, "n76");
    }
    ~Answers() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    long granted = 0, balances = 0, refused = 0;
};

// One more connection of the game connection's kind.
class Connection : public CGameNetBean {
public:
    Connection() = default;
    ~Connection() override = default;
};

bool connectAndWait(CGameNetBean& bean, int port) {
    if (!bean.setAddress("127.0.0.1", port) || bean.connect() != 1) return false;
    for (int i = 0; i < 10000 && bean.getStatus() == NET_CONNECTING; ++i) {
        pollfd p{bean.getSocket().fd(), POLLOUT, 0};
        poll(&p, 1, 1);
        bean.drive();
    }
    return bean.isConnected();
}

// Drives the connections whose sockets have something until `answers`
// balance pushes have arrived; false after 10 s without any.
bool driveUntil(const std::vector<CGameNetBean*>& beans, const Answers& counter, long answers) {
    std::vector<pollfd> fds(beans.size());
    while (counter.balances < answers) {
        for (std::size_t i = 0; i < beans.size(); ++i) fds[i] = {beans[i]->getSocket().fd(), POLLIN, 0};
        if (poll(fds.data(), fds.size(), 10000) <= 0) return false;
        for (std::size_t i = 0; i < beans.size(); ++i) {
            if (fds[i].revents) beans[i]->drive();
        }
    }
    return true;
}

void quietLog() {
    engine::setLogSink([](const std::string&) {});
}

void BM_ClientPurchaseRoundTrip(benchmark::State& state) {
    if (!server().error().empty()) {
        state.SkipWithError((server().error() + " (set GAME_SERVER)").c_str());
        return;
    }
    quietLog();
    const int clients = static_cast<int>(state.range(0));
    static std::int64_t nextUser = 1;
    engine::RefPtr<Answers> counter(new Answers());
    counter->release();

    std::vector<std::unique_ptr<Connection>> extra;
    std::vector<CGameNetBean*> beans;
    std::vector<std::vector<std::uint8_t>> frames;
    if (clients == 1) {
        // The system's own path: the singleton, requests from the sender.
        CGameNetBean::purgeSharedNetBean();
        UserData::getInstance()->userId = nextUser++;
        beans.push_back(CGameNetBean::sharedNetBean());
    } else {
        for (int i = 0; i < clients; ++i) {
            extra.push_back(std::make_unique<Connection>());
            beans.push_back(extra.back().get());
            frames.push_back(testsupport::useItemFrame(nextUser++));
        }
    }
    for (CGameNetBean* bean : beans) {
        if (!connectAndWait(*bean, server().gamePort())) {
            state.SkipWithError("connect failed");
            return;
        }
    }
    long expected = 0;
    for (auto _ : state) {
        if (clients == 1) {
            SocketSend::instance()->useItemById(1);
        } else {
            for (std::size_t i = 0; i < beans.size(); ++i) {
                beans[i]->sendCommand(frames[i].data(), static_cast<int>(frames[i].size()));
            }
        }
        expected += clients;
        if (!driveUntil(beans, *counter, expected)) {
            state.SkipWithError("no answer within 10 s");
            return;
        }
    }
    if (counter->refused > 0 || counter->granted != expected) state.SkipWithError("purchases were refused");
    state.SetItemsProcessed(state.iterations() * clients);
    state.counters["clients"] = clients;
    if (clients == 1) CGameNetBean::purgeSharedNetBean();
    extra.clear();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_ClientPurchaseRoundTrip)->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
