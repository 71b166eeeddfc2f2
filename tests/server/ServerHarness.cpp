/*
 * Runs the server as a child process and speaks to it over blocking loopback sockets. A request
 * goes from a body through frameBytes(), which encodes it, to sendRaw(); answers collect in the
 * client's pending buffer until receive() can cut one whole frame from it, and expect() checks a
 * series of them by name. A server has to be started before its port is used to build a client.
 * Connection failures are kept as descriptor -1, which later calls turn into false instead of
 * crashing.
 */
#include "ServerHarness.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "net/codec/DataXCmd.h"

namespace servertest {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll() takes a negative timeout as "wait forever": a deadline missed by 3
// ms must give 0, not -3.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Each byte is widened to unsigned before the shift; as a plain int, a first byte of 0x80 or more
// would be shifted into the sign bit. Bytes 00 00 01 02 give 258.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The caller owns the returned descriptor. Every failure gives -1, with the socket already closed.
int connectLoopback(int port, const char* from = nullptr) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // 5000 / 1000 = 5 seconds. This bounds the reads that have no poll() in front of them, as in
    // payRequest(), and sends to a peer that stops reading.
    timeval tv{kWaitMs / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (from) {
        // The source address must be bound before connecting. The port stays 0, so the kernel
        // picks a free one and many clients can share one address.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return; otherwise SIGPIPE would end the whole test
        // program.
        ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        p += sent;
        n -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-server-test-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so it needs the string's writable buffer. On failure
    // path_ stays empty, and the destructor then removes nothing.
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps remove_all() from throwing out of a destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    const std::string path = file(name);
    // The temporary stream closes at the end of this statement, so the content is on file before
    // the mode changes and before a server opens it.
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), 0600);
    return path;
}

ServerProcess::~ServerProcess() {
    // Stopping comes first so that the printed log can include what the server wrote while
    // shutting down.
    server_.stop(kWaitMs);
    if (::testing::Test::HasFailure()) std::fprintf(stderr, "--- game-server log ---\n%s", log().c_str());
}

bool ServerProcess::start(const std::vector<std::string>& args) {
    testsupport::GameServerOptions options;
    options.program = GAME_SERVER_PATH;
    options.args = args;
    options.startWaitMs = kWaitMs;
    return server_.start(options);
}

bool ServerProcess::running() { return server_.running(); }

int ServerProcess::stop() { return server_.stop(kWaitMs); }

std::vector<std::string> baseArgs(const TempDir& dir) {
    // Port 0 lets the system choose a free port, so tests do not collide; the real number is known
    // from gamePort() after start().
    return {"--port", "0", "--db", dir.file("server.db")};
}

int runToEnd(const std::vector<std::string>& args, std::string& output) {
    return testsupport::runGameServerToEnd(GAME_SERVER_PATH, args, kWaitMs, output);
}

std::vector<std::uint8_t> frameBytes(const std::string& name, std::int64_t userId, std::unique_ptr<XLDataX> body,
                                     std::uint32_t gameVersion) {
    auto cmd = std::make_unique<DataXCmd>(name, 1, gameVersion);
    cmd->set_user_id(userId);
    // A null body becomes an empty one. It has to be set before the buffer is sized, since
    // body_length() depends on it.
    cmd->set_datax(body ? std::move(body) : std::make_unique<XLDataX>());
    std::vector<std::uint8_t> bytes(DataXCmd::kHeaderLength + static_cast<std::size_t>(cmd->body_length()));
    // An encoding failure is passed on as an empty vector, which sendRaw() refuses to send.
    if (!cmd->encode(bytes.data(), static_cast<int>(bytes.size()))) bytes.clear();
    return bytes;
}

Client::Client(int port) : fd_(connectLoopback(port)) {}

Client::Client(int port, const std::string& from) : fd_(connectLoopback(port, from.c_str())) {}

Client::~Client() { close(); }

bool Client::send(const std::string& name, std::int64_t userId, std::unique_ptr<XLDataX> body) {
    return sendRaw(frameBytes(name, userId, std::move(body)));
}

bool Client::sendRaw(const std::vector<std::uint8_t>& bytes) {
    return fd_ >= 0 && !bytes.empty() && sendAll(fd_, bytes.data(), bytes.size());
}

bool Client::receive(Message& out) {
    if (fd_ < 0) return false;
    // One deadline covers the whole frame; restarting it at each chunk would let a trickling
    // server hold the test far beyond kWaitMs.
    auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        if (pending_.size() >= 19) {
            // The header is 19 bytes with two big-endian lengths, at 11 and 15; byte 10 decides
            // which one gives the size of the body on the wire.
            const std::uint32_t body = bigEndian32(pending_.data() + (pending_[10] == 1 ? 11 : 15));
            // Stops at once on a garbled length above 16 MiB instead of buffering until the
            // deadline.
            if (body > (1u << 24)) return false;
            const std::size_t total = 19 + body;
            if (pending_.size() >= total) {
                auto cmd = std::make_unique<DataXCmd>();
                bool ok = cmd->decode_header(pending_.data(), static_cast<int>(total)) &&
                          cmd->decode_parameters(pending_.data() + 19, static_cast<int>(body));
                // Only this frame is removed, even when decoding failed, so bytes of the next one
                // stay for the next call. With a 64-byte body the total is 83; of 100 buffered
                // bytes, 17 remain.
                pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(total));
                if (!ok) return false;
                out.name = cmd->get_cmd_name();
                out.userId = cmd->get_user_id();
                out.body = cmd->detach_datax();
                return true;
            }
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return false;
        std::uint8_t buf[8192];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return false;
        pending_.insert(pending_.end(), buf, buf + n);
    }
}

std::vector<Message> Client::expect(const std::vector<std::string>& names) {
    std::vector<Message> got;
    for (const std::string& name : names) {
        Message m;
        if (!receive(m)) {
            ADD_FAILURE() << "no " << name << " arrived";
            // Frames already read are dropped, the mismatched one included, so the stream cannot
            // be checked again from the same point.
            return {};
        }
        if (m.name != name) {
            ADD_FAILURE() << "expected " << name << ", got " << m.name;
            return {};
        }
        got.push_back(std::move(m));
    }
    return got;
}

bool Client::closedByServer(int waitMs) {
    if (fd_ < 0) return false;
    auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return false;
        std::uint8_t buf[4096];
        // Data that still arrives is thrown away, not added to pending_, so receive() cannot be
        // relied on after this call.
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n == 0) return true;
        // Closing a socket with unread input can send a reset, so ECONNRESET counts as closed too;
        // other errors do not.
        if (n < 0) return errno == ECONNRESET;
    }
}

void Client::reset() {
    if (fd_ < 0) return;
    // Linger switched on with a time of 0 makes close() drop unsent data and send a reset.
    linger l{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close();
}

void Client::close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close() harmless, such as the destructor's after reset(): the old number may
    // by then belong to another socket.
    fd_ = -1;
}

std::string payRequest(int port, const std::string& line) {
    int fd = connectLoopback(port);
    if (fd < 0) return "";
    std::string answer;
    if (sendAll(fd, line.data(), line.size())) {
        // Reads byte by byte up to a newline, 512 characters, the end of the stream or the receive
        // timeout. An answer cut short is returned as far as it came.
        char c;
        while (answer.size() < 512 && ::recv(fd, &c, 1, 0) == 1 && c != '\n') answer += c;
    }
    ::close(fd);
    return answer;
}

std::string hmacHex(const std::string& secret, const std::string& message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
    std::string hex;
    // Two digits and the terminating zero. The %02x format keeps leading zeros, so byte 5 becomes
    // "05" and the 32-byte SHA-256 result always gives 64 characters.
    char two[3];
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", mac[i]);
        hex += two;
    }
    return hex;
}

int intOf(const IDataX& body, std::uint16_t key, int fallback) {
    int v = 0;
    return body.GetInt(key, v) ? v : fallback;
}

std::string textOf(const IDataX& body, std::uint16_t key) {
    int length = 0;
    // The first call passes no buffer and only asks for the length; the second fills a string of
    // exactly that size. Absent and empty text both come back as "".
    if (!body.GetUTF8String(key, nullptr, length) || length <= 0) return "";
    std::string text(static_cast<std::size_t>(length), '\0');
    body.GetUTF8String(key, text.data(), length);
    return text;
}

bool hasKey(const IDataX& body, std::uint16_t key) {
    int i = 0, n = 0;
    std::int64_t l = 0;
    float f = 0;
    // Tries the getters one type after another and stops at the first that succeeds. GetShort is
    // not among them.
    return body.GetInt(key, i) || body.GetInt64(key, l) || body.GetFloat(key, f) ||
           body.GetUTF8String(key, nullptr, n) || body.GetDataXArraySize(key, n);
}

std::unique_ptr<XLDataX> ints(std::initializer_list<std::pair<std::uint16_t, int>> values) {
    auto body = std::make_unique<XLDataX>();
    for (const auto& [key, value] : values) body->PutInt(key, value);
    return body;
}

}  // namespace servertest
