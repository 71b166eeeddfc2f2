#pragma once
// What the server answers to each request of a player. It knows nothing of
// sockets: the connection layer hands it the player's user id and the
// decoded body, and sends the replies it returns.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/codec/XLDataX.h"

namespace gameserver {

class Catalogue;
class ConfigText;
class Database;
class ItemTable;

struct Reply {
    const char* name;
    std::unique_ptr<XLDataX> body;
};

struct Answer {
    std::vector<Reply> replies;  // to the requesting connection, in order
    // The player's jewels changed: every connection of the player is told.
    bool balanceChanged = false;
    int balance = 0;
};

class GameService {
public:
    GameService(Database& db, const Catalogue& catalogue, const ItemTable& items, const ConfigText& config);

    // Answers one request. userId 0 is a player who is not logged in: such a
    // request is answered but never changes a balance or stores anything.
    void handle(std::int64_t userId, const std::string& name, const IDataX& body, Answer& out);

    // The jewel balance push.
    static std::unique_ptr<XLDataX> jewelBody(int balance);

private:
    void gameConfig(std::int64_t userId, const IDataX& body, Answer& out);
    void order(std::int64_t userId, const IDataX& body, Answer& out);
    void modifyUser(std::int64_t userId, const IDataX& body, Answer& out);
    void submitScore(std::int64_t userId, const IDataX& body, Answer& out);
    void rank(const IDataX& body, Answer& out);
    void award(const IDataX& body, Answer& out);
    void useItem(std::int64_t userId, const IDataX& body, Answer& out);

    std::string newOrderId();

    Database& db_;
    const Catalogue& catalogue_;
    const ItemTable& items_;
    const ConfigText& config_;
    std::random_device orderIds_;  // the system's random source: ids differ across restarts
};

}  // namespace gameserver
