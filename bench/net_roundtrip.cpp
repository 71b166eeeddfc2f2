// Item purchases (c82 answered by n75 and the n74 balance push) through a real
// loopback round trip to the game-server program, with one client and with
// 100 clients at once. The server is started once, on free ports with a
// temporary database; each request is a write transaction there.
// Goal: at least 5,000 purchases per second with one client, more with 100.
//
// The server program is looked up in $GAME_SERVER, else next to this program's
// build folder (../server/game-server).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/codec/DataXCmd.h"
#include "tests/support/BenchServer.h"
#include "tests/support/RequestFrames.h"

namespace {

// The server of this run (set GAME_SERVER to choose the program).
const testsupport::GameServerProcess& server() {
    return testsupport::benchServer("game-server-bench", {"--start-jewels", "100000000"});
}

// One player's connection: a prepared request and a receive buffer.
struct Player {
    int fd = -1;
    std::vector<std::uint8_t> request;
    std::vector<std::uint8_t> in;
    int framesDue = 0;
    DataXCmd reply;

    ~Player() {
        if (fd >= 0) close(fd);
    }

    bool connect(int port, std::int64_t userId) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        request = testsupport::useItemFrame(userId);
        return !request.empty();
    }

    bool send() {
        framesDue += 2;  // n75, then n74
        return ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    }

    // Reads what has arrived and decodes every complete frame. False on a
    // closed connection or an unexpected frame.
    bool receive() {
        std::uint8_t buf[8192];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
        if (n > 0) in.insert(in.end(), buf, buf + n);
        std::size_t at = 0;
        while (in.size() - at >= 19) {
            const std::uint8_t* h = in.data() + at;
            const std::uint8_t* len = h + (h[10] == 1 ? 11 : 15);
            const std::size_t body = static_cast<std::size_t>(len[0]) << 24 | len[1] << 16 | len[2] << 8 | len[3];
            if (in.size() - at < 19 + body) break;
            if (!reply.decode_header(h, static_cast<int>(19 + body)) ||
                !reply.decode_parameters(h + 19, static_cast<int>(body))) {
                return false;
            }
            const std::string& name = reply.get_cmd_name();
            if (name != (framesDue % 2 == 0 ? "n75" : "n74")) return false;
            --framesDue;
            at += 19 + body;
        }
        in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
};

void BM_ItemUseRoundTrip(benchmark::State& state) {
    if (!server().error().empty()) {
        state.SkipWithError((server().error() + " (set GAME_SERVER)").c_str());
        return;
    }
    const int clients = static_cast<int>(state.range(0));
    static std::int64_t nextUser = 1;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < clients; ++i) {
        players.push_back(std::make_unique<Player>());
        if (!players.back()->connect(server().gamePort(), nextUser++)) {
            state.SkipWithError("connect failed");
            return;
        }
    }
    std::vector<pollfd> fds(players.size());
    for (auto _ : state) {
        for (auto& p : players) {
            if (!p->send()) {
                state.SkipWithError("send failed");
                return;
            }
        }
        // Every player waits for both of its answers.
        int waiting = clients;
        while (waiting > 0) {
            for (std::size_t i = 0; i < players.size(); ++i) fds[i] = {players[i]->fd, POLLIN, 0};
            if (poll(fds.data(), fds.size(), 10000) <= 0) {
                state.SkipWithError("no answer within 10 s");
                return;
            }
            for (std::size_t i = 0; i < players.size(); ++i) {
                Player& p = *players[i];
                if (!(fds[i].revents & POLLIN) || p.framesDue == 0) continue;
                if (!p.receive()) {
                    state.SkipWithError("bad answer");
                    return;
                }
                if (p.framesDue == 0) --waiting;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * clients);
    state.counters["clients"] = clients;
}
BENCHMARK(BM_ItemUseRoundTrip)->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
