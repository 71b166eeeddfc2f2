#pragma once
// A non-blocking IPv4 TCP socket that is polled, never waited on: every
// readiness question is a poll with zero time-out on this descriptor alone
// (poll has no limit on descriptor numbers). Sends never raise SIGPIPE.
#include <cstddef>

#include "net/SockAddress.h"

class MSocket {
public:
    // sockIsConnected results.
    static constexpr int kConnected = 1;
    static constexpr int kConnecting = 2;
    static constexpr int kFailed = 4;

    MSocket() = default;
    ~MSocket();
    MSocket(const MSocket&) = delete;
    MSocket& operator=(const MSocket&) = delete;

    // Closes an open socket first, then makes a non-blocking TCP socket with
    // TCP_NODELAY. False (and no socket) when any step fails.
    bool sockInit();
    // Makes the socket when there is none, then starts the connect: 1 when it
    // completed or is in progress, -1 otherwise (also for an invalid address).
    int sockConnect();
    bool sockIsReadable() const;
    bool sockIsWritable() const;
    // kConnecting while the connect is pending, kConnected once it is up,
    // kFailed when it ended with any error (or the error cannot be read).
    int sockIsConnected() const;
    // One recv / one send; -1 without a socket (errno as the call left it).
    long sockRead(void* buffer, std::size_t size);
    long sockWrite(const void* data, std::size_t length);
    void sockClose();

    void setAddress(const SockAddress& address) { _address = address; }
    const SockAddress& getAddress() const { return _address; }
    int fd() const { return _fd; }

private:
    bool poll(short events) const;

    int _fd = -1;
    SockAddress _address;
};
