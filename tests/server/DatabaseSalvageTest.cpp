// A damaged database file: the server sets it aside (renamed, never
// deleted), starts a new one, says so in its log and serves. Numbers the
// file holds are read as numbers or refused.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "ServerHarness.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file with SQLite itself, as someone editing it would.
void edit(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

int pageOf(const std::string& path, const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, ("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'").c_str(), -1, &stmt,
                       nullptr);
    int page = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return page;
}

std::string randomBytes(std::size_t n) {
    std::mt19937 random(15);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// The jewels the server reports to a player at its first request; -1 when
// it reports none.
int jewelsOf(ServerProcess& server, std::int64_t user) {
    Client c(server.gamePort());
    if (!c.send("c74", user)) return -1;
    auto m = c.expect({"s744", "s745"});
    if (m.size() != 2) return -1;
    Message next;
    if (!c.send("c77", user) || !c.receive(next)) return -1;
    return next.name == "n74" ? intOf(*next.body, 0xFE78) : -1;
}

// A file the server wrote, with user 5 holding 17 jewels.
void makeStore(const TempDir& dir) {
    ServerProcess server;
    auto args = baseArgs(dir);
    args.insert(args.end(), {"--start-jewels", "17"});
    ASSERT_TRUE(server.start(args));
    ASSERT_EQ(jewelsOf(server, 5), 17);
    ASSERT_EQ(server.stop(), 0);
}

TEST(GameServerDatabase, ADamagedFileIsSetAsideAndTheServerStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::string& db)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const std::string& db) { writeAll(db, readAll(db).substr(0, 4096 + 100)); }},
        {"random bytes", [](const std::string& db) { writeAll(db, randomBytes(3 * 4096)); }},
        {"the players' page overwritten",
         [](const std::string& db) {
             std::string bytes = readAll(db);
             const int page = pageOf(db, "players");
             ASSERT_GT(page, 1);
             bytes.replace(static_cast<std::size_t>(page - 1) * 4096, 4096, randomBytes(4096));
             writeAll(db, bytes);
         }},
        {"another schema",
         [](const std::string& db) {
             edit(db, "DROP TABLE players; CREATE TABLE players (user_id INTEGER PRIMARY KEY, gems TEXT)");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TempDir dir;
        makeStore(dir);
        const std::string db = dir.file("server.db");
        k.damage(db);
        const std::string damaged = readAll(db);

        ServerProcess server;
        auto args = baseArgs(dir);
        args.insert(args.end(), {"--start-jewels", "20"});
        ASSERT_TRUE(server.start(args)) << server.log();
        EXPECT_EQ(jewelsOf(server, 5), 20);  // a new store: user 5 is new
        EXPECT_EQ(server.stop(), 0);
        EXPECT_NE(server.log().find("database: " + db + " is damaged"), std::string::npos) << server.log();

        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(dir.file(""))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("server.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                aside.push_back(entry.path().string());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), damaged);  // kept as it was
        EXPECT_NE(server.log().find("set aside as " + aside[0]), std::string::npos);
    }
}

TEST(GameServerDatabase, AStoredNumberThatIsNoNumberIsRefusedNotReadAsZero) {
    TempDir dir;
    makeStore(dir);
    const std::string db = dir.file("server.db");
    edit(db, "UPDATE players SET jewels = 'many' WHERE user_id = 5");

    ServerProcess server;
    ASSERT_TRUE(server.start(baseArgs(dir)));
    EXPECT_EQ(jewelsOf(server, 5), -1);  // no balance rather than a wrong one
    Client c(server.gamePort());
    ASSERT_TRUE(c.send("c82", 5, ints({{0xFED5, 1}, {0xFDB2, 1}})));
    EXPECT_EQ(c.expect({"n76"}).size(), 1u);  // nothing is sold against it
    EXPECT_EQ(server.stop(), 0);
    EXPECT_NE(server.log().find("the jewels of user 5 is not a whole number (\"many\"); refused"), std::string::npos)
        << server.log();
    EXPECT_EQ(server.log().find("is damaged"), std::string::npos);  // the file itself is sound: kept
}

}  // namespace
}  // namespace servertest
