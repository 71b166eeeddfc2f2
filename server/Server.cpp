/*
 * Runs both ports from one poll loop: game connections that carry binary frames and payment
 * connections that carry text lines. listen() must succeed before run(). Received bytes pass
 * through a connection's frame reader to the game service, and its replies go into that
 * connection's output queue; a credited payment adds a balance push to the queues of the player's
 * game connections. Handlers only mark a connection dead, and the end of each pass closes and
 * removes it, so references and poll slots stay valid until then.
 */
#include "server/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstring>

#include "net/codec/DataXCmd.h"
#include "server/Framing.h"
#include "server/GameService.h"
#include "server/Log.h"
#include "server/PaymentDesk.h"
#include "server/Protocol.h"

namespace gameserver {

namespace {

// While a client's unsent replies exceed this, its requests wait (and the
// socket is not read), so a peer that never reads cannot make the server
// buffer without end.
constexpr std::size_t kOutputHighWater = 256 * 1024;
// A client whose unsent bytes pass this (pushes add to the queue even while
// its requests wait) is closed.
constexpr std::size_t kOutputLimit = 16 * 1024 * 1024;
// With 8 reads per wake-up, one connection brings in at most 512 KiB before the others get their
// turn.
constexpr std::size_t kReadChunk = 64 * 1024;
// Reads per wake-up of one connection, so that one busy peer does not starve the rest.
constexpr int kReadsPerWake = 8;

// Self-pipe that the signal handler writes to.
int wakePipe[2] = {-1, -1};

// Resetting the descriptor makes a second call harmless and keeps a reused number from being
// closed by mistake.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A steady clock, so setting the system time neither triggers nor delays a timeout.
std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Peer {
    std::string address;  // the remote IPv4 address
    int port = 0;
    std::string name() const { return address + ":" + std::to_string(port); }
};

Peer peerOf(const sockaddr_in& a) {
    char ip[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &a.sin_addr, ip, sizeof ip);
    return {ip, ntohs(a.sin_port)};
}

// The listen queue is the system's largest: under a flood of connections the
// loop accepts (and refuses) them quickly, and a real client's connect must
// not wait for a queue that overflowed.
int listenOn(const in_addr& address, int port, int& boundPort, std::string& error) {
    // Non-blocking, because the accept loops go on until accept reports that nobody is waiting.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    int one = 1;
    // Lets a restarted server bind its port again while old connections are still in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = address;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        // The text is built before the close, which may overwrite errno.
        error = "port " + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    // Asks the system for the real port, since a requested port 0 was replaced by a free one.
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    boundPort = ntohs(a.sin_port);
    return fd;
}

// Accepts one waiting connection: the descriptor (non-blocking), or -1 when
// none is waiting or accepting failed.
int acceptOne(int listenFd, Peer& peer) {
    for (;;) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            peer = peerOf(a);
            return fd;
        }
        // These two concern the call or a single lost connection; others may still be waiting, so
        // it tries again. An empty queue ends quietly, and other errors are logged.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) logLine("accept: %s", std::strerror(errno));
        return -1;
    }
}

}  // namespace

// One game connection with its buffers. The descriptor is closed by the server, not by this
// struct, so dropping an entry without closing it would leak the descriptor.
struct GameClient {
    int fd = -1;
    std::string name;     // peer address and serial, for the log
    std::string address;  // remote address, for the per-address bound
    std::int64_t lastByteMs = 0;  // when the last byte arrived (or the connection)
    FrameReader in;
    OutputQueue out;
    // Needed beside userId because 0 is itself an id that a connection can be bound to.
    bool bound = false;  // to the user id of its first frame
    std::int64_t userId = 0;
    std::uint32_t gameVersion = 0;  // of its last frame; pushes carry it
    // Set by handlers; the socket stays open until the end of the pass in run().
    bool dead = false;
};

struct PayClient {
    int fd = -1;
    std::string name;
    // Bytes received but not yet handled as a complete line.
    std::string in;
    OutputQueue out;
    // Nothing more is read from this peer; it is dropped once its queued answers are out.
    bool closeWhenFlushed = false;
    bool dead = false;
};

namespace {

// Takes the smaller of the fixed maximum and the process's descriptor limit less a reserve. A
// limit that does not exceed the reserve still allows one connection, which also keeps the
// unsigned subtraction from wrapping.
std::size_t gameClientsAllowed() {
    rlimit limit{};
    std::size_t n = Server::kMaxGameClients;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const std::size_t open = static_cast<std::size_t>(limit.rlim_cur);
        n = open > Server::kReservedDescriptors ? std::min(n, open - Server::kReservedDescriptors) : 1;
    }
    return n;
}

}  // namespace

Server::Server(GameService& game, PaymentDesk& pay, ServerLimits limits)
    : game_(game),
      pay_(pay),
      limits_(limits),
      maxGameClients_(gameClientsAllowed()),
      scratch_(std::make_unique<DataXCmd>()) {
    // The pipe belongs to the process and is created once, so a later server finds it ready. Its
    // non-blocking ends keep a signal handler from hanging on a full pipe.
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        logLine("pipe: %s", std::strerror(errno));
    }
}

Server::~Server() {
    closeAll();
    closeFd(gameListen_);
    closeFd(payListen_);
}

// Calls nothing but write(), which is allowed inside a signal handler. A stop requested before
// run() is not lost, because the byte waits in the pipe.
void Server::requestStop() {
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        // A failure on a full pipe does no harm, since the unread bytes already wake the loop.
        ssize_t ignored = ::write(wakePipe[1], &byte, 1);
        (void)ignored;
    }
}

bool Server::listen(const std::string& address, int gamePort, int payPort, std::string& error) {
    in_addr a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1) {
        error = "--bind " + address + ": not an IPv4 address";
        return false;
    }
    if ((ntohl(a.s_addr) >> 24) != 127) {
        logLine("warning: listening on %s, not on the loopback interface", address.c_str());
    }
    // If the second port fails, the first stays open until the destructor closes it.
    gameListen_ = listenOn(a, gamePort, gamePort_, error);
    if (gameListen_ < 0) return false;
    payListen_ = listenOn(a, payPort, payPort_, error);
    return payListen_ >= 0;
}

// Each pass rebuilds the poll list, serves what is ready, applies the limits, sends, and removes
// the dead. The order of the list matters: three fixed slots, then the game connections, then the
// payment ones. It returns after a stop request or a failed poll, with the connections closed.
void Server::run() {
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({wakePipe[0], POLLIN, 0});
        fds.push_back({gameListen_, POLLIN, 0});
        fds.push_back({payListen_, POLLIN, 0});
        const std::size_t gameCount = games_.size();
        const std::size_t payCount = pays_.size();
        for (const auto& c : games_) {
            short events = 0;
            // Without POLLIN the kernel's buffer fills up and slows the peer down, while hang-ups
            // and errors are still reported.
            if (c->out.size() < kOutputHighWater) events |= POLLIN;
            if (!c->out.empty()) events |= POLLOUT;
            fds.push_back({c->fd, events, 0});
        }
        for (const auto& c : pays_) {
            // After the peer's end of data the socket stays readable, so asking for POLLIN would
            // wake the loop over and over.
            short events = c->closeWhenFlushed ? 0 : POLLIN;
            if (!c->out.empty()) events |= POLLOUT;
            fds.push_back({c->fd, events, 0});
        }

        // Requests held back while a client's replies piled up are taken up
        // as soon as there is room, without waiting for more bytes.
        bool ready = false;
        for (const auto& c : games_) ready = ready || hasWaitingFrame(*c);
        // Waits not at all when a held request can proceed, otherwise until the next frame timeout
        // or without limit if there is none.
        if (::poll(fds.data(), fds.size(), ready ? 0 : msUntilTimeout(nowMs())) < 0) {
            if (errno == EINTR) continue;
            logLine("poll: %s", std::strerror(errno));
            break;
        }
        if (fds[0].revents & POLLIN) {
            logLine("stopping");
            break;
        }

        for (std::size_t i = 0; i < gameCount; ++i) {
            GameClient& c = *games_[i];
            const short r = fds[3 + i].revents;
            if (c.dead) continue;
            if (r & POLLNVAL) {
                c.dead = true;
                continue;
            }
            // Flushing comes first because it may make room for requests held back; those are then
            // answered before newer bytes are read, which keeps replies in the order of the
            // requests.
            if ((r & POLLOUT) && !c.out.flush(c.fd)) {
                logLine("%s: send failed: %s", c.name.c_str(), std::strerror(errno));
                c.dead = true;
                continue;
            }
            processFrames(c);  // requests that waited for room
            if (r & (POLLIN | POLLHUP | POLLERR)) readGame(c);
        }
        for (std::size_t i = 0; i < payCount; ++i) {
            PayClient& c = *pays_[i];
            // With 2 game connections, their slots are 3 and 4 and the first payment slot is 5.
            const short r = fds[3 + gameCount + i].revents;
            if (c.dead || r == 0) continue;
            if (r & POLLNVAL) {
                c.dead = true;
                continue;
            }
            if ((r & POLLOUT) && !c.out.flush(c.fd)) c.dead = true;
            // A hang-up or error is read as well, because recv() then reports the end or the
            // cause.
            if (!c.dead && !c.closeWhenFlushed && (r & (POLLIN | POLLHUP | POLLERR))) readPay(c);
            if (c.closeWhenFlushed && c.out.empty()) c.dead = true;
        }
        // Accepting waits until both loops are done, since a new connection has no slot in this
        // pass's poll list.
        if (fds[1].revents & POLLIN) acceptGame();
        if (fds[2].revents & POLLIN) acceptPay();

        // Runs after the reads, so bytes that have just arrived count for both the timeout and the
        // memory bound.
        enforceLimits(nowMs());

        // Output queued by pushes and replies is tried at once; what the
        // socket does not take waits for POLLOUT.
        for (auto& c : games_) {
            if (!c->dead && c->out.size() > kOutputLimit) {
                logLine("%s: %zu bytes unsent, closed", c->name.c_str(), c->out.size());
                c->dead = true;
            }
            if (!c->dead && !c->out.empty() && !c->out.flush(c->fd)) c->dead = true;
        }
        // The only place where the loop removes single game connections; nothing holds a reference
        // or an index to them here.
        for (auto it = games_.begin(); it != games_.end();) {
            if ((*it)->dead) {
                ::close((*it)->fd);
                auto count = perAddress_.find((*it)->address);
                // Erasing an address at zero keeps the map from growing with each address that
                // ever connected.
                if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
                it = games_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = pays_.begin(); it != pays_.end();) {
            if ((*it)->dead) {
                ::close((*it)->fd);
                it = pays_.erase(it);
            } else {
                ++it;
            }
        }
    }
    closeAll();
}

// Closes at once; output still queued is dropped. The lists end up empty, so the destructor's call
// after run() finds nothing to close twice.
void Server::closeAll() {
    for (auto& c : games_) ::close(c->fd);
    for (auto& c : pays_) ::close(c->fd);
    games_.clear();
    pays_.clear();
    perAddress_.clear();
}

// Empties the listen queue in one go. Refused connections are accepted first and then closed, as
// they would otherwise stay in the queue and wake the loop again.
void Server::acceptGame() {
    Peer peer;
    int fd;
    while ((fd = acceptOne(gameListen_, peer)) >= 0) {
        // Refusals name the address only, so that a flood of them from one
        // host is one line repeated (and collapsed by the log).
        if (games_.size() >= maxGameClients_) {
            logLine("game %s: refused, %zu game connections open", peer.address.c_str(), games_.size());
            ::close(fd);
            continue;
        }
        // A new address starts at 0. With a limit of 64 the 64th connection still sees 63 and gets
        // in, and the 65th is refused. The count goes down again when run() removes the
        // connection.
        std::size_t& fromThere = perAddress_[peer.address];
        if (fromThere >= limits_.perAddress) {
            logLine("game %s: refused, %zu game connections open from this address", peer.address.c_str(),
                    fromThere);
            ::close(fd);
            continue;
        }
        ++fromThere;
        int one = 1;
        // Sends small replies at once instead of holding them back to be merged with later ones.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<GameClient>();
        c->fd = fd;
        c->address = peer.address;
        c->lastByteMs = nowMs();
        // Both ports share the serial number, which tells apart connections that reuse the same
        // address and port.
        c->name = "game " + peer.name() + " #" + std::to_string(++serial_);
        logLine("%s: connected", c->name.c_str());
        games_.push_back(std::move(c));
    }
}

// Bounded by a total only, with no count per address.
void Server::acceptPay() {
    Peer peer;
    int fd;
    while ((fd = acceptOne(payListen_, peer)) >= 0) {
        if (pays_.size() >= kMaxPayClients) {
            logLine("pay %s: refused, %zu payment connections open", peer.address.c_str(), pays_.size());
            ::close(fd);
            continue;
        }
        auto c = std::make_unique<PayClient>();
        c->fd = fd;
        c->name = "pay " + peer.name() + " #" + std::to_string(++serial_);
        pays_.push_back(std::move(c));
    }
}

namespace {

// Whether the connection's unfinished frame is on the clock: it is not while
// its requests wait for its own replies to drain (the server reads nothing
// from it then).
bool waitsForBytes(const GameClient& c, std::size_t highWater) {
    return !c.dead && c.in.pending() > 0 && c.out.size() < highWater;
}

}  // namespace

// Gives poll's timeout: -1 to wait without limit when no frame is unfinished, 0 when one is
// overdue. With the last byte at 1000, a timeout of 10000 and now at 4000, 7000 ms are left and it
// returns 7001; the extra millisecond makes the loop wake after the deadline, not just before it.
int Server::msUntilTimeout(std::int64_t now) const {
    std::int64_t soonest = -1;
    for (const auto& c : games_) {
        if (!waitsForBytes(*c, kOutputHighWater)) continue;
        const std::int64_t left = c->lastByteMs + limits_.frameTimeoutMs - now;
        if (soonest < 0 || left < soonest) soonest = left;
    }
    if (soonest < 0) return -1;
    return soonest <= 0 ? 0 : static_cast<int>(soonest) + 1;
}

// First closes connections whose unfinished frame has stalled, then bounds the bytes held by the
// remaining ones together. The sum leaves out the ones just closed, so their bytes do not cost
// another connection its place.
void Server::enforceLimits(std::int64_t now) {
    std::size_t held = 0;
    for (auto& c : games_) {
        if (c->dead) continue;
        if (waitsForBytes(*c, kOutputHighWater) && now - c->lastByteMs >= limits_.frameTimeoutMs) {
            logLine("%s: no byte of an unfinished frame for %d ms (%zu bytes held), closed", c->name.c_str(),
                    limits_.frameTimeoutMs, c->in.pending());
            c->dead = true;
            continue;
        }
        held += c->in.pending();
    }
    // Closes the largest holder until the rest fits. With a limit of 100 and 70, 50 and 10 bytes
    // held, the sum of 130 exceeds it; closing the first leaves 60 and ends the loop.
    while (held > limits_.maxHeldBytes) {
        GameClient* most = nullptr;
        for (auto& c : games_) {
            if (!c->dead && (!most || c->in.pending() > most->in.pending())) most = c.get();
        }
        if (!most) break;
        logLine("%s: holds %zu bytes, the most while all connections hold %zu (limit %zu), closed",
                most->name.c_str(), most->in.pending(), held, limits_.maxHeldBytes);
        held -= most->in.pending();
        most->dead = true;
    }
}

// Reads until the socket is empty, the output is too full, or the turn of 8 rounds is used up.
// Bytes left in the socket make the next poll return at once, so stopping early loses nothing.
void Server::readGame(GameClient& c) {
    std::uint8_t chunk[kReadChunk];
    for (int n = 0; n < kReadsPerWake && !c.dead && c.out.size() < kOutputHighWater; ++n) {
        ssize_t got = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            // Each arrival restarts the clock, so the timeout measures silence and not how long a
            // large frame takes.
            c.lastByteMs = nowMs();
            c.in.append(chunk, static_cast<std::size_t>(got));
            // Handling frames after each chunk keeps the reader from piling up several chunks of
            // finished requests.
            processFrames(c);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // Zero means that the peer closed in an orderly way; bytes still pending then belong to a
        // request that was not handled.
        if (got == 0 && c.in.pending() == 0) {
            logLine("%s: closed", c.name.c_str());
        } else if (got == 0) {
            logLine("%s: closed in the middle of a frame (%zu bytes dropped)", c.name.c_str(), c.in.pending());
        } else {
            logLine("%s: %s (%zu bytes dropped)", c.name.c_str(), std::strerror(errno), c.in.pending());
        }
        c.dead = true;
    }
}

// Broken input counts as waiting too: processFrames() must run to close such a connection, and no
// further byte may ever come to trigger it. The reader is only looked at here, so the frame is
// still there for the real pass.
bool Server::hasWaitingFrame(const GameClient& c) {
    const std::uint8_t* frame = nullptr;
    std::size_t size = 0;
    return !c.dead && c.out.size() < kOutputHighWater && c.in.next(frame, size) != FrameReader::Status::Incomplete;
}

// Handles buffered frames one after another and checks the output size before each, since a single
// frame's replies can fill the queue. What remains is taken up by a later pass of run().
void Server::processFrames(GameClient& c) {
    while (!c.dead && c.out.size() < kOutputHighWater) {
        const std::uint8_t* frame = nullptr;
        std::size_t size = 0;
        switch (c.in.next(frame, size)) {
            case FrameReader::Status::Incomplete:
                return;
            case FrameReader::Status::NotAFrame:
                logLine("%s: bytes that are no frame, closed", c.name.c_str());
                c.dead = true;
                return;
            case FrameReader::Status::TooLong:
                logLine("%s: frame announces %" PRIu32 " bytes (limit %" PRIu32 "), closed", c.name.c_str(),
                        c.in.announcedLength(), FrameReader::kMaxBodyLength);
                c.dead = true;
                return;
            case FrameReader::Status::Frame:
                // The frame comes from the reader's storage, so it is used before consume() gives
                // those bytes up.
                onFrame(c, frame, size);
                c.in.consume(size);
                break;
        }
    }
}

// Decodes one frame, ties the connection to its user, has the game service answer, and queues the
// replies. A frame that cannot be decoded or that names another user ends the connection.
void Server::onFrame(GameClient& c, const std::uint8_t* frame, std::size_t size) {
    // One decoder object serves all frames, so what it holds is valid only until the next frame is
    // decoded.
    DataXCmd& cmd = *scratch_;
    const int length = static_cast<int>(size);
    if (!cmd.decode_header(frame, length)) {
        logLine("%s: bad frame header, closed", c.name.c_str());
        c.dead = true;
        return;
    }
    if (!cmd.decode_parameters(frame + DataXCmd::kHeaderLength, length - DataXCmd::kHeaderLength)) {
        logLine("%s: undecodable frame, closed", c.name.c_str());
        c.dead = true;
        return;
    }
    // The protocol carries no credential: a connection speaks for the user id
    // of its first frame only.
    if (!c.bound) {
        // A first frame with user id 0 binds as well; a later frame with a real id then needs a
        // new connection.
        c.bound = true;
        c.userId = cmd.get_user_id();
        logLine("%s: user %" PRId64, c.name.c_str(), c.userId);
    } else if (cmd.get_user_id() != c.userId) {
        logLine("%s: frame for user %" PRId64 " on the connection of user %" PRId64 ", closed", c.name.c_str(),
                cmd.get_user_id(), c.userId);
        c.dead = true;
        return;
    }
    c.gameVersion = cmd.get_game_version();

    Answer answer;
    game_.handle(c.userId, cmd.get_cmd_name(), *cmd.get_datax(), answer);
    // Replies are queued before the balance push, so the requesting client gets its answer first.
    // A reply that cannot be encoded is logged and the others still go out.
    for (Reply& r : answer.replies) {
        if (!appendFrame(c.out, r.name, c.userId, c.gameVersion, std::move(r.body))) {
            logLine("%s: reply %s could not be encoded", c.name.c_str(), r.name);
        }
    }
    if (answer.balanceChanged) pushBalance(c.userId, answer.balance);
}

// Queues the balance for each live connection bound to the user, the requesting one included.
// Sending is left to run(), which flushes the queues later in the same pass.
void Server::pushBalance(std::int64_t userId, int balance) {
    // Players who are not logged in share the id 0, so a push to it would reach strangers.
    if (userId == 0) return;
    for (auto& c : games_) {
        if (c->dead || !c->bound || c->userId != userId) continue;
        // Each connection gets a body of its own and the version from its own last frame, as two
        // clients of one player may differ.
        appendFrame(c->out, cmd::kJewels, userId, c->gameVersion, GameService::jewelBody(balance));
    }
}

// Collects bytes until the socket is empty and answers each complete line in order. A last line
// without a newline is not handled when the peer closes.
void Server::readPay(PayClient& c) {
    char chunk[1024];
    for (;;) {
        ssize_t got = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (got <= 0) {
            // The peer is done sending; answers already queued still go out.
            c.closeWhenFlushed = true;
            break;
        }
        c.in.append(chunk, static_cast<std::size_t>(got));
        std::size_t nl;
        while (!c.closeWhenFlushed && (nl = c.in.find('\n')) != std::string::npos) {
            // Leaves an overlong line in the buffer, where the check below finds it and refuses
            // it.
            if (nl > PaymentDesk::kMaxLine) break;
            PaymentDesk::Result r = pay_.handle(c.in.substr(0, nl));
            c.in.erase(0, nl + 1);
            c.out.append(r.line.data(), r.line.size());
            // The credit is already stored at this point; the push only informs the player's open
            // connections.
            if (r.credited) pushBalance(r.userId, r.balance);
        }
        // find() gives npos, larger than the limit, when no newline is there, so the size decides:
        // 100 bytes without a newline may still grow, 257 are refused. A line of exactly 256 bytes
        // plus its newline passes.
        if (c.in.find('\n') > PaymentDesk::kMaxLine && c.in.size() > PaymentDesk::kMaxLine) {
            logLine("%s: line longer than %zu bytes, closed", c.name.c_str(), PaymentDesk::kMaxLine);
            const char answer[] = "ERR syntax\n";
            // Subtracting 1 leaves out the terminating zero of the array.
            c.out.append(answer, sizeof answer - 1);
            c.closeWhenFlushed = true;
        }
        if (c.closeWhenFlushed) break;
    }
    // Tries to send right away; what the socket does not take waits for POLLOUT in run().
    if (!c.out.empty() && !c.out.flush(c.fd)) c.dead = true;
}

}  // namespace gameserver
