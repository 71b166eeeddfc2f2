/*
 * Moves one connection forward a step per drive. A pending connect is checked for its outcome; a
 * live connection first flushes unsent bytes, then hands each received chunk to read, which cuts
 * out frames for onMessage. Hooks run in the middle of these loops and may close or reconnect, so
 * the loops compare _generation with the value they began with. _driving and _framing keep a
 * nested call from running the same loop a second time.
 */
#include "net/NetBean.h"

#include <cerrno>
#include <cstring>

#include "shell/Helpers.h"
#include "engine/base/Log.h"

namespace {

std::uint32_t readBe32(const std::uint8_t* p) {
    // The bytes are widened before the shift, since a byte from 0x80 up would overflow a signed
    // int. The bytes 00 00 01 2C give 300.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// Reads that failed with "try again" in a row before the drive gives up for
// this frame (a readable socket that keeps refusing should not spin).
constexpr int kMaxRetries = 16;

}  // namespace

NetBean::NetBean() = default;

NetBean::~NetBean() = default;

bool NetBean::setAddress(const std::string& ip, int port) {
    const bool ipOk = _address.setIp(ip);
    const bool portOk = _address.setPort(port);
    if (!ipOk || !portOk) engine::log("NetBean: no usable server address (ip \"%s\", port %d)", ip.c_str(), port);
    return ipOk && portOk;
}

int NetBean::connect() {
    if (_status == NET_CONNECTING) return -2;
    if (_status == NET_CONNECTED) return -3;
    if (!_address.isValid()) return -1;
    if (!_socket.sockInit()) return -1;
    _socket.setAddress(_address);
    const int result = _socket.sockConnect();
    // A connect that fails at once leaves the status as it was and calls no hook; the caller
    // learns of it from the result alone.
    if (result != 1) {
        _socket.sockClose();
        return result;
    }
    _status = NET_CONNECTING;
    _connectStart = getCurrentTime();
    onCreate();
    return result;
}

void NetBean::close() {
    engine::log("NetBean Close");
    _socket.sockClose();
    _status = NET_CLOSED;
    // Tells running loops that their connection has ended, even when a hook has already started
    // another.
    ++_generation;
    // The framing loop may be reading these bytes right now; it drops them.
    if (_framing) {
        _dropPending = true;
    } else {
        _pending.clear();
    }
    // These bytes belong to the ended connection and must not open the next one's stream.
    _unsent.clear();
    _unsentPos = 0;
}

void NetBean::release() {
    close();
    delete this;
}

void NetBean::drive() {
    if (_driving) return;  // a hook that drives again: the outer drive goes on
    _driving = true;
    // One step per drive: a connect that completes now is first read from in the next drive.
    if (_status == NET_CONNECTED) {
        driveConnected();
    } else if (_status == NET_CONNECTING) {
        driveConnecting();
    }
    _driving = false;
}

void NetBean::driveConnecting() {
    switch (_socket.sockIsConnected()) {
        case MSocket::kConnected:
            // The status changes before the hook, because write drops everything unless it is
            // NET_CONNECTED and onConnected may want to send.
            _status = NET_CONNECTED;
            onConnected();
            break;
        case MSocket::kConnecting:
            if (getCurrentTime() - _connectStart >= kConnectTimeoutSeconds) {
                _status = NET_CONNECT_TIMEOUT;
                onConnectTimeout();
                close();
            }
            break;
        default:
            _status = NET_CONNECT_FAILED;
            onConnectError();
            close();
            break;
    }
}

void NetBean::driveConnected() {
    // Older bytes go out first; false means that the connection has already been closed.
    if (!flushUnsent()) return;
    const unsigned generation = _generation;
    std::size_t budget = kMaxReadPerDrive;
    int retries = 0;
    while (_status == NET_CONNECTED && generation == _generation && budget > 0 && _socket.sockIsReadable()) {
        const long n = _socket.sockRead(_chunk, sizeof _chunk);
        if (n > 0) {
            retries = 0;
            // Clamped at 0 because the type is unsigned: with 100 bytes left and 8192 read, a
            // plain subtraction would wrap to a huge budget.
            budget -= static_cast<std::size_t>(n) < budget ? static_cast<std::size_t>(n) : budget;
            read(_chunk, static_cast<std::size_t>(n));
            continue;
        }
        // Saved before the log call, which could change errno.
        const int error = errno;
        engine::log("NetBean::drive nLen>=0 len=%d", static_cast<int>(n));
        // Fifteen refusals in a row are retried; the sixteenth falls through to the break, which
        // leaves the connection up for the next frame.
        if (n < 0 && wouldBlock(error) && ++retries < kMaxRetries) continue;
        if (n < 0 && wouldBlock(error)) break;
        // Reached when the peer ended the stream (n is 0) or on a real error.
        disconnect();
    }
}

void NetBean::disconnect() {
    // Set before the hook, so that onDisconnected may reconnect: connect refuses while the status
    // is NET_CONNECTED.
    _status = NET_CLOSED;
    onDisconnected();
    // The hook may have reconnected already; then this connection is gone.
    if (_status == NET_CLOSED) close();
}

void NetBean::read(const std::uint8_t* data, std::size_t n) {
    _pending.insert(_pending.end(), data, data + n);
    if (_framing) return;  // the loop below is running further up the stack
    _framing = true;
    const unsigned generation = _generation;
    // Handled frames are only counted here and erased together after the loop, which saves moving
    // the remaining bytes once per frame.
    std::size_t pos = 0;
    while (_status == NET_CONNECTED && generation == _generation && _pending.size() - pos >= kHeaderLength) {
        const std::uint8_t* frame = _pending.data() + pos;
        const std::uint32_t body = frame[10] == 1 ? readBe32(frame + 11) : readBe32(frame + 15);
        if (body > kMaxBodyLength) {
            engine::log("NetBean: a frame of %u body bytes is over the limit; closing", body);
            // Lowered before disconnect, so that close clears the buffer itself. Otherwise it
            // would set _dropPending, which this early return leaves set, and the next connection
            // would lose its first bytes.
            _framing = false;
            _pending.clear();
            disconnect();
            return;
        }
        const std::size_t size = kHeaderLength + static_cast<std::size_t>(body);
        // An incomplete frame stays buffered: a body of 32 bytes needs 19 + 32 = 51, so with 50
        // present the loop waits for the next read.
        if (_pending.size() - pos < size) break;
        pos += size;
        onMessage(frame, static_cast<int>(size));
    }
    _framing = false;
    // After a close made by a hook the rest of the buffer belongs to the old stream, so all of it
    // goes, not just the first pos bytes.
    if (_dropPending || generation != _generation) {
        _dropPending = false;
        _pending.clear();
    } else {
        _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(pos));
    }
}

long NetBean::sendSome(const std::uint8_t* data, std::size_t length) {
    for (;;) {
        const long sent = _socket.sockWrite(data, length);
        if (sent >= 0) return sent;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return -1;
    }
}

bool NetBean::keepUnsent(const std::uint8_t* data, std::size_t length) {
    if (getUnsentSize() + length > kMaxSendBacklog) {
        engine::log("NetBean: %zu bytes wait to be sent, over the limit; closing", getUnsentSize() + length);
        disconnect();
        return false;
    }
    // The sent front is cut off only when it is at least half of the buffer, which keeps the
    // copying small: with 600 of 1000 bytes sent, 400 move to the front; with 400 sent, nothing
    // moves.
    if (_unsentPos > 0 && _unsentPos * 2 >= _unsent.size()) {
        _unsent.erase(_unsent.begin(), _unsent.begin() + static_cast<std::ptrdiff_t>(_unsentPos));
        _unsentPos = 0;
    }
    _unsent.insert(_unsent.end(), data, data + length);
    return true;
}

bool NetBean::flushUnsent() {
    while (_unsentPos < _unsent.size()) {
        if (!_socket.sockIsWritable()) return true;
        const long sent = sendSome(_unsent.data() + _unsentPos, _unsent.size() - _unsentPos);
        if (sent < 0) {
            disconnect();
            return false;
        }
        if (sent == 0) return true;
        _unsentPos += static_cast<std::size_t>(sent);
    }
    _unsent.clear();
    _unsentPos = 0;
    return true;
}

void NetBean::write(const std::uint8_t* data, int length) {
    if (_status != NET_CONNECTED || !data || length <= 0) return;
    const auto size = static_cast<std::size_t>(length);
    if (getUnsentSize() > 0) {
        // Behind bytes that still wait: keep the order.
        if (keepUnsent(data, size)) flushUnsent();
        return;
    }
    if (!_socket.sockIsWritable()) {
        engine::log("write sockIsNotWritable");
        keepUnsent(data, size);
        return;
    }
    const long sent = sendSome(data, size);
    if (sent < 0) {
        disconnect();
        return;
    }
    // Only the tail is queued: if 600 of 1000 bytes were taken, the last 400 wait; if none were,
    // all do.
    if (static_cast<std::size_t>(sent) < size) keepUnsent(data + sent, size - static_cast<std::size_t>(sent));
}
