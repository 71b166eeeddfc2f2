/*
 * Wraps one descriptor, where -1 means no socket. The calls follow an order: an address is set,
 * sockConnect starts the connect, sockIsConnected is asked until it leaves kConnecting, and then
 * reads and writes can follow. Closing twice does nothing more, so sockInit and the destructor
 * close without asking first.
 */
#include "net/MSocket.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

MSocket::~MSocket() { sockClose(); }

bool MSocket::sockInit() {
    sockClose();
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (_fd < 0) {
        _fd = -1;
        return false;
    }
    const int flags = ::fcntl(_fd, F_GETFL, 0);
    const int one = 1;
    // A failed option closes the descriptor again, so a blocking socket never reaches the connect.
    if (flags < 0 || ::fcntl(_fd, F_SETFL, flags | O_NONBLOCK) < 0 ||
        ::setsockopt(_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) < 0) {
        sockClose();
        return false;
    }
    return true;
}

int MSocket::sockConnect() {
    if (!_address.isValid()) return -1;
    if (_fd < 0 && !sockInit()) return -1;
    if (::connect(_fd, _address.get(), _address.length()) == 0) return 1;
    // EINTR: a non-blocking connect goes on in the background as well.
    return errno == EINPROGRESS || errno == EINTR ? 1 : -1;
}

bool MSocket::poll(short events) const {
    if (_fd < 0) return false;
    pollfd p{_fd, events, 0};
    int n;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    // An error or hang-up counts as ready: the next call reports it.
    return n > 0 && (p.revents & (events | POLLERR | POLLHUP | POLLNVAL)) != 0;
}

bool MSocket::sockIsReadable() const { return poll(POLLIN); }

bool MSocket::sockIsWritable() const { return poll(POLLOUT); }

int MSocket::sockIsConnected() const {
    if (_fd < 0) return kFailed;
    // A pending connect is not writable, but success and failure both end the wait, so SO_ERROR
    // has to tell them apart.
    if (!poll(POLLOUT)) return kConnecting;
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so the caller has to act on the first kFailed.
    if (::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0) return kFailed;
    return error == 0 ? kConnected : kFailed;
}

long MSocket::sockRead(void* buffer, std::size_t size) {
    if (_fd < 0) return -1;
    return static_cast<long>(::recv(_fd, buffer, size, 0));
}

long MSocket::sockWrite(const void* data, std::size_t length) {
    if (_fd < 0) return -1;
    return static_cast<long>(::send(_fd, data, length, MSG_NOSIGNAL));
}

void MSocket::sockClose() {
    if (_fd >= 0) ::close(_fd);
    // Back to -1, so that a second close cannot hit a descriptor number the system has since
    // reused.
    _fd = -1;
}
