#pragma once
// The payment service's side of an order: the host's payment side reports a
// paid order with one line
//   COMPLETE <order-id> <hex HMAC-SHA256 of the order id under the secret>
// and gets "OK <jewels credited>" or "ERR <reason>". Each order is credited
// once. Without a secret no order can be completed.
#include <cstdint>
#include <string>

namespace gameserver {

class Database;

class PaymentDesk {
public:
    // Longest line accepted, newline excluded.
    static constexpr std::size_t kMaxLine = 256;

    // An empty secret disables completing orders.
    PaymentDesk(Database& db, std::string secret);

    struct Result {
        std::string line;  // the answer, newline included
        bool credited = false;
        std::int64_t userId = 0;
        int balance = 0;  // the player's jewels after the credit
    };
    // Handles one request line (without its newline; a trailing CR is ignored).
    Result handle(const std::string& line);

private:
    Database& db_;
    std::string secret_;
};

// Reads the shared secret from a file: its contents without trailing
// whitespace. False with an error naming the file when it cannot be read, is
// empty or is implausibly long.
bool readSecretFile(const std::string& path, std::string& secret, std::string& error);

}  // namespace gameserver
