/*
 * Locates the game-server program and keeps one instance of it in a function-local static, which
 * the first benchServer() call builds and normal program exit destroys.
 */
#include "tests/support/BenchServer.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::string gameServerFromBuild() {
    if (const char* env = std::getenv("GAME_SERVER")) return env;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    // Two steps up from the program file: /build/bench/prog gives /build/server/game-server.
    return (self.parent_path().parent_path() / "server" / "game-server").string();
}

namespace {

struct BenchServer {
    GameServerProcess server;

    BenchServer(const std::string& folderPrefix, const std::vector<std::string>& moreArgs) : server(folderPrefix) {
        GameServerOptions options;
        options.program = gameServerFromBuild();
        options.args = {"--port", "0", "--db", server.file("bench.db")};
        options.args.insert(options.args.end(), moreArgs.begin(), moreArgs.end());
        options.startWaitMs = 10000;
        options.discardLog = true;
        // The result is not passed on here; a failed start shows in the server's error().
        server.start(options);
    }
};

}  // namespace

const GameServerProcess& benchServer(const std::string& folderPrefix, const std::vector<std::string>& moreArgs) {
    // Initialised once, so the arguments of later calls have no effect.
    static BenchServer one(folderPrefix, moreArgs);
    return one.server;
}

}  // namespace testsupport
