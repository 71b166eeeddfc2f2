#pragma once
// A scripted server on 127.0.0.1 for the client tests: it listens on a free
// loopback port, accepts the client's connections and sends and receives
// raw bytes or frames. Everything is non-blocking; the waits are bounded
// (they keep a broken client from hanging a test, nothing is measured).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IDataX;

namespace nettest {

// One frame as the peer received it, deciphered and decoded.
struct Frame {
    std::string name;
    std::int64_t userId = 0;
    std::uint32_t gameVersion = 0;
    std::uint8_t cipher = 0;
    std::shared_ptr<IDataX> body;  // never null
    std::size_t size = 0;          // bytes on the wire
    std::string raw;               // those bytes
};

// A server frame with the codec (cipher 1 by default); body may be null.
std::string frameBytes(const std::string& name, std::unique_ptr<IDataX> body = nullptr, std::uint8_t cipher = 1,
                       std::int64_t userId = 0);
// A raw frame: 19-byte header with these fields, then `body` bytes as given.
std::string rawFrame(std::uint8_t cipher, std::uint32_t wireLength, std::uint32_t plainLength,
                     const std::string& body, std::uint32_t magic = 0x3C672E94u);

// Waits (in real time, bounded) for a condition that other work makes true;
// `pump` runs between the checks. False when it never came.
bool waitFor(const std::function<bool()>& condition, const std::function<void()>& pump = nullptr,
             int maxMillis = 3000);

class Peer {
public:
    // backlog: the listen queue (0 keeps at most one connection waiting).
    explicit Peer(int backlog = 16);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    int port() const { return _port; }
    // Accepts one waiting connection (non-blocking); true when one came.
    bool acceptOne();
    bool connected() const { return _fd >= 0; }
    int fd() const { return _fd; }

    void send(const std::string& bytes);
    // Queues bytes that pump() sends as the client takes them.
    void post(const std::string& bytes) { _outbox += bytes; }
    bool outboxEmpty() const { return _outbox.empty(); }
    // Reads what has arrived; false once the client has closed (EOF or error).
    bool pump();
    bool clientClosed() const { return _eof; }
    // Complete frames received so far on this connection, oldest first.
    const std::vector<Frame>& frames() const { return _frames; }
    std::vector<std::string> frameNames() const;
    std::size_t bytesReceived() const { return _received; }
    void clearFrames() { _frames.clear(); }

    // Closes the connection in an orderly way, or with a reset.
    void close();
    void reset();
    // Stops listening (later connects are refused).
    void stopListening();

private:
    void cutFrames();

    int _listen = -1;
    int _fd = -1;
    int _port = 0;
    bool _eof = false;
    std::string _buffer;
    std::string _outbox;
    std::size_t _received = 0;
    std::vector<Frame> _frames;
};

// A port on 127.0.0.1 that refuses connections (bound once, then closed).
int refusedPort();

}  // namespace nettest
