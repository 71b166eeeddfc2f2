#pragma once
// Test and benchmark support: the game-server program as a child process on
// free loopback ports. It gets a scratch folder of its own (for a database
// and its log), prints "listening game=P pay=P" on standard output once its
// ports are open, and ends on SIGTERM. Every wait is bounded: a server that
// does not start or does not stop fails its caller instead of hanging it.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its
// content on destruction. path() is "" when it could not be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "game-server");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct GameServerOptions {
    std::string program;                     // path of the game-server program
    std::vector<std::string> args;           // arguments after the program name
    std::map<std::string, std::string> env;  // added to the parent's environment; a value replaces the parent's
    int startWaitMs = 5000;                  // longest wait for the listening line
    bool discardLog = false;                 // standard error to /dev/null instead of the log file
    bool ownProcessGroup = false;            // signals then reach the whole group
};

class GameServerProcess {
public:
    explicit GameServerProcess(const std::string& folderPrefix = "game-server");
    ~GameServerProcess();  // stops a server that still runs
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    // Starts the program and waits for its listening line. False (with
    // error() saying why) when it does not start, ends first, or says
    // something else; a server that started but never listened is stopped.
    bool start(const GameServerOptions& options);
    bool running();
    // SIGTERM, then waits at most waitMs for the exit: its exit code, 128 +
    // the signal when a signal ended it, or -1 when it had to be killed.
    int stop(int waitMs = 5000);

    int gamePort() const { return gamePort_; }
    int payPort() const { return payPort_; }
    // The running program's process id (-1 when none runs).
    pid_t pid() const { return pid_; }
    // The scratch folder, alive as long as this object.
    const std::string& folder() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }
    // What the server wrote to standard error, over all its starts.
    std::string log() const;
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& why);

    TempFolder folder_;
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool group_ = false;
    int gamePort_ = 0;
    int payPort_ = 0;
    std::string error_;
};

// Runs the program to its end with standard output and error together in
// `output`; its exit code as stop() gives it, or -1 when it did not end
// within waitMs (it is then killed) or did not start.
int runGameServerToEnd(const std::string& program, const std::vector<std::string>& args, int waitMs,
                       std::string& output);

}  // namespace testsupport
