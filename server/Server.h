#pragma once
// The server's one thread: a poll() loop over the two listening sockets, the
// game connections and the payment connections. Sockets are non-blocking;
// every connection has its own input buffer and output queue, so a slow or
// hostile peer holds up nobody else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class DataXCmd;

namespace gameserver {

class GameService;
class PaymentDesk;
struct GameClient;
struct PayClient;

// What the server lets one peer, and all of them together, hold.
struct ServerLimits {
    // A connection with an unfinished frame that gets no byte for this long is closed.
    int frameTimeoutMs = 10000;
    // Game connections from one remote address; more are closed at once.
    std::size_t perAddress = 64;
    // Bytes of unfinished frames all game connections hold together; past
    // it the connection holding the most is closed, until the rest fit.
    std::size_t maxHeldBytes = 24u << 20;
};

class Server {
public:
    // Open game and payment connections at most; more are closed at once.
    // Game connections are also bounded by the descriptors the process may
    // open (less a reserve for the rest of the server).
    static constexpr std::size_t kMaxGameClients = 4096;
    static constexpr std::size_t kMaxPayClients = 32;
    static constexpr std::size_t kReservedDescriptors = 64;

    Server(GameService& game, PaymentDesk& pay, ServerLimits limits = ServerLimits());
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds both ports (0 picks a free one). False with an error text.
    bool listen(const std::string& address, int gamePort, int payPort, std::string& error);
    int gamePort() const { return gamePort_; }
    int payPort() const { return payPort_; }

    // Serves until requestStop().
    void run();
    // Async-signal-safe: wakes the loop, which then returns.
    static void requestStop();

private:
    void acceptGame();
    void acceptPay();
    void readGame(GameClient& c);
    static bool hasWaitingFrame(const GameClient& c);
    void processFrames(GameClient& c);
    void onFrame(GameClient& c, const std::uint8_t* frame, std::size_t size);
    void pushBalance(std::int64_t userId, int balance);
    void readPay(PayClient& c);
    // Closes the connections whose unfinished frame waited too long, then
    // those holding the most while all together hold too much.
    void enforceLimits(std::int64_t nowMs);
    // Milliseconds until the next unfinished frame times out; -1 for none.
    int msUntilTimeout(std::int64_t nowMs) const;
    void closeAll();

    GameService& game_;
    PaymentDesk& pay_;
    ServerLimits limits_;
    std::size_t maxGameClients_;
    std::unordered_map<std::string, std::size_t> perAddress_;  // open game connections by remote address
    int gameListen_ = -1;
    int payListen_ = -1;
    int gamePort_ = 0;
    int payPort_ = 0;
    std::uint64_t serial_ = 0;
    std::vector<std::unique_ptr<GameClient>> games_;
    std::vector<std::unique_ptr<PayClient>> pays_;
    std::unique_ptr<DataXCmd> scratch_;  // reused to decode each frame
};

}  // namespace gameserver
