#include "server/Database.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>

#include "server/Log.h"

namespace gameserver {

// One prepared statement, reset after every use.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code (logged).
    int step() {
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) logLine("database: %s", sqlite3_errmsg(db_));
        return rc;
    }
    // Runs a statement that returns no rows.
    bool run() {
        bool ok = step() == SQLITE_DONE;
        reset();
        return ok;
    }
    std::int64_t column(int index) const { return sqlite3_column_int64(stmt_, index); }
    std::string text(int index) const {
        const unsigned char* p = sqlite3_column_text(stmt_, index);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, index)) : std::string();
    }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

namespace {

const char* const kSchema[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=NORMAL",
    "CREATE TABLE IF NOT EXISTS players ("
    " user_id INTEGER PRIMARY KEY,"
    " jewels INTEGER NOT NULL,"
    " best_score INTEGER NOT NULL DEFAULT 0,"
    " nickname TEXT NOT NULL DEFAULT '',"
    " created INTEGER NOT NULL,"
    " updated INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS props ("
    " user_id INTEGER NOT NULL,"
    " item_id INTEGER NOT NULL,"
    " count INTEGER NOT NULL,"
    " PRIMARY KEY (user_id, item_id))",
    "CREATE TABLE IF NOT EXISTS orders ("
    " order_number INTEGER PRIMARY KEY AUTOINCREMENT,"
    " order_id TEXT NOT NULL UNIQUE,"
    " user_id INTEGER NOT NULL,"
    " goods_id INTEGER NOT NULL,"
    " jewels INTEGER NOT NULL,"
    " state INTEGER NOT NULL,"  // 0 open, 1 completed
    " created INTEGER NOT NULL,"
    " completed INTEGER)",
};

constexpr int kOrderOpen = 0;
constexpr int kOrderCompleted = 1;

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Balances and counts travel as 32-bit ints; additions that would pass that are refused.
bool fitsInt(std::int64_t v) { return v >= 0 && v <= INT_MAX; }

}  // namespace

std::unique_ptr<Database> Database::open(const std::string& path, int startJewels, std::string& error) {
    std::unique_ptr<Database> d(new Database());
    d->startJewels_ = startJewels;
    int rc = sqlite3_open_v2(path.c_str(), &d->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error = path + ": " + (d->db_ ? sqlite3_errmsg(d->db_) : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(d->db_, 2000);
    for (const char* sql : kSchema) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(d->db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            error = path + ": " + sqlite3_errmsg(d->db_);
            return nullptr;
        }
    }
    if (!d->prepareAll(error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return d;
}

Database::~Database() {
    // Statements first: a database with live statements does not close.
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    insertPlayer_.reset();
    selectJewels_.reset();
    addJewels_.reset();
    setNickname_.reset();
    selectBest_.reset();
    setBest_.reset();
    topScores_.reset();
    selectProp_.reset();
    addProp_.reset();
    insertOrder_.reset();
    selectOrder_.reset();
    closeOrder_.reset();
    if (db_) sqlite3_close(db_);
}

bool Database::prepareAll(std::string& error) {
    struct Entry {
        std::unique_ptr<Statement>* slot;
        const char* sql;
    };
    const Entry entries[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&insertPlayer_,
         "INSERT OR IGNORE INTO players (user_id, jewels, created, updated) VALUES (?1, ?2, ?3, ?3)"},
        {&selectJewels_, "SELECT jewels FROM players WHERE user_id = ?1"},
        {&addJewels_, "UPDATE players SET jewels = jewels + ?2, updated = ?3 WHERE user_id = ?1"},
        {&setNickname_, "UPDATE players SET nickname = ?2, updated = ?3 WHERE user_id = ?1"},
        {&selectBest_, "SELECT best_score FROM players WHERE user_id = ?1"},
        {&setBest_, "UPDATE players SET best_score = ?2, updated = ?3 WHERE user_id = ?1"},
        {&topScores_,
         "SELECT user_id, nickname, best_score FROM players WHERE best_score > 0"
         " ORDER BY best_score DESC, user_id ASC LIMIT ?1"},
        {&selectProp_, "SELECT count FROM props WHERE user_id = ?1 AND item_id = ?2"},
        {&addProp_,
         "INSERT INTO props (user_id, item_id, count) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (user_id, item_id) DO UPDATE SET count = count + excluded.count"},
        {&insertOrder_,
         "INSERT INTO orders (order_id, user_id, goods_id, jewels, state, created) VALUES (?1, ?2, ?3, ?4, 0, ?5)"},
        {&selectOrder_, "SELECT user_id, jewels, state FROM orders WHERE order_id = ?1"},
        {&closeOrder_, "UPDATE orders SET state = ?2, completed = ?3 WHERE order_id = ?1 AND state = 0"},
    };
    for (const Entry& e : entries) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, e.sql, -1, &stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            sqlite3_finalize(stmt);
            return false;
        }
        e.slot->reset(new Statement(db_, stmt));
    }
    return true;
}

bool Database::begin() { return begin_->run(); }
bool Database::commit() { return commit_->run(); }
void Database::rollback() { rollback_->run(); }

bool Database::ensurePlayer(std::int64_t userId) {
    return insertPlayer_->bind(1, userId).bind(2, startJewels_).bind(3, now()).run();
}

bool Database::readJewels(std::int64_t userId, int& out) {
    Statement& s = *selectJewels_;
    s.bind(1, userId);
    bool found = s.step() == SQLITE_ROW;
    if (found) out = static_cast<int>(s.column(0));
    s.reset();
    return found;
}

bool Database::jewels(std::int64_t userId, int& out) { return ensurePlayer(userId) && readJewels(userId, out); }

bool Database::propCount(std::int64_t userId, int itemId, int& out) {
    Statement& s = *selectProp_;
    s.bind(1, userId).bind(2, itemId);
    int rc = s.step();
    out = rc == SQLITE_ROW ? static_cast<int>(s.column(0)) : 0;
    s.reset();
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

Database::Outcome Database::buyItem(std::int64_t userId, int itemId, int price, int count, int& newCount,
                                    int& balance) {
    if (!begin()) return Outcome::Failed;
    int jewels = 0, props = 0;
    if (!ensurePlayer(userId) || !readJewels(userId, jewels) || !propCount(userId, itemId, props)) {
        rollback();
        return Outcome::Failed;
    }
    if (jewels < price || !fitsInt(static_cast<std::int64_t>(props) + count)) {
        rollback();
        balance = jewels;
        newCount = props;
        return Outcome::NotEnough;
    }
    if (!addJewels_->bind(1, userId).bind(2, -static_cast<std::int64_t>(price)).bind(3, now()).run() ||
        !addProp_->bind(1, userId).bind(2, itemId).bind(3, count).run() || !commit()) {
        rollback();
        return Outcome::Failed;
    }
    balance = jewels - price;
    newCount = props + count;
    return Outcome::Done;
}

bool Database::setNickname(std::int64_t userId, const std::string& nickname) {
    return ensurePlayer(userId) && setNickname_->bind(1, userId).bind(2, nickname).bind(3, now()).run();
}

bool Database::submitScore(std::int64_t userId, int score, int& best) {
    if (!ensurePlayer(userId)) return false;
    Statement& s = *selectBest_;
    s.bind(1, userId);
    bool found = s.step() == SQLITE_ROW;
    int stored = found ? static_cast<int>(s.column(0)) : 0;
    s.reset();
    if (!found) return false;
    if (score <= stored) {
        best = stored;
        return true;
    }
    if (!setBest_->bind(1, userId).bind(2, score).bind(3, now()).run()) return false;
    best = score;
    return true;
}

bool Database::topScores(int count, std::vector<RankRow>& out) {
    out.clear();
    Statement& s = *topScores_;
    s.bind(1, count);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        out.push_back({s.column(0), s.text(1), static_cast<int>(s.column(2))});
    }
    s.reset();
    return rc == SQLITE_DONE;
}

bool Database::createOrder(const std::string& orderId, std::int64_t userId, int goodsId, int jewels,
                           std::int64_t& orderNumber) {
    if (!insertOrder_->bind(1, orderId).bind(2, userId).bind(3, goodsId).bind(4, jewels).bind(5, now()).run()) {
        return false;
    }
    orderNumber = sqlite3_last_insert_rowid(db_);
    return true;
}

Database::Outcome Database::completeOrder(const std::string& orderId, CompletedOrder& out) {
    if (!begin()) return Outcome::Failed;
    Statement& s = *selectOrder_;
    s.bind(1, orderId);
    int rc = s.step();
    std::int64_t userId = rc == SQLITE_ROW ? s.column(0) : 0;
    int jewels = rc == SQLITE_ROW ? static_cast<int>(s.column(1)) : 0;
    int state = rc == SQLITE_ROW ? static_cast<int>(s.column(2)) : 0;
    s.reset();
    if (rc != SQLITE_ROW) {
        rollback();
        return rc == SQLITE_DONE ? Outcome::Unknown : Outcome::Failed;
    }
    if (state != kOrderOpen) {
        rollback();
        return Outcome::AlreadyDone;
    }
    int balance = 0;
    if (!ensurePlayer(userId) || !readJewels(userId, balance) ||
        !fitsInt(static_cast<std::int64_t>(balance) + jewels)) {
        rollback();
        return Outcome::Failed;
    }
    if (!closeOrder_->bind(1, orderId).bind(2, kOrderCompleted).bind(3, now()).run() ||
        sqlite3_changes(db_) != 1 || !addJewels_->bind(1, userId).bind(2, jewels).bind(3, now()).run() ||
        !commit()) {
        rollback();
        return Outcome::Failed;
    }
    out.userId = userId;
    out.jewels = jewels;
    out.balance = balance + jewels;
    return Outcome::Done;
}

}  // namespace gameserver
