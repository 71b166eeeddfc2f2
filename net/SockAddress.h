#pragma once
// One IPv4 socket address (the 16-byte system form: family, port and address
// in network order, the rest zeroed). It starts invalid; it is valid once a
// dotted IPv4 text and a port from 1 to 65535 have been set, and a socket
// connects only to a valid address.
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

class SockAddress {
public:
    SockAddress();

    // A dotted IPv4 text such as "127.0.0.1"; false (and the address marked
    // unset) for anything else.
    bool setIp(const std::string& text);
    // The port in host order; false (and the port marked unset) outside 1..65535.
    bool setPort(int port);

    bool isValid() const { return _ipSet && _portSet; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&_address); }
    socklen_t length() const { return sizeof _address; }
    // "a.b.c.d:port", for log lines.
    std::string toString() const;

private:
    sockaddr_in _address;
    bool _ipSet = false;
    bool _portSet = false;
};
