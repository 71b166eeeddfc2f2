// The settings flush as the frame sees it: flushes go to the writer thread at
// the end of the frame, coalesce, run one at a time, and are written at once
// when the application goes to the background, ends, or the process exits;
// a kill at any moment leaves a whole file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/testing/Harness.h"

extern char** environ;

namespace {

using engine::SettingsStore;
using engine::testing::Harness;
using storage_test::readFile;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits up to five seconds for `done`.
template <typename Pred>
bool eventually(Pred done) {
    for (int i = 0; i < 5000 && !done(); ++i) std::this_thread::sleep_for(1ms);
    return done();
}

class SettingsFlush : public ::testing::Test {
protected:
    void TearDown() override { SettingsStore::setBeforeRenameHook(nullptr); }
    std::string file() const { return h.writablePath() + SettingsStore::kFileName; }
    // The entry for `key` as the file on disk holds it now.
    bool fileHolds(const std::string& key, int value) const {
        return readFile(file()).find("key=\"" + key + "\">" + std::to_string(value) + "<") != std::string::npos;
    }
    Harness h;
};

TEST_F(SettingsFlush, FlushesWithinOneFrameMakeOneWriteAfterTheFrame) {
    std::atomic<int> writes{0};
    SettingsStore::setBeforeRenameHook([&] { return ++writes, true; });
    auto* s = h.settings();
    for (int i = 1; i <= 20; ++i) {  // the bubble shooter's fall of twenty bubbles
        s->setIntegerForKey("score", i * 5);
        EXPECT_TRUE(s->flush());
        EXPECT_EQ(s->getIntegerForKey("score"), i * 5) << "a read sees the latest write";
    }
    EXPECT_FALSE(s->hasPendingWrites()) << "every write is covered by a flush";
    EXPECT_FALSE(fs::exists(file())) << "nothing is written during the frame";

    h.step();
    ASSERT_TRUE(s->waitForWrites());
    EXPECT_EQ(writes.load(), 1);
    EXPECT_TRUE(fileHolds("score", 100));

    h.step(3);
    s->flush();  // nothing changed
    h.step();
    ASSERT_TRUE(s->waitForWrites());
    EXPECT_EQ(writes.load(), 1) << "frames without changes write nothing";

    s->setIntegerForKey("score", 105);  // not flushed
    h.step();
    ASSERT_TRUE(s->waitForWrites());
    EXPECT_EQ(writes.load(), 1) << "unflushed writes stay in memory";
    EXPECT_TRUE(s->hasPendingWrites());
}

TEST_F(SettingsFlush, WhileAWriteRunsTheNextFlushesWaitAndGoOutTogether) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> writes{0}, inFlight{0}, mostInFlight{0};
    SettingsStore::setBeforeRenameHook([&] {
        const int now = ++inFlight;
        mostInFlight = std::max(mostInFlight.load(), now);
        ++writes;
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return release; });
        }
        --inFlight;
        return true;
    });
    auto* s = h.settings();
    s->setIntegerForKey("level", 1);
    s->flush();
    h.step();
    ASSERT_TRUE(eventually([&] { return writes.load() == 1; }));

    // The first write is held before its rename; the frame goes on.
    for (int level = 2; level <= 4; ++level) {
        s->setIntegerForKey("level", level);
        s->setStringForKey("board_" + std::to_string(level), "9x9");
        s->flush();
        h.step();
        EXPECT_EQ(s->getIntegerForKey("level"), level);
    }
    s->deleteValueForKey("board_3");
    s->flush();
    h.step();
    EXPECT_FALSE(fs::exists(file()));
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(s->waitForWrites());
    EXPECT_EQ(writes.load(), 2) << "what was flushed during the first write goes out in one more";
    EXPECT_EQ(mostInFlight.load(), 1) << "never two writes at once";

    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("level"), 4);
    EXPECT_TRUE(h.settings()->isKnownKey("board_2"));
    EXPECT_FALSE(h.settings()->isKnownKey("board_3"));
    EXPECT_TRUE(h.settings()->isKnownKey("board_4"));
}

// Going to the background, the end of the director and a reset each write
// what was flushed at once, without waiting for a frame.
TEST_F(SettingsFlush, TheBackgroundTheEndAndAResetWriteWhatWasFlushedAtOnce) {
    struct App : engine::Application {
        int background = 0;
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { ++background; }
        void applicationWillEnterForeground() override {}
    } app;
    auto* s = h.settings();
    s->setIntegerForKey("su_four_max_level", 7);
    s->flush();
    app.enterBackground();
    EXPECT_EQ(app.background, 1) << "the application's own hook runs too";
    EXPECT_TRUE(fileHolds("su_four_max_level", 7));

    s->setIntegerForKey("su_four_max_level", 8);
    s->flush();
    h.director()->end();
    h.step();
    ASSERT_TRUE(h.director()->isEnded());
    EXPECT_TRUE(fileHolds("su_four_max_level", 8));

    s->setIntegerForKey("su_four_max_level", 9);
    s->flush();
    SettingsStore::resetInstance();
    EXPECT_TRUE(fileHolds("su_four_max_level", 9));
}

// --- a child process that writes until it is killed ----------------------------

constexpr const char* kChildFolder = "GAMES_SETTINGS_CHILD_FOLDER";
constexpr const char* kChildMode = "GAMES_SETTINGS_CHILD_MODE";
constexpr int kChildKeys = 2000;

std::string childKey(int k) { return "nine_row" + std::to_string(k / 81) + "_" + std::to_string(k % 81) + "_col"; }

// In the child: every frame rewrites all keys with the next generation and
// flushes; now and then it waits for the write, as going to the background
// would. "exit" mode flushes once and leaves through exit() with no frame.
[[noreturn]] void runChild(const std::string& folder, const std::string& mode) {
    engine::FileUtils::getInstance()->setWritablePath(folder);
    SettingsStore::resetInstance();
    SettingsStore* s = SettingsStore::getInstance();
    if (mode == "exit") {
        s->setIntegerForKey("generation", 1);
        s->flush();
        std::exit(0);
    }
    int generation = s->getIntegerForKey("generation");
    for (;;) {
        ++generation;
        for (int k = 0; k < kChildKeys; ++k) s->setIntegerForKey(childKey(k), generation);
        s->setIntegerForKey("generation", generation);
        s->flush();
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        if (generation % 5 == 0) s->waitForWrites();
    }
}

class SettingsKill : public storage_test::TempFolderTest {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv(kChildFolder)) {
            const char* mode = std::getenv(kChildMode);
            runChild(folder, mode ? mode : "");
        }
        TempFolderTest::SetUp();
        childFolder = dir + "child/";
        fs::create_directories(childFolder);
    }
    // This test program again, running only this test, as the child.
    pid_t spawnChild(const std::string& mode) {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
        std::vector<std::string> env = {std::string(kChildFolder) + "=" + childFolder,
                                        std::string(kChildMode) + "=" + mode};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string arg0 = self;
        std::string arg1 = filter;
        char* argv[] = {arg0.data(), arg1.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }
    // What the next start of the program reads from the child's folder.
    SettingsStore* nextStart() {
        engine::FileUtils::getInstance()->setWritablePath(childFolder);
        SettingsStore::resetInstance();
        return SettingsStore::getInstance();
    }
    std::string childFile() const { return childFolder + SettingsStore::kFileName; }
    std::string childFolder;
};

TEST_F(SettingsKill, AKillAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
    int last = 0;
    std::string seen;  // the file's bytes after the last round
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t pid = spawnChild("write");
        ASSERT_GT(pid, 0);
        // Every other round lets the child write a new file first, so that
        // the kill comes while it writes on; the others kill it wherever it
        // is: at start-up, during the load, while values change, while the
        // file is being written or renamed.
        if (round % 2 == 0) {
            EXPECT_TRUE(eventually([&] { return fs::exists(childFile()) && readFile(childFile()) != seen; }))
                << "the child writes";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + (round * 17) % 70));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

        logLines.clear();
        SettingsStore* s = nextStart();
        ASSERT_TRUE(fs::exists(childFile()));
        const int generation = s->getIntegerForKey("generation");
        EXPECT_GE(generation, std::max(last, 1)) << "a kill never takes the file back";
        int wrong = 0;
        for (int k = 0; k < kChildKeys; ++k) wrong += s->getIntegerForKey(childKey(k), -1) != generation;
        EXPECT_EQ(wrong, 0) << "every value of one generation";
        EXPECT_FALSE(logged("damaged")) << logLines.front();
        last = generation;
        seen = readFile(childFile());
    }
    EXPECT_GT(last, 1);
}

TEST_F(SettingsKill, AFlushIsWrittenWhenTheProcessExitsBeforeTheFrameEnds) {
    const pid_t pid = spawnChild("exit");
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(nextStart()->getIntegerForKey("generation"), 1);
}

}  // namespace
