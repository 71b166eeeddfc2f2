#pragma once
// The connection's state machine and its stream framing. The frame tick
// calls drive() in every frame: it advances a pending connect, sends what an
// earlier write could not, reads what has arrived and cuts complete frames
// out of the byte stream for onMessage. Nothing here blocks.
//
// Frames are a 19-byte header and a body whose length is the wire length
// (header offset 11) when the cipher flag (offset 10) is 1, else the plain
// length (offset 15), both 32-bit big-endian. A frame announcing more than
// kMaxBodyLength body bytes is a broken or hostile stream: the connection is
// closed rather than buffering without end.
//
// Writes never lose bytes while the connection is up: what the socket does
// not take at once (a full buffer or a partial send) waits, in order, and
// goes out when the socket is writable again. Only a real send error (or a
// backlog beyond kMaxSendBacklog) ends the connection.
//
// Hooks (onCreate ... onMessage) may close or reconnect the connection, or
// write; the framing loop then stops at once and the dropped bytes stay
// valid until the hook returns.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/MSocket.h"
#include "net/SockAddress.h"

enum NetStatus {
    NET_IDLE = 1,
    NET_CONNECTING = 2,
    NET_CONNECTED = 3,
    NET_CONNECT_TIMEOUT = 4,
    NET_CONNECT_FAILED = 5,
    NET_CLOSED = 6,
};

class NetBean {
public:
    static constexpr int kHeaderLength = 19;
    static constexpr std::size_t kReceiveChunk = 8192;
    static constexpr int kConnectTimeoutSeconds = 15;
    static constexpr std::uint32_t kMaxBodyLength = 1u << 20;
    // Bytes one drive reads at most; the rest waits for the next frame, so a
    // peer that never stops sending cannot hold the frame.
    static constexpr std::size_t kMaxReadPerDrive = 1u << 20;
    static constexpr std::size_t kMaxSendBacklog = 8u << 20;

    NetBean();
    virtual ~NetBean();
    NetBean(const NetBean&) = delete;
    NetBean& operator=(const NetBean&) = delete;

    // -2 while connecting, -3 when connected; -1 when there is no valid
    // address or no socket can be made (status unchanged); otherwise starts
    // the connect and returns 1 (status NET_CONNECTING, onCreate called).
    virtual int connect();
    virtual bool isConnected() const { return _status == NET_CONNECTED; }
    // Logs "NetBean Close", closes the socket, drops pending and unsent
    // bytes; status NET_CLOSED.
    virtual void close();
    virtual void drive();
    // Sends the bytes while connected (queued behind unsent bytes); nothing otherwise.
    virtual void write(const std::uint8_t* data, int length);
    // Closes and destroys the object.
    virtual void release();

    virtual void onCreate() {}
    virtual void onConnected() {}
    virtual void onDisconnected() {}
    virtual void onConnectError() {}
    virtual void onConnectTimeout() {}
    // One complete frame, header included; valid until the call returns.
    virtual void onMessage(const std::uint8_t* data, int length) {}

    // False (a log line, the address left unset) for a bad text or port.
    bool setAddress(const std::string& ip, int port);
    int getStatus() const { return _status; }
    const MSocket& getSocket() const { return _socket; }
    std::size_t getPendingSize() const { return _pending.size(); }
    std::size_t getUnsentSize() const { return _unsent.size() - _unsentPos; }

protected:
    // The stream framing, given each successful read.
    void read(const std::uint8_t* data, std::size_t n);

private:
    void driveConnected();
    void driveConnecting();
    // Status NET_CLOSED, onDisconnected, close: the peer went or the stream is broken.
    void disconnect();
    // Sends unsent bytes while the socket takes them; false when the send
    // failed (the connection is then closed).
    bool flushUnsent();
    // One send of the bytes: the count sent (0 when the socket is full), -1 on error.
    long sendSome(const std::uint8_t* data, std::size_t length);
    bool keepUnsent(const std::uint8_t* data, std::size_t length);

    int _connectStart = 0;
    std::uint8_t _chunk[kReceiveChunk];
    SockAddress _address;
    std::vector<std::uint8_t> _pending;
    MSocket _socket;
    int _status = NET_IDLE;

    std::vector<std::uint8_t> _unsent;
    std::size_t _unsentPos = 0;
    // Counts closes, so that a loop notices a close (or a reconnect) made
    // by a hook it called.
    unsigned _generation = 0;
    bool _framing = false;
    bool _dropPending = false;
    bool _driving = false;
};
