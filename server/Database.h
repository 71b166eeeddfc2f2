#pragma once
// The server's storage in one SQLite file: players (jewels, best score,
// nickname), their props and their orders. Every statement is prepared once
// with bound parameters; each change that touches more than one row runs in
// one transaction, so a crash never leaves half a purchase.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gameserver {

class Statement;

class Database {
public:
    enum class Outcome { Done, NotEnough, Unknown, AlreadyDone, Failed };

    struct RankRow {
        std::int64_t userId = 0;
        std::string nickname;
        int score = 0;
    };

    struct CompletedOrder {
        std::int64_t userId = 0;
        int jewels = 0;   // credited by this order
        int balance = 0;  // the player's jewels afterwards
    };

    // Opens (creating when missing) the file and its tables. Null with an
    // error text when the file cannot be used.
    static std::unique_ptr<Database> open(const std::string& path, int startJewels, std::string& error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The player's jewels, creating the player with the start jewels when new.
    bool jewels(std::int64_t userId, int& out);
    // Spends price jewels on count props of itemId: NotEnough leaves both as
    // they were. newCount and balance are the values afterwards.
    Outcome buyItem(std::int64_t userId, int itemId, int price, int count, int& newCount, int& balance);
    bool propCount(std::int64_t userId, int itemId, int& out);
    bool setNickname(std::int64_t userId, const std::string& nickname);
    // Keeps score when it beats the stored best; best receives the best after.
    bool submitScore(std::int64_t userId, int score, int& best);
    bool topScores(int count, std::vector<RankRow>& out);
    // Records a new open order; orderNumber receives its number.
    bool createOrder(const std::string& orderId, std::int64_t userId, int goodsId, int jewels,
                     std::int64_t& orderNumber);
    // Credits an open order's jewels once: Unknown for no such order,
    // AlreadyDone for one completed before.
    Outcome completeOrder(const std::string& orderId, CompletedOrder& out);

private:
    Database() = default;
    bool prepareAll(std::string& error);
    bool ensurePlayer(std::int64_t userId);
    bool readJewels(std::int64_t userId, int& out);
    bool begin();
    bool commit();
    void rollback();

    sqlite3* db_ = nullptr;
    int startJewels_ = 0;
    std::unique_ptr<Statement> begin_, commit_, rollback_;
    std::unique_ptr<Statement> insertPlayer_, selectJewels_, addJewels_, setNickname_;
    std::unique_ptr<Statement> selectBest_, setBest_, topScores_;
    std::unique_ptr<Statement> selectProp_, addProp_;
    std::unique_ptr<Statement> insertOrder_, selectOrder_, closeOrder_;
};

}  // namespace gameserver
