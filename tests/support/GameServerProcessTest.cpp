// The starter on stand-in servers: small shell programs that print what a
// game server prints (or fail to), so every way a start can go is covered
// without the real server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GameServerProcess.h"

namespace {

using testsupport::GameServerOptions;
using testsupport::GameServerProcess;

// Wraps a script as the server program; waitMs is shortened where a case has to run into the
// timeout.
GameServerOptions shell(const std::string& script, int waitMs = 5000) {
    GameServerOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", script};
    options.startWaitMs = waitMs;
    return options;
}

TEST(GameServerProcess, StartsReadsThePortsAndStops) {
    GameServerProcess server;
    ASSERT_FALSE(server.folder().empty());
    GameServerOptions options =
        shell("trap 'exit 0' TERM; echo starting; echo oops >&2; echo listening game=$GAME pay=9; while :; do sleep 0.05; done");
    // The script prints $GAME as its port, so 4711 below proves that the variable reached the
    // child.
    options.env = {{"GAME", "4711"}};
    ASSERT_TRUE(server.start(options)) << server.error();
    EXPECT_EQ(server.gamePort(), 4711);
    EXPECT_EQ(server.payPort(), 9);
    EXPECT_TRUE(server.running());
    // Can be read without waiting, because the script writes "oops" before its listening line.
    EXPECT_EQ(server.log(), "oops\n");
    // The trap turns SIGTERM into exit code 0. The script sleeps in short steps because a shell
    // runs a trap only after its foreground command has ended.
    EXPECT_EQ(server.stop(), 0);
    EXPECT_FALSE(server.running());

    // A second start in the same folder keeps the log of the first.
    ASSERT_TRUE(server.start(shell("echo again >&2; echo listening game=1 pay=2; exec sleep 30"))) << server.error();
    // exec put sleep in the shell's place; it has no handler for SIGTERM (15), so the signal ends
    // it and the code is 143.
    EXPECT_EQ(server.stop(), 128 + 15);
    EXPECT_EQ(server.log(), "oops\nagain\n");
}

TEST(GameServerProcess, RefusesEveryStartThatDoesNotListen) {
    struct Case {
        const char* what;
        GameServerOptions options;
        const char* error;
    };
    GameServerOptions missing;
    missing.program = "/nonexistent/game-server";
    // The cases fail at different points of start(): the access check, the end of the pipe, the
    // port check, the 200 ms deadline, and the size limit for text without a newline.
    const Case cases[] = {
        {"no program", missing, "not found"},
        {"ends first", shell("echo usage; exit 2"), "ended before listening: usage"},
        {"no port", shell("echo listening game=0 pay=5; exec sleep 30"), "no port"},
        {"silent", shell("exec sleep 30", 200), "did not start in time"},
        {"endless line", shell("while :; do printf xxxxxxxxxxxxxxxx; done"), "no listening line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameServerProcess server;
        EXPECT_FALSE(server.start(c.options));
        EXPECT_NE(server.error().find(c.error), std::string::npos) << server.error();
        EXPECT_FALSE(server.running());  // a child that started was stopped
        EXPECT_EQ(server.gamePort(), 0);
    }
}

TEST(GameServerProcess, KillsAServerThatIgnoresTheStopWithWhatItStarted) {
    GameServerProcess server;
    // An ignored signal stays ignored in the programs a shell starts, so SIGTERM ends neither the
    // shell nor its sleep. With a group of their own, the SIGKILL after 200 ms reaches both.
    GameServerOptions options = shell("trap '' TERM; echo listening game=1 pay=2; sleep 30");
    options.ownProcessGroup = true;
    ASSERT_TRUE(server.start(options)) << server.error();
    EXPECT_EQ(server.stop(200), -1);
    EXPECT_FALSE(server.running());
}

TEST(GameServerProcess, RunsAProgramToItsEndWithBothOutputs) {
    std::string output;
    EXPECT_EQ(testsupport::runGameServerToEnd("/bin/sh", {"-c", "echo out; echo err >&2; exit 4"}, 5000, output), 4);
    EXPECT_EQ(output, "out\nerr\n");

    output.clear();
    // Text read before the deadline is kept although the program is killed and the result is -1.
    EXPECT_EQ(testsupport::runGameServerToEnd("/bin/sh", {"-c", "echo begun; exec sleep 30"}, 200, output), -1);
    EXPECT_EQ(output, "begun\n");
}

}  // namespace
