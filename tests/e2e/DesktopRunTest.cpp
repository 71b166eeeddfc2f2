// The desktop run end to end, as scripts/run starts it: the real game server
// on a free loopback port with a fresh database, the real Java launcher
// headless with libgames.so, the player logging in and reaching the hall, and
// the server holding the player after the login's first request (c74, which
// carries the nickname). Then the host's payment service against the same
// server. Every child process has a time limit and is killed beyond it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/testing/Golden.h"
#include "games_asset_paths.h"
#include "support/ChildProcess.h"
#include "tests/support/GameServerProcess.h"

namespace {

using e2e::ChildProcess;
using e2e::readFile;

// Limits for a hung program, not expectations of speed.
constexpr int kServerLimitMs = 20000;
constexpr double kLauncherLimit = 120;
constexpr double kClientLimit = 60;
constexpr const char* kSecret = "e2e-payment-secret";

// One value of the database (the first column of the first row), or "" when
// there is no such row.
std::string queryText(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            if (text) out = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

bool execute(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db, 5000);
        ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
}

// Position of `text` in `log`, or npos.
size_t at(const std::string& log, const std::string& text) { return log.find(text); }

// The launcher's log shows the splash, the login with that profile, the
// server's answers and then the hall; its last frame is the hall as the
// golden picture has it.
void expectTheHallAfterTheLogin(const std::string& log, const std::string& userId, const std::string& snapshot) {
    const std::vector<std::string> order = {"scene: LoginScene", "[host] login requested", "###UserID:" + userId,
                                            "####OnMessage: s744", "scene: HallScene"};
    size_t last = 0;
    for (const std::string& line : order) {
        const size_t found = log.find(line, last);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" missing or out of order in:\n" << log;
        last = found;
    }
    EXPECT_EQ(at(log, "not logged in"), std::string::npos) << log;

    engine::RefPtr<engine::Image> frame(engine::Image::createWithFile(snapshot, true));
    ASSERT_TRUE(frame) << "no snapshot at " << snapshot << "\n" << log;
    engine::RefPtr<engine::Image> golden(
        engine::Image::createWithFile(engine::testing::goldenDirectory() + "screen_hall.png", true));
    ASSERT_TRUE(golden);
    const engine::testing::GoldenTolerance tolerance;
    const engine::testing::ImageDifference d =
        engine::testing::compareImages(*frame, *golden, tolerance.channelThreshold, false);
    ASSERT_TRUE(d.sameSize);
    EXPECT_LE(static_cast<double>(d.differing), tolerance.maxDifferingShare * static_cast<double>(d.total))
        << d.differing << " pixels differ from the hall";
}

class DesktopRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        secretFile = dir.write("pay.secret", std::string(kSecret) + "\n");
        db = dir.file("server.db");
        ASSERT_TRUE(startServer({"--pay-port", "0", "--pay-secret-file", secretFile}))
            << server.error() << "\n" << server.log();
    }

    // The server on a free loopback port with the database `db`; the ports it took.
    bool startServer(const std::vector<std::string>& more) {
        testsupport::GameServerOptions options;
        options.program = GAME_SERVER;
        options.args = {"--bind", "127.0.0.1", "--port", "0", "--db", db};
        options.args.insert(options.args.end(), more.begin(), more.end());
        options.startWaitMs = kServerLimitMs;
        options.ownProcessGroup = true;
        if (!server.start(options)) return false;
        gamePort = server.gamePort();
        payPort = server.payPort();
        return true;
    }

    // True when the server ended in time (it is killed otherwise).
    bool stopServer() { return server.stop(kServerLimitMs) >= 0; }

    // Runs java with these system properties and arguments; returns what it
    // wrote to standard output and error, in the order it wrote it.
    // A wrapper (xvfb-run ...) goes before java.
    std::string java(const std::map<std::string, std::string>& properties, const std::vector<std::string>& args,
                     double limit, int& exitCode, const std::vector<std::string>& wrapper = {}) {
        std::vector<std::string> argv = wrapper;
        argv.push_back(JAVA_PROGRAM);
        for (const auto& [key, value] : properties) argv.push_back("-D" + key + "=" + value);
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string out = dir.file("java.log");
        ChildProcess child;
        // The engine's writable folder (settings) goes into the scratch folder too.
        if (!child.start(argv, {{"XDG_DATA_HOME", dir.file("xdg")}}, out, out)) {
            exitCode = -1;
            return "java did not start";
        }
        const bool ended = child.wait(limit);
        exitCode = ended ? child.exitCode() : -1;
        return readFile(out) + (ended ? "" : "\n(killed: over the time limit)");
    }

    std::map<std::string, std::string> launcherProperties() const {
        return {{"games.library", GAMES_LIBRARY},
                {"games.assets", std::string(GAMES_BUILD_ASSETS) + ":" + GAMES_SOURCE_ASSETS},
                {"games.data.dir", dir.file("data")},
                {"games.server.host", "127.0.0.1"},
                {"games.server.port", std::to_string(gamePort)},
                {"games.pay.port", std::to_string(payPort)},
                {"games.pay.secret.file", secretFile}};
    }

    e2e::TempDir dir;
    testsupport::GameServerProcess server{"games-e2e-server"};
    std::string secretFile, db;
    int gamePort = 0, payPort = 0;
};

TEST_F(DesktopRun, TheLauncherLogsInReachesTheHallAndTheServerKeepsThePlayer) {
    // No games.user.id: the launcher makes the player's profile file.
    std::map<std::string, std::string> props = launcherProperties();
    props["games.user.nickname"] = "端到端";
    const std::string snapshot = dir.file("hall.png");
    int exitCode = -1;
    const std::string log = java(props, {"-jar", HOST_JAR, "--headless", "--seconds", "3", "--snapshot", snapshot},
                                 kLauncherLimit, exitCode);
    ASSERT_EQ(exitCode, 0) << log;

    const std::string profile = readFile(dir.file("data/player.properties"));
    const size_t idAt = profile.find("\nid=");
    ASSERT_NE(idAt, std::string::npos) << profile;
    const std::string userId = profile.substr(idAt + 4, profile.find_first_of("\r\n", idAt + 4) - idAt - 4);
    ASSERT_FALSE(userId.empty());

    expectTheHallAfterTheLogin(log, userId, snapshot);

    // c74 reached the server: the player's row with the nickname it carried.
    ASSERT_TRUE(stopServer());
    EXPECT_EQ(queryText(db, "SELECT nickname FROM players WHERE user_id = " + userId), "端到端");

    // A second run is the same player.
    ASSERT_TRUE(startServer({})) << server.error() << "\n" << server.log();
    props = launcherProperties();
    const std::string again =
        java(props, {"-jar", HOST_JAR, "--headless", "--seconds", "1.5"}, kLauncherLimit, exitCode);
    ASSERT_EQ(exitCode, 0) << again;
    EXPECT_NE(at(again, "###UserID:" + userId), std::string::npos) << again;
}

TEST_F(DesktopRun, TheLauncherPlaysInAWindowUnderXvfb) {
    const char* xvfbRun = "/usr/bin/xvfb-run";
    if (access(xvfbRun, X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::map<std::string, std::string> props = launcherProperties();
    props["games.user.id"] = "6060";
    const std::string snapshot = dir.file("window.png");
    int exitCode = -1;
    const std::string log = java(props, {"-jar", HOST_JAR, "--seconds", "3", "--mute", "--snapshot", snapshot},
                                 kLauncherLimit, exitCode, {xvfbRun, "-a", "-s", "-screen 0 1280x1024x24"});
    ASSERT_EQ(exitCode, 0) << log;
    EXPECT_EQ(at(log, "DesktopLoop: cannot"), std::string::npos) << log;
    expectTheHallAfterTheLogin(log, "6060", snapshot);
}

TEST_F(DesktopRun, ThePaymentServiceCompletesAnOrderOnceWithTheRightSecret) {
    // A player with two open orders, as the server's order reply leaves them.
    ASSERT_TRUE(execute(db,
                        "INSERT INTO players (user_id, jewels, created, updated) VALUES (5150, 20, 0, 0);"
                        "INSERT INTO orders (order_id, user_id, goods_id, jewels, state, created) VALUES"
                        " ('GS-E2E-1', 5150, 1, 60, 0, 0), ('GS-E2E-2', 5150, 2, 300, 0, 0);"));
    const std::string wrongSecret = dir.write("wrong.secret", "another-secret\n");

    struct Case {
        const char* what;
        std::string order;
        std::string secretFile;  // "" leaves games.pay.port out
        int exitCode;
        const char* logged;
    };
    const Case cases[] = {
        {"an open order", "GS-E2E-1", secretFile, 0, "payment: order GS-E2E-1: OK 60"},
        {"the same order again", "GS-E2E-1", secretFile, 1, "payment: order GS-E2E-1: ERR already-completed"},
        {"a wrong secret", "GS-E2E-2", wrongSecret, 1, "payment: order GS-E2E-2: ERR bad-mac"},
        {"an unknown order", "GS-E2E-404", secretFile, 1, "payment: order GS-E2E-404: ERR unknown-order"},
        {"an order id that would add a second line", "GS-E2E-2\nCOMPLETE", secretFile, 1, "refused an order id"},
        {"no payment port", "GS-E2E-2", "", 1, "no payment port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> props = {{"games.pay.secret.file", c.secretFile}};
        if (!c.secretFile.empty()) props["games.pay.port"] = std::to_string(payPort);
        int exitCode = -1;
        const std::string log =
            java(props, {"-cp", std::string(PAYMENT_CLIENT_JAR) + ":" + HOST_JAR, "com.qarven.e2e.CompleteOrder", c.order},
                 kClientLimit, exitCode);
        EXPECT_EQ(exitCode, c.exitCode) << log;
        EXPECT_NE(at(log, c.logged), std::string::npos) << log;
        EXPECT_EQ(at(log, kSecret), std::string::npos) << "the secret was logged:\n" << log;
    }

    // Only the first completion counted.
    ASSERT_TRUE(stopServer());
    EXPECT_EQ(queryText(db, "SELECT jewels FROM players WHERE user_id = 5150"), "80");
    EXPECT_EQ(queryText(db, "SELECT state FROM orders WHERE order_id = 'GS-E2E-2'"), "0");
}

}  // namespace
