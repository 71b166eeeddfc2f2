/*
 * Runs child processes for tests and gives them a scratch folder. start() builds the argument and
 * environment arrays, redirects the standard streams and records the pid. running() polls that pid
 * and is where a normal exit is collected; wait() repeats it until a deadline and then kills the
 * whole group. stop() and the destructor go through the same path. A _pid above zero means a child
 * not yet collected, and the methods that collect it reset _pid to -1.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "games-e2e-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the string holds the real name afterwards. On
    // failure _path stays empty, which callers can test through path().
    if (mkdtemp(pattern.data())) _path = pattern;
}

TempDir::~TempDir() {
    // With no folder made there is nothing to remove.
    if (_path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    const std::string path = file(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return path;
    size_t done = 0;
    while (done < content.size()) {
        // write may accept fewer bytes than asked, so the loop goes on from what was done and
        // gives up on an error.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

ChildProcess::~ChildProcess() {
    if (_pid > 0) stop(5);
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                         const std::string& stdoutPath, const std::string& stderrPath) {
    // One object holds one child at a time; it can start another once the first has been
    // collected.
    if (argv.empty() || _pid > 0) return false;
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (env.count(key) == 0) envText.push_back(entry);
    }
    for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
    std::vector<char*> envp, args;
    // The arrays point into envText and argText, so those strings must stay unchanged until
    // posix_spawn returns.
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = argv;
    for (std::string& a : argText) args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (stderrPath == stdoutPath) {
        // Sharing one descriptor shares the file offset; opening the same path twice would let the
        // streams overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    // A process group of its own, so that a kill reaches what it started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    _pid = pid;
    _exitCode = -1;
    return true;
}

bool ChildProcess::running() {
    if (_pid <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(_pid, &status, WNOHANG);
    if (done == 0) return true;
    // A signal death or a failed waitpid gives -1, never a real exit status.
    _exitCode = done == _pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _pid = -1;
    return false;
}

bool ChildProcess::wait(double seconds) {
    const Clock::time_point deadline = after(seconds);
    while (running()) {
        if (Clock::now() >= deadline) {
            // The negative pid addresses the group. The waitpid after it blocks, but SIGKILL
            // cannot be ignored, and it leaves no zombie.
            kill(-_pid, SIGKILL);
            int status = 0;
            waitpid(_pid, &status, 0);
            _pid = -1;
            _exitCode = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool ChildProcess::stop(double seconds) {
    // This check must come first: once _pid is -1, -_pid would be 1, another process altogether.
    if (!running()) return true;
    kill(-_pid, SIGTERM);
    return wait(seconds);
}

}  // namespace e2e
