// Prop purchases ("c82" answered by "n75" and the "n74" balance push)
// through a real loopback round trip to the game-server program, made with
// the system's own client: the framing, decoding and event dispatch of the
// game connection. One client is the connection singleton fed by the
// request sender; 100 clients are 100 connections of the same kind, each
// with its own player. The server runs once, on free ports with a temporary
// database; it is found in $GAME_SERVER, else at ../server/game-server from
// this program's folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace {

std::string serverPath() {
    if (const char* env = std::getenv("GAME_SERVER")) return env;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return (self.parent_path().parent_path() / "server" / "game-server").string();
}

class Server {
public:
    static Server& instance() {
        static Server server;
        return server;
    }
    int port() const { return port_; }
    const std::string& error() const { return error_; }

    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

private:
    Server() {
        const std::string program = serverPath();
        if (program.empty() || access(program.c_str(), X_OK) != 0) {
            error_ = "game-server not found (set GAME_SERVER): " + program;
            return;
        }
        std::string dir = (std::filesystem::temp_directory_path() / "net-client-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) {
            error_ = "no temporary folder";
            return;
        }
        dir_ = dir;
        const std::string db = dir_ + "/bench.db";
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            for (int fd = 3; fd < 1024; ++fd) close(fd);
            execl(program.c_str(), program.c_str(), "--port", "0", "--db", db.c_str(), "--start-jewels", "100000000",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c;
        pollfd p{out[0], POLLIN, 0};
        while (line.size() < 200 && poll(&p, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        int pay = 0;
        if (std::sscanf(line.c_str(), "listening game=%d pay=%d", &port_, &pay) != 2) {
            error_ = "game-server did not start: " + line;
            port_ = 0;
        }
    }

    pid_t pid_ = -1;
    int port_ = 0;
    std::string dir_;
    std::string error_;
};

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

std::vector<std::uint8_t> useItemFrame(std::int64_t userId) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFED5, 1);
    body->PutInt(0xFDB2, 1);
    DataXCmd cmd("c82", 1, 20);
    cmd.set_user_id(userId);
    cmd.set_datax(std::move(body));
    std::vector<std::uint8_t> bytes(DataXCmd::kHeaderLength + static_cast<std::size_t>(cmd.body_length()));
    if (!cmd.encode(bytes.data(), static_cast<int>(bytes.size()))) bytes.clear();
    return bytes;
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
    Server& server = Server::instance();
    if (!server.error().empty()) {
        state.SkipWithError(server.error().c_str());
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
            frames.push_back(useItemFrame(nextUser++));
        }
    }
    for (CGameNetBean* bean : beans) {
        if (!connectAndWait(*bean, server.port())) {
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
