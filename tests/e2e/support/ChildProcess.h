#pragma once
// Test support: a program started as a child process with its standard
// output and error in files, and a scratch folder that goes away with the
// test. Every wait is bounded; a child still running at the end of its time
// is killed with its process group (what it started itself), so a hung
// program fails its test instead of hanging it.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace e2e {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }
    // Writes a file in the folder (mode 0600) and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

private:
    std::string _path;
};

// The whole content of a file; "" when it cannot be read.
std::string readFile(const std::string& path);

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // kills a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path) in a process group of its own with the parent's environment plus `env`
    // (a value replaces the parent's), output into the two files (one file
    // for both when the paths are the same: the lines keep their order).
    bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& stdoutPath, const std::string& stderrPath);
    // Waits at most `seconds` for the exit; false when it had to be killed.
    bool wait(double seconds);
    // SIGTERM, then wait() for at most `seconds`.
    bool stop(double seconds);
    bool running();
    // Exit code after wait(); -1 when the child died of a signal or never ran.
    int exitCode() const { return _exitCode; }

private:
    pid_t _pid = -1;
    int _exitCode = -1;
};

}  // namespace e2e
