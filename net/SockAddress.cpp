/*
 * Builds a system IPv4 address from a text and a port, each checked on its own, so the setters may
 * run in either order.
 */
#include "net/SockAddress.h"

#include <arpa/inet.h>

#include <cstring>

SockAddress::SockAddress() {
    std::memset(&_address, 0, sizeof _address);
    _address.sin_family = AF_INET;
}

bool SockAddress::setIp(const std::string& text) {
    in_addr parsed{};
    _ipSet = inet_pton(AF_INET, text.c_str(), &parsed) == 1;
    _address.sin_addr.s_addr = _ipSet ? parsed.s_addr : 0;
    return _ipSet;
}

bool SockAddress::setPort(int port) {
    // The range is tested before the narrowing cast, which would turn 65536 into 0 and 65537 into
    // 1.
    _portSet = port >= 1 && port <= 65535;
    _address.sin_port = _portSet ? htons(static_cast<uint16_t>(port)) : 0;
    return _portSet;
}

std::string SockAddress::toString() const {
    char ip[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &_address.sin_addr, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(ntohs(_address.sin_port));
}
