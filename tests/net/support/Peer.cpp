/*
 * Plays the server end of a TCP connection on loopback and builds the frames tests send over it.
 * pump() writes out what post() queued, then reads until the socket is dry; cutFrames() takes the
 * complete frames from that buffer and leaves a partial one for the next call. send() bypasses the
 * queue and waits until its bytes are written. One connection is served at a time, and accepting
 * another replaces it.
 */
#include "tests/net/support/Peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace nettest {
namespace {

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

// Most significant byte first: 0x3C672E94 is appended as 3C 67 2E 94.
void putBe32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

std::uint32_t be32(const std::string& s, std::size_t at) {
    // Goes through uint8_t because char may be signed: 0x94 would otherwise widen to 0xFFFFFF94
    // and spoil the bytes above it.
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

}  // namespace

std::string frameBytes(const std::string& name, std::unique_ptr<IDataX> body, std::uint8_t cipher,
                       std::int64_t userId) {
    DataXCmd cmd(name, cipher, 0);
    cmd.set_user_id(userId);
    if (body) cmd.set_datax(std::move(body));
    // Asked for only once the body is attached, since it sizes the buffer that encode() fills.
    const int wire = cmd.body_length();
    std::string out(static_cast<std::size_t>(DataXCmd::kHeaderLength + wire), '\0');
    if (wire <= 0 || !cmd.encode(reinterpret_cast<std::uint8_t*>(&out[0]), static_cast<int>(out.size()))) {
        throw std::runtime_error("frameBytes: encoding failed");
    }
    return out;
}

// The lengths aren't compared with the body, so a test can send a header that contradicts it. The
// cipher lands at offset 10, wireLength at 11, plainLength at 15 and the body at 19, where
// cutFrames() looks for them.
std::string rawFrame(std::uint8_t cipher, std::uint32_t wireLength, std::uint32_t plainLength,
                     const std::string& body, std::uint32_t magic) {
    std::string out;
    putBe32(out, magic);
    out += '\0';
    out += '\x0a';
    putBe32(out, 0);
    out += static_cast<char>(cipher);
    putBe32(out, wireLength);
    putBe32(out, plainLength);
    return out + body;
}

// Pumps and checks before looking at the clock, so even maxMillis 0 gives the condition one
// chance.
bool waitFor(const std::function<bool()>& condition, const std::function<void()>& pump, int maxMillis) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMillis);
    for (;;) {
        if (pump) pump();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Peer::Peer(int backlog) {
    _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname() below reads back which.
    addr.sin_port = 0;
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, backlog) != 0) {
        throw std::runtime_error("Peer: cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    setNonBlocking(_listen);
}

Peer::~Peer() {
    close();
    stopListening();
}

bool Peer::acceptOne() {
    if (_listen < 0) return false;
    const int fd = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return false;
    // The old connection is dropped only once a new one is in hand, so a failed accept leaves it
    // untouched.
    close();
    _fd = fd;
    _eof = false;
    // Half a frame from the old connection would shift every frame boundary of the new one. The
    // outbox is kept, so bytes still queued go to the new connection.
    _buffer.clear();
    _frames.clear();
    _received = 0;
    return true;
}

void Peer::send(const std::string& bytes) {
    std::size_t done = 0;
    // Bounded: a client that stops reading would otherwise hold the test.
    waitFor([&] {
        // Without a connection the wait ends at once and the bytes are dropped.
        if (_fd < 0) return true;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process.
        const ssize_t n = ::send(_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) done += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return true;
        return done == bytes.size();
    });
}

bool Peer::pump() {
    if (_fd < 0) return false;
    while (!_outbox.empty()) {
        const ssize_t n = ::send(_fd, _outbox.data(), _outbox.size(), MSG_NOSIGNAL);
        // Whatever the socket didn't take stays queued for the next pump.
        if (n <= 0) break;
        _outbox.erase(0, static_cast<std::size_t>(n));
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            _buffer.append(chunk, static_cast<std::size_t>(n));
            _received += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        // Reached on an orderly close (0) or a real error; frames that arrived before it are still
        // cut below.
        _eof = true;
        break;
    }
    cutFrames();
    return !_eof;
}

void Peer::cutFrames() {
    while (_buffer.size() >= 19) {
        // Cipher 1 takes the body size from the wire length, others from the plain length. With
        // cipher 1 and wire length 40 a frame is 59 bytes, so 50 buffered bytes wait for more.
        const std::uint32_t length = _buffer[10] == 1 ? be32(_buffer, 11) : be32(_buffer, 15);
        const std::size_t size = 19 + static_cast<std::size_t>(length);
        if (_buffer.size() < size) return;
        DataXCmd cmd;
        const auto* data = reinterpret_cast<const std::uint8_t*>(_buffer.data());
        Frame frame;
        frame.size = size;
        frame.raw = _buffer.substr(0, size);
        if (cmd.decode_header(data, static_cast<int>(size)) &&
            cmd.decode_parameters(data + 19, static_cast<int>(size - 19))) {
            frame.name = cmd.get_cmd_name();
            frame.userId = cmd.get_user_id();
            frame.gameVersion = cmd.get_game_version();
            frame.cipher = cmd.get_cipher();
            frame.body = std::shared_ptr<IDataX>(cmd.detach_datax().release());
        } else {
            // The frame is still recorded and removed by its size, so the ones behind it stay
            // readable.
            frame.name = "<undecodable>";
        }
        if (!frame.body) frame.body = std::make_shared<XLDataX>();
        _frames.push_back(std::move(frame));
        // Comes last because `data` points into the buffer.
        _buffer.erase(0, size);
    }
}

std::vector<std::string> Peer::frameNames() const {
    std::vector<std::string> names;
    for (const Frame& f : _frames) names.push_back(f.name);
    return names;
}

void Peer::close() {
    if (_fd >= 0) ::close(_fd);
    // Marks the socket as gone, so closing twice is harmless. Received frames stay available.
    _fd = -1;
}

void Peer::reset() {
    if (_fd < 0) return;
    // Lingering on with a timeout of zero makes close() send a reset instead of the normal
    // shutdown.
    linger hard{1, 0};
    ::setsockopt(_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close();
}

void Peer::stopListening() {
    if (_listen >= 0) ::close(_listen);
    _listen = -1;
}

int refusedPort() {
    Peer peer;
    // The number is copied out before the destructor closes the listener.
    return peer.port();
}

}  // namespace nettest
