#pragma once
// Test support: starts the real game-server program on free loopback ports
// with a temporary database, and talks to it with the protocol codec. Every
// wait is bounded (a few seconds), so a broken server fails a test instead of
// hanging it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/codec/XLDataX.h"
#include "tests/support/GameServerProcess.h"

namespace servertest {

// Longest a test waits for one answer, one start or one stop.
constexpr int kWaitMs = 5000;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file in the folder (mode 0600) and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

// The game server of one test; its log goes to standard error when the test failed.
class ServerProcess {
public:
    ServerProcess() : server_("game-server-test") {}
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts game-server with these arguments and waits for its "listening" line.
    bool start(const std::vector<std::string>& args);
    bool running();
    // SIGTERM, then waits for the exit: its exit code, 128 + the signal that
    // ended it, or -1 when it had to be killed.
    int stop();
    int gamePort() const { return server_.gamePort(); }
    int payPort() const { return server_.payPort(); }
    // What the server wrote to standard error.
    std::string log() const { return server_.log(); }

private:
    testsupport::GameServerProcess server_;
};

// The arguments every test starts with: free ports and a database in dir.
std::vector<std::string> baseArgs(const TempDir& dir);

// Runs game-server to its end; returns its exit code (-1 when it did not end
// in time) and its standard output and error.
int runToEnd(const std::vector<std::string>& args, std::string& output);

struct Message {
    std::string name;
    std::int64_t userId = 0;
    std::unique_ptr<IDataX> body;
};

// One enciphered frame as the client builds it.
std::vector<std::uint8_t> frameBytes(const std::string& name, std::int64_t userId,
                                     std::unique_ptr<XLDataX> body = nullptr, std::uint32_t gameVersion = 20);

class Client {
public:
    explicit Client(int port);
    // Connects from another loopback address (127.x.y.z).
    Client(int port, const std::string& from);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool send(const std::string& name, std::int64_t userId, std::unique_ptr<XLDataX> body = nullptr);
    bool sendRaw(const std::vector<std::uint8_t>& bytes);
    // The next frame; false when none arrives in time or it does not decode.
    bool receive(Message& out);
    // Receives frames and checks their names in order; empty on a mismatch.
    std::vector<Message> expect(const std::vector<std::string>& names);
    // True when the server closes the connection (end of stream or reset) in
    // time, with nothing but the bytes already on their way before.
    bool closedByServer(int waitMs = kWaitMs);
    // Closes with a reset instead of an orderly end.
    void reset();
    void close();

private:
    int fd_ = -1;
    std::vector<std::uint8_t> pending_;
};

// Sends one line to the payment port and returns the answer line (without its
// newline), or "" when none came.
std::string payRequest(int port, const std::string& line);

// Hex HMAC-SHA256, computed here with OpenSSL for the tests' own lines.
std::string hmacHex(const std::string& secret, const std::string& message);

// Readers of a received body.
int intOf(const IDataX& body, std::uint16_t key, int fallback = -12345);
std::string textOf(const IDataX& body, std::uint16_t key);
bool hasKey(const IDataX& body, std::uint16_t key);

// Body builder: body({{key, value}, ...}) with int values.
std::unique_ptr<XLDataX> ints(std::initializer_list<std::pair<std::uint16_t, int>> values);

}  // namespace servertest
