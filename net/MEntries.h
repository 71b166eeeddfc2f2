#pragma once
// The game server's endpoint as the host gave it (port -1 and an empty
// address until then). Rendering thread only.
#include <string>

class MEntries {
public:
    static MEntries* instance();

    void setEntry(int port, const std::string& address) {
        _port = port;
        _address = address;
    }
    void resetData() { setEntry(-1, std::string()); }
    int getEntryPort() const { return _port; }
    const std::string& getBestEntryIp() const { return _address; }

private:
    int _port = -1;
    std::string _address;
};
