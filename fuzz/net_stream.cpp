// Fuzzes the client's byte stream from the server: the input arrives on a
// real loopback connection in one write, after which the server side closes.
// The game connection's drive reads it, cuts frames out of it (NetBean's
// stream framing), decodes each and raises its event to the connection
// keeper's observers (catalogue, order, configuration text, heartbeat,
// balance). The stream ends with the close: the connection must then be
// closed with nothing pending. A stream that does not decode makes the
// keeper reconnect; that connection is dropped before the next input.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "engine/base/Ref.h"
#include "fuzz/FuzzClient.h"
#include "net/CGameNetBean.h"
#include "net/MEntries.h"

namespace {

int listener(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        std::abort();
    }
    port = ntohs(a.sin_port);
    return fd;
}

// Accepts one connection, waiting up to a second for it.
int acceptOne(int listenFd) {
    pollfd p{listenFd, POLLIN, 0};
    if (::poll(&p, 1, 1000) != 1) return -1;
    return ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
}

bool sendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::client();
    static int port = 0;
    static const int listenFd = listener(port);
    static const bool aimed = (MEntries::instance()->setEntry(port, "127.0.0.1"), true);
    (void)aimed;
    CGameNetBean* bean = CGameNetBean::sharedNetBean();

    bean->close();
    for (int stale; (stale = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) ::close(stale);
    if (!bean->setAddress("127.0.0.1", port) || bean->connect() != 1) std::abort();
    const int server = acceptOne(listenFd);
    if (server < 0) std::abort();
    for (int i = 0; i < 1000 && bean->getStatus() == NET_CONNECTING; ++i) bean->drive();
    if (!bean->isConnected()) std::abort();

    const bool sent = sendAll(server, data, size);
    ::shutdown(server, SHUT_WR);
    // Until the end of the stream (or a close the stream itself caused).
    for (int i = 0; i < 100000 && bean->isConnected(); ++i) bean->drive();
    ::close(server);
    if (sent && bean->isConnected()) std::abort();  // the end of the stream was never seen
    if (bean->getPendingSize() != 0) std::abort();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
