/*
 * Runs a program as a child process and bounds each wait for it by a deadline. Launch prepares the
 * arguments, spawn() forks, and waitExit() collects the exit code; the server class and the
 * one-off runGameServerToEnd() share all three. start() reads the child's standard output from a
 * pipe until the listening line gives the ports, and stop() signals the child, reaps it and closes
 * the pipe. A positive pid_ marks a started child, and fail() and the destructor go by it to
 * decide whether to stop one.
 */
#include "tests/support/GameServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as "wait for ever".
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// What a child will be: its argument and environment arrays are built before
// the fork, so the child only makes calls that are safe there.
struct Launch {
    // argv and envp point into these strings, so both vectors must be complete before the pointers
    // are taken and stay unchanged until execve().
    std::vector<std::string> argText, envText;
    std::vector<char*> argv, envp;

    Launch(const std::string& program, const std::vector<std::string>& args,
           const std::map<std::string, std::string>& env) {
        argText.push_back(program);
        argText.insert(argText.end(), args.begin(), args.end());
        for (char** e = environ; e && *e; ++e) {
            const std::string entry = *e;
            // An inherited entry gives way to one of the same name in env: with GAME=4711 given,
            // an inherited GAME=1 is dropped, so the child never sees the name twice.
            if (env.count(entry.substr(0, entry.find('='))) == 0) envText.push_back(entry);
        }
        for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
        for (std::string& a : argText) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
};

// Forks and runs the program with `out` and `err` as its standard output and
// error, standard input from /dev/null and no other descriptor of ours.
pid_t spawn(Launch& launch, int out, int err, bool ownGroup) {
    const pid_t pid = fork();
    // The parent leaves here, with -1 if the fork failed; everything below runs in the child.
    if (pid != 0) return pid;
    if (ownGroup) setpgid(0, 0);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    // The copies made by dup2() do not carry the close-on-exec flag, so 1 and 2 survive execve()
    // although the pipe and the log were opened with it.
    dup2(out, 1);
    dup2(err, 2);
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    execve(launch.argv[0], launch.argv.data(), launch.envp.data());
    // Reached only when execve() failed. _exit() skips the exit handlers and the buffered output
    // copied from the parent, which would otherwise run or be written twice.
    _exit(127);
}

// The code a wait status stands for: the exit code, or 128 + the signal.
int codeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by SIGTERM (15) gives 143, as a shell would report it.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Waits at most ms for the child; its code, or -1 after killing it.
int waitExit(pid_t pid, bool group, int ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return codeOf(status);
        if (r < 0) return -1;
        if (msLeft(deadline) == 0) {
            // A negative id signals the whole process group. SIGKILL cannot be ignored, so the
            // wait after it may block: it only reaps the child.
            kill(group ? -pid : pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp() replaces the X's in place, so afterwards the pattern holds the real name; on
    // failure path_ stays empty.
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

GameServerProcess::GameServerProcess(const std::string& folderPrefix) : folder_(folderPrefix) {}

GameServerProcess::~GameServerProcess() {
    if (pid_ > 0) stop();
}

bool GameServerProcess::fail(const std::string& why) {
    error_ = why;
    if (pid_ > 0) stop();
    gamePort_ = payPort_ = 0;
    return false;
}

bool GameServerProcess::start(const GameServerOptions& options) {
    if (pid_ > 0) return fail("already running");
    error_.clear();
    gamePort_ = payPort_ = 0;
    if (folder().empty()) return fail("no temporary folder");
    // Checked before the fork, since afterwards a failed execve() would look just like a program
    // that ended early.
    if (options.program.empty() || ::access(options.program.c_str(), X_OK) != 0) {
        return fail("game-server not found: " + options.program);
    }
    Launch launch(options.program, options.args, options.env);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return fail("no pipe");
    const int err = options.discardLog
                        ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                        : ::open(file("server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    group_ = options.ownProcessGroup;
    pid_ = spawn(launch, pipeFds[1], err, group_);
    if (pid_ > 0 && group_) setpgid(pid_, pid_);  // also here: a stop right away must reach the group
    ::close(pipeFds[1]);
    // The parent holds no write end of the pipe any more, so read() returns 0 once the writers are
    // gone; that is how an early end is noticed below.
    if (err >= 0) ::close(err);
    stdout_ = pipeFds[0];
    if (pid_ < 0) {
        ::close(stdout_);
        stdout_ = -1;
        return fail("fork failed");
    }

    // Lines until "listening game=PORT pay=PORT". The pipe stays open until
    // stop(), so a later line never meets a closed reader.
    std::string text;  // all it said; lines before `scanned` were not the one
    std::size_t scanned = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(options.startWaitMs);
    for (;;) {
        std::size_t end;
        // Only complete lines are parsed. A read may stop inside a number, and "pay=90" of
        // "pay=9000" would pass for a port.
        while ((end = text.find('\n', scanned)) != std::string::npos) {
            const std::string line = text.substr(scanned, end - scanned);
            scanned = end + 1;
            int game = 0, pay = 0;
            if (std::sscanf(line.c_str(), "listening game=%d pay=%d", &game, &pay) == 2) {
                if (game <= 0 || pay <= 0) return fail("game-server listens on no port: " + line);
                gamePort_ = game;
                payPort_ = pay;
                return true;
            }
        }
        // Bounds the text kept from a program that goes on printing without ever announcing its
        // ports.
        if (text.size() > 4096) return fail("game-server wrote no listening line: " + text.substr(0, 200));
        pollfd p{stdout_, POLLIN, 0};
        // Each poll gets only what is left until the deadline, so output arriving in small pieces
        // cannot stretch the total wait.
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return fail("game-server did not start in time: " + text);
        char buf[256];
        const ssize_t n = ::read(stdout_, buf, sizeof buf);
        if (n <= 0) return fail("game-server ended before listening: " + text);
        text.append(buf, static_cast<std::size_t>(n));
    }
}

bool GameServerProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means that the child exists and has not ended.
    return waitpid(pid_, &status, WNOHANG) == 0;
}

int GameServerProcess::stop(int waitMs) {
    if (pid_ <= 0) return -1;
    kill(group_ ? -pid_ : pid_, SIGTERM);
    const int code = waitExit(pid_, group_, waitMs);
    pid_ = -1;
    // Closed after the exit, so that a server writing while it shuts down is not hit by SIGPIPE.
    if (stdout_ >= 0) ::close(stdout_);
    stdout_ = -1;
    return code;
}

std::string GameServerProcess::log() const {
    std::ifstream in(file("server.log"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int runGameServerToEnd(const std::string& program, const std::vector<std::string>& args, int waitMs,
                       std::string& output) {
    Launch launch(program, args, {});
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    // Both outputs share one write end, which keeps their text in the order it was written.
    const pid_t pid = spawn(launch, pipeFds[1], pipeFds[1], false);
    ::close(pipeFds[1]);
    auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    // The exit wait gets the rest of the same deadline; if reading used it up, a child still
    // running is killed at once.
    return pid > 0 ? waitExit(pid, false, msLeft(deadline)) : -1;
}

}  // namespace testsupport
