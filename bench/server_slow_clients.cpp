// The game server under 1,000 slow clients, and a real client meanwhile.
// Each slow client connects from one of 40 loopback addresses (25 each,
// within the per-address bound), sends the header of a frame that announces
// the largest body and 48 KiB of that body, then one more byte every 2 s, so
// that its frame neither times out nor ever completes: together they would
// hold 48 MiB. For 8 s the real client connects anew every 50 ms and asks
// for the heartbeat answer ("c77", answered by "s77").
// Goals: the server's resident memory stays under 64 MiB above its idle
// figure (counters above_idle_MiB, peak_above_idle_MiB); the real client
// waits under 100 ms for each answer, connection included (wait_max_ms).
//
// The server program is looked up in $GAME_SERVER, else next to this
// program's build folder (../server/game-server).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"
#include "tests/support/BenchServer.h"
#include "tests/support/GameServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlowClients = 1000;
constexpr int kAddresses = 40;
constexpr std::size_t kBodySent = 48 * 1024;
constexpr std::uint32_t kBodyAnnounced = 1u << 20;

// VmRSS or VmHWM of a process, in KiB.
long memoryKiB(pid_t pid, const char* field) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') value = std::strtol(line + n + 1, nullptr, 10);
    }
    std::fclose(f);
    return value;
}

int connectFrom(const std::string& from, int port, bool blocking) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<std::uint8_t> pingFrame() {
    DataXCmd cmd("c77", 1, 20);
    cmd.set_user_id(9);
    cmd.set_datax(std::make_unique<XLDataX>());
    std::vector<std::uint8_t> bytes(DataXCmd::kHeaderLength + static_cast<std::size_t>(cmd.body_length()));
    if (!cmd.encode(bytes.data(), static_cast<int>(bytes.size()))) bytes.clear();
    return bytes;
}

// One round trip of the real client from 127.0.0.1: milliseconds until the
// whole "s77" arrived, or -1.
double realClientWait(int port, const std::vector<std::uint8_t>& ping) {
    const auto start = Clock::now();
    int fd = connectFrom("127.0.0.1", port, true);
    if (fd < 0) return -1;
    double waited = -1;
    if (::send(fd, ping.data(), ping.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(ping.size())) {
        std::vector<std::uint8_t> in;
        std::uint8_t chunk[512];
        while (true) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2000) != 1) break;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            in.insert(in.end(), chunk, chunk + n);
            if (in.size() >= 19) {
                const std::uint32_t body = std::uint32_t{in[11]} << 24 | std::uint32_t{in[12]} << 16 |
                                           std::uint32_t{in[13]} << 8 | in[14];
                if (in.size() >= 19 + body) {
                    waited = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    break;
                }
            }
        }
    }
    ::close(fd);
    return waited;
}

struct Slow {
    int fd = -1;
    std::vector<std::uint8_t> out;  // still to send
    std::size_t sent = 0;
};

void BM_SlowClients(benchmark::State& state) {
    const testsupport::GameServerProcess& server = testsupport::benchServer("slow-clients-bench", {});
    if (!server.error().empty()) {
        state.SkipWithError((server.error() + " (set GAME_SERVER)").c_str());
        return;
    }
    const int port = server.gamePort();
    const std::vector<std::uint8_t> ping = pingFrame();
    std::vector<std::uint8_t> opening = {0x3C, 0x67, 0x2E, 0x94, 0x00, 0x0A, 0, 0, 0, 20, 1};
    for (std::uint32_t v : {kBodyAnnounced, kBodyAnnounced})
        for (int shift = 24; shift >= 0; shift -= 8) opening.push_back(static_cast<std::uint8_t>(v >> shift));
    opening.resize(opening.size() + kBodySent, 0x5A);

    for (auto _ : state) {
        realClientWait(port, ping);  // the server has served someone
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const long idle = memoryKiB(server.pid(), "VmRSS");

        std::vector<Slow> slow(kSlowClients);
        for (int i = 0; i < kSlowClients; ++i) {
            slow[i].fd = connectFrom("127.0.0." + std::to_string(2 + i % kAddresses), port, false);
            slow[i].out = opening;
        }
        std::vector<double> waits;
        int failedWaits = 0;
        const auto start = Clock::now();
        auto nextTrickle = start + std::chrono::seconds(2);
        while (Clock::now() - start < std::chrono::seconds(8)) {
            for (Slow& s : slow) {
                if (s.fd < 0 || s.sent >= s.out.size()) continue;
                const ssize_t n = ::send(s.fd, s.out.data() + s.sent, s.out.size() - s.sent, MSG_NOSIGNAL);
                if (n > 0) s.sent += static_cast<std::size_t>(n);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN && errno != EINPROGRESS) {
                    ::close(s.fd);
                    s.fd = -1;
                }
            }
            if (Clock::now() >= nextTrickle) {
                for (Slow& s : slow) s.out.push_back(0x5A);  // one more byte each
                nextTrickle += std::chrono::seconds(2);
            }
            const double w = realClientWait(port, ping);
            if (w < 0) {
                ++failedWaits;
            } else {
                waits.push_back(w);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const long loaded = memoryKiB(server.pid(), "VmRSS");
        const long peak = memoryKiB(server.pid(), "VmHWM");
        int open = 0;
        for (Slow& s : slow) {
            if (s.fd < 0) continue;
            char byte;
            const ssize_t n = ::recv(s.fd, &byte, 1, MSG_DONTWAIT);
            open += n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            ::close(s.fd);
        }
        std::sort(waits.begin(), waits.end());
        state.counters["rss_idle_MiB"] = idle / 1024.0;
        state.counters["rss_loaded_MiB"] = loaded / 1024.0;
        state.counters["above_idle_MiB"] = (loaded - idle) / 1024.0;
        state.counters["peak_above_idle_MiB"] = (peak - idle) / 1024.0;
        state.counters["slow_still_open"] = open;
        state.counters["waits"] = static_cast<double>(waits.size());
        state.counters["waits_failed"] = failedWaits;
        state.counters["wait_median_ms"] = waits.empty() ? -1 : waits[waits.size() / 2];
        state.counters["wait_max_ms"] = waits.empty() ? -1 : waits.back();
    }
}
BENCHMARK(BM_SlowClients)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
