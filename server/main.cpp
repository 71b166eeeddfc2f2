// game-server: the local game server of the desktop run and the tests.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "server/Catalogue.h"
#include "server/ConfigText.h"
#include "server/Database.h"
#include "server/GameService.h"
#include "server/ItemTable.h"
#include "server/Log.h"
#include "server/Options.h"
#include "server/PaymentDesk.h"
#include "server/Server.h"

namespace {

// Runs in signal context, where only async-signal-safe work is allowed, so it makes the one call
// documented as such. requestStop() is static because a handler is given no object.
void onStopSignal(int) { gameserver::Server::requestStop(); }

int fail(const std::string& message) {
    std::fprintf(stderr, "game-server: %s\n", message.c_str());
    return 2;
}

// SIGPIPE is ignored so that a write to a connection the peer has closed returns an error instead
// of ending the process.
void installSignals() {
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// Room for the connections the server accepts.
void raiseDescriptorLimit() {
    // Lifts the soft limit to the hard one, which needs no privilege. A failure is not fatal: the
    // old limit simply stays.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

// Runs the start-up steps in dependency order and returns 0 after --help or a normal stop, 2 when
// a step fails. Tables start from built-in defaults and are replaced only when an option names a
// file.
int main(int argc, char** argv) {
    using namespace gameserver;
    Options options;
    std::string error;
    switch (parseOptions(argc, argv, options, error)) {
        case ParseResult::Help:
            std::fputs(helpText(), stdout);
            return 0;
        case ParseResult::Error:
            return fail(error + " (see --help)");
        case ParseResult::Run:
            break;
    }

    Catalogue catalogue = Catalogue::defaults();
    ItemTable items = ItemTable::defaults();
    ConfigText config = ConfigText::defaults();
    if (!options.catalogue.empty() && !Catalogue::load(options.catalogue, catalogue, error)) return fail(error);
    if (!options.items.empty() && !ItemTable::load(options.items, items, error)) return fail(error);
    if (!options.config.empty() && !ConfigText::load(options.config, config, error)) return fail(error);
    std::string secret;
    if (!options.paySecretFile.empty() && !readSecretFile(options.paySecretFile, secret, error)) return fail(error);

    std::unique_ptr<Database> db = Database::open(options.db, options.startJewels, error);
    if (!db) return fail(error);

    // Comes before the listening line is printed, so a parent process that has read that line can
    // already stop the server with a signal.
    installSignals();
    raiseDescriptorLimit();
    GameService game(*db, catalogue, items, config);
    PaymentDesk pay(*db, secret);
    {
        ServerLimits limits;
        // The option is in seconds, the limit in milliseconds: 10 becomes 10000.
        limits.frameTimeoutMs = options.frameTimeout * 1000;
        limits.perAddress = static_cast<std::size_t>(options.perAddress);
        Server server(game, pay, limits);
        if (!server.listen(options.bind, options.port, options.payPort, error)) return fail(error);
        if (secret.empty()) logLine("payment: no --pay-secret-file, orders cannot be completed");
        std::printf("listening game=%d pay=%d\n", server.gamePort(), server.payPort());
        // Standard output to a pipe is block-buffered and run() does not return until the stop, so
        // without the flush a waiting reader would not see the ports.
        std::fflush(stdout);
        server.run();
    }
    db.reset();
    logLine("stopped");
    flushLog();
    return 0;
}
