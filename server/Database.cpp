/*
 * Keeps players, their props and their orders in one SQLite file, through statements prepared once
 * and reused for as long as the connection lives. Opening examines the file first: a damaged one
 * is renamed and a new one started, and only then are the tables created and the statements
 * compiled. Calls bind, step and reset these shared statements on a connection opened without
 * SQLite's own mutex, so two threads must not use one Database at the same time. Purchases and
 * order completion each run in a transaction that is rolled back on refusal or error.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "server/Log.h"

namespace gameserver {

// One prepared statement, reset after every use.
class Statement {
public:
    // Takes ownership of stmt, which the destructor finalizes; db is only borrowed, for error
    // texts, and must still be open when the statement goes.
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not live until
        // step.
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
        // The outcome is taken before the reset, which readies the statement for its next use
        // whether or not it succeeded.
        bool ok = step() == SQLITE_DONE;
        reset();
        return ok;
    }
    std::int64_t column(int index) const { return sqlite3_column_int64(stmt_, index); }
    // The column as a whole number within [min, max]; false (with a log line
    // naming `what`) for anything else a damaged or edited file may hold.
    bool number(int index, std::int64_t min, std::int64_t max, const char* what, std::int64_t& out) const {
        // SQLite lets an INTEGER column hold text or a fraction, and sqlite3_column_int64 would
        // quietly convert it, turning "abc" into 0. The stored type is therefore checked before
        // the value is read.
        if (sqlite3_column_type(stmt_, index) != SQLITE_INTEGER) {
            logLine("database: %s is not a whole number (\"%.40s\"); refused", what, text(index).c_str());
            return false;
        }
        const std::int64_t v = sqlite3_column_int64(stmt_, index);
        if (v < min || v > max) {
            logLine("database: %s is %" PRId64 ", outside %" PRId64 " to %" PRId64 "; refused", what, v, min, max);
            return false;
        }
        out = v;
        return true;
    }
    bool count(int index, const char* what, int& out) const {
        std::int64_t v = 0;
        // The bounds make the cast below lossless. On failure out keeps its old value.
        if (!number(index, 0, INT_MAX, what, v)) return false;
        out = static_cast<int>(v);
        return true;
    }
    std::string text(int index) const {
        const unsigned char* p = sqlite3_column_text(stmt_, index);
        // The length is asked for after sqlite3_column_text, since that call may convert the value
        // and change its byte count. NULL becomes an empty string.
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, index)) : std::string();
    }
    void reset() {
        // Resetting ends the read a SELECT may still hold open, and columns can't be read
        // afterwards, so callers copy their values first. A reset alone keeps the bindings;
        // clearing them stops one call's values from leaking into the next.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

namespace {

// Run in this order on every open, one statement per string because execute compiles only the
// first. The same list builds the reference tables in expectedShapes, so changing a column here
// makes existing files fail examine and be set aside as damaged, unless they are converted before
// that check.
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

// These values are stored in the file. The SQL in prepareAll repeats the open state as a literal
// 0, and completeOrder uses the pair as the range of valid states, so a new state means changing
// those places too.
constexpr int kOrderOpen = 0;
constexpr int kOrderCompleted = 1;

// Seconds since the epoch, used for the created, updated and completed columns.
std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Balances and counts travel as 32-bit ints; additions that would pass that are refused.
bool fitsInt(std::int64_t v) { return v >= 0 && v <= INT_MAX; }

}  // namespace

namespace {

// Runs one statement to its end. SQLITE_OK or the error code, with its text.
int execute(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // The message is fetched before sqlite3_finalize, while it still belongs to the failed call.
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc;
}

// The columns of a table, one text per column ("name type notnull pk");
// empty when the table does not exist.
int tableShape(sqlite3* db, const std::string& table, std::vector<std::string>& out, std::string& error) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1)", -1, &stmt,
                                nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string column;
            for (int i = 0; i < 4; ++i) {
                const unsigned char* t = sqlite3_column_text(stmt, i);
                // For example, the key of players reads "user_id INTEGER 0 1" and the second key
                // column of props "item_id INTEGER 1 2". Default values are not part of the shape.
                column += (i ? " " : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(column);
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc;
}

// Same order as the shapes in expectedShapes, since examine pairs the two by index.
const char* const kTables[] = {"players", "props", "orders"};

// The tables' shapes as the schema makes them, read from a database in memory.
const std::vector<std::vector<std::string>>& expectedShapes() {
    // Built on the first call and kept. Deriving the shapes from kSchema saves a second, hand-kept
    // list of columns that could drift from it.
    static const std::vector<std::vector<std::string>> shapes = [] {
        std::vector<std::vector<std::string>> out;
        sqlite3* db = nullptr;
        std::string error;
        sqlite3_open(":memory:", &db);
        for (const char* sql : kSchema) execute(db, sql, error);
        for (const char* table : kTables) {
            out.emplace_back();
            tableShape(db, table, out.back(), error);
        }
        sqlite3_close(db);
        return out;
    }();
    return shapes;
}

bool isDamage(int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; }

// Only Damaged lets open move the file away. A locked or unreadable file must come out as Failed,
// or a healthy store would be replaced by an empty one.
enum class Health { Good, Damaged, Failed };

// Whether the file can serve as the store: SQLite's integrity check passes
// and every table of ours that exists has our columns. `why` says what is
// wrong; Failed is a failure that is no fault of the file (locked, unreadable).
Health examine(sqlite3* db, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    // The argument 1 stops the check at the first problem; a sound file answers with the single
    // row "ok".
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            verdict = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return isDamage(rc) ? Health::Damaged : Health::Failed;
    if (verdict != "ok") {
        why = "integrity check: " + verdict.substr(0, 200);
        return Health::Damaged;
    }
    const auto& expected = expectedShapes();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> shape;
        rc = tableShape(db, kTables[i], shape, why);
        if (rc != SQLITE_OK) return isDamage(rc) ? Health::Damaged : Health::Failed;
        // A table that does not exist yet is accepted, as the schema creates it later. A brand-new
        // file therefore passes with all three missing.
        if (!shape.empty() && shape != expected[i]) {
            why = std::string("table ") + kTables[i] + " has other columns than the server's";
            return Health::Damaged;
        }
    }
    return Health::Good;
}

// Renames the file, and the journal files SQLite keeps beside it, to
// "<path>.damaged-<local time>" (made unique); nothing is deleted.
bool setAside(const std::string& path, std::string& aside, std::string& error) {
    namespace fs = std::filesystem;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    aside = path + ".damaged-" + stamp;
    // A rename can silently replace an existing file, so a taken name gets "-2", "-3" and so on.
    // symlink_status looks at the link itself, so a link that points nowhere also counts as taken.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) && n < 1000; ++n) {
        aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = path + ": damaged, and it cannot be set aside: " + ec.message();
        return false;
    }
    // Left in place, the old journals would sit beside the new database under the very names
    // SQLite looks for. They are often absent, since closing the last connection normally removes
    // them.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(fs::symlink_status(path + companion, ec))) fs::rename(path + companion, aside + companion, ec);
    }
    return true;
}

}  // namespace

std::unique_ptr<Database> Database::open(const std::string& path, int startJewels, std::string& error) {
    // The second round runs only after a damaged file was set aside, and opens the fresh file
    // created under the same path. Damage found again ends in an error, so at most one file is
    // moved per call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<Database> d(new Database());
        d->startJewels_ = startJewels;
        int rc = sqlite3_open_v2(path.c_str(), &d->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and the destructor
            // closes it. Without one, the text can come only from the code.
            error = path + ": " + (d->db_ ? sqlite3_errmsg(d->db_) : sqlite3_errstr(rc));
            return nullptr;
        }
        // Waits up to two seconds for another connection's lock before a call fails as busy.
        sqlite3_busy_timeout(d->db_, 2000);
        std::string why;
        switch (examine(d->db_, why)) {
            case Health::Failed:
                error = path + ": " + why;
                return nullptr;
            case Health::Damaged: {
                // The connection has to be closed before the rename, so that SQLite no longer
                // holds the file or its journals.
                d.reset();  // closes the file
                std::string aside;
                if (attempt > 0 || !setAside(path, aside, error)) {
                    if (attempt > 0) error = path + ": still damaged after a new start: " + why;
                    return nullptr;
                }
                logLine("database: %s is damaged (%s); set aside as %s, starting a new one", path.c_str(),
                        why.c_str(), aside.c_str());
                continue;
            }
            case Health::Good:
                break;
        }
        // Runs after examine because CREATE TABLE IF NOT EXISTS accepts an existing table whatever
        // its columns are, and before prepareAll because a statement compiles only when its tables
        // exist.
        for (const char* sql : kSchema) {
            std::string text;
            if (execute(d->db_, sql, text) != SQLITE_OK) {
                error = path + ": " + text;
                return nullptr;
            }
        }
        if (!d->prepareAll(error)) {
            error = path + ": " + error;
            return nullptr;
        }
        return d;
    }
    return nullptr;
}

// A statement added to prepareAll needs its reset here as well: members are destroyed only after
// this body, which would be after sqlite3_close.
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

// Fills the slots from one table of SQL. On failure the slots already filled stay with the object,
// and open discards it, which finalizes them.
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

// IMMEDIATE takes the write lock at once, so no other connection can change a balance between the
// read and the update that depends on it.
bool Database::begin() { return begin_->run(); }
bool Database::commit() { return commit_->run(); }
// The result is ignored: after some errors SQLite has already rolled back by itself, and this
// statement then fails with nothing left to undo.
void Database::rollback() { rollback_->run(); }

bool Database::ensurePlayer(std::int64_t userId) {
    // An existing player makes the insert a no-op that still succeeds, so the starting jewels are
    // granted once, when the row is first made. ?3 fills both created and updated.
    return insertPlayer_->bind(1, userId).bind(2, startJewels_).bind(3, now()).run();
}

bool Database::readJewels(std::int64_t userId, int& out) {
    Statement& s = *selectJewels_;
    s.bind(1, userId);
    const std::string what = "the jewels of user " + std::to_string(userId);
    // False covers both a missing row and a value outside 0 to INT_MAX; callers run ensurePlayer
    // first so that the row exists.
    bool found = s.step() == SQLITE_ROW && s.count(0, what.c_str(), out);
    s.reset();
    return found;
}

bool Database::jewels(std::int64_t userId, int& out) { return ensurePlayer(userId) && readJewels(userId, out); }

bool Database::propCount(std::int64_t userId, int itemId, int& out) {
    Statement& s = *selectProp_;
    s.bind(1, userId).bind(2, itemId);
    int rc = s.step();
    out = 0;
    const std::string what = "the count of item " + std::to_string(itemId) + " of user " + std::to_string(userId);
    // No row means the player owns none of the item, which is a success with 0. A row that can't
    // be read as a count is a failure.
    const bool ok = rc == SQLITE_DONE || (rc == SQLITE_ROW && s.count(0, what.c_str(), out));
    s.reset();
    return ok;
}

// Reads, checks and both updates share one transaction, so jewels are never taken without the item
// being added. With 100 jewels and 1 prop, buying 2 for 30 leaves a balance of 70 and a newCount
// of 3. Failed leaves both outputs untouched.
Database::Outcome Database::buyItem(std::int64_t userId, int itemId, int price, int count, int& newCount,
                                    int& balance) {
    if (!begin()) return Outcome::Failed;
    int jewels = 0, props = 0;
    if (!ensurePlayer(userId) || !readJewels(userId, jewels) || !propCount(userId, itemId, props)) {
        rollback();
        return Outcome::Failed;
    }
    // NotEnough also covers a prop count that would pass INT_MAX; the sum is made in 64 bits so
    // that it can't overflow first. The unchanged jewels and count are still reported.
    if (jewels < price || !fitsInt(static_cast<std::int64_t>(props) + count)) {
        rollback();
        balance = jewels;
        newCount = props;
        return Outcome::NotEnough;
    }
    if (!addJewels_->bind(1, userId).bind(2, -static_cast<std::int64_t>(price)).bind(3, now()).run() ||
        !addProp_->bind(1, userId).bind(2, itemId).bind(3, count).run() || !commit()) {
        // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN would fail
        // if it were not ended here.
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
    int stored = 0;
    const std::string what = "the best score of user " + std::to_string(userId);
    bool found = s.step() == SQLITE_ROW && s.count(0, what.c_str(), stored);
    s.reset();
    if (!found) return false;
    // The stored best only rises: with 500 stored, a score of 400 writes nothing and returns 500.
    // An equal score isn't written either, so updated keeps its time.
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
        RankRow row;
        std::int64_t user = 0;
        // A row that does not read as numbers is left out of the table.
        if (!s.number(0, INT64_MIN, INT64_MAX, "a user id in the score table", user) ||
            !s.count(2, "a best score in the score table", row.score)) {
            continue;
        }
        row.userId = user;
        row.nickname = s.text(1);
        out.push_back(std::move(row));
    }
    s.reset();
    // An error part way returns false, with the rows read so far still in out.
    return rc == SQLITE_DONE;
}

bool Database::createOrder(const std::string& orderId, std::int64_t userId, int goodsId, int jewels,
                           std::int64_t& orderNumber) {
    // order_id is UNIQUE, so a repeated id fails here and orderNumber stays unset. The jewels are
    // stored with the order, and completeOrder credits that amount.
    if (!insertOrder_->bind(1, orderId).bind(2, userId).bind(3, goodsId).bind(4, jewels).bind(5, now()).run()) {
        return false;
    }
    // order_number is the table's rowid, so the connection's last insert id is the new order's
    // number. It must be read before another insert runs on this connection.
    orderNumber = sqlite3_last_insert_rowid(db_);
    return true;
}

// Closes an open order and credits its jewels in one transaction, so a repeated call finds it
// completed and returns AlreadyDone without paying twice. An order for 130 jewels on a balance of
// 60 gives a balance of 190. Only Done fills out.
Database::Outcome Database::completeOrder(const std::string& orderId, CompletedOrder& out) {
    if (!begin()) return Outcome::Failed;
    Statement& s = *selectOrder_;
    s.bind(1, orderId);
    int rc = s.step();
    std::int64_t userId = 0, state = 0;
    int jewels = 0;
    const std::string what = "order " + orderId.substr(0, 64);
    const bool readable = rc == SQLITE_ROW && s.number(0, INT64_MIN, INT64_MAX, (what + ": user").c_str(), userId) &&
                          s.count(1, (what + ": jewels").c_str(), jewels) &&
                          s.number(2, kOrderOpen, kOrderCompleted, (what + ": state").c_str(), state);
    s.reset();
    if (rc != SQLITE_ROW || !readable) {
        rollback();
        // SQLITE_DONE means no order has this id. A database error or a row with unreadable values
        // is Failed instead, so the caller can tell the two apart.
        return rc == SQLITE_DONE ? Outcome::Unknown : Outcome::Failed;
    }
    if (state != kOrderOpen) {
        rollback();
        return Outcome::AlreadyDone;
    }
    int balance = 0;
    // The player's row may not exist yet, since createOrder doesn't make one. A credit that would
    // lift the balance past INT_MAX is refused, and the order stays open.
    if (!ensurePlayer(userId) || !readJewels(userId, balance) ||
        !fitsInt(static_cast<std::int64_t>(balance) + jewels)) {
        rollback();
        return Outcome::Failed;
    }
    // The update matches only an order still open, and exactly one changed row proves that this
    // call closed it. sqlite3_changes reports the latest write, so it must be read before the
    // jewels are added.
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
