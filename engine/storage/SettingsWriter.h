#pragma once
// The settings store's writer thread. It keeps its own copy of the values as
// the file is to hold them, takes the changes the frame thread hands over and
// rewrites the whole file with writeFileAtomically, one write at a time:
// changes handed over while a write runs are gathered and go out together in
// the next one. A write that fails keeps its values; the next write request
// writes them again.
//
// Every method is called from one thread (the frame's); the writing happens
// on a thread of the writer's own, started on the first write request.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/storage/AtomicFile.h"

namespace engine {

class SettingsWriter {
public:
    // Key to new value; no value: the key was deleted.
    using Changes = std::unordered_map<std::string, std::optional<std::string>>;
    using Values = std::map<std::string, std::string>;
    // The file's bytes for a set of values.
    using Serializer = std::string (*)(const Values& values);

    explicit SettingsWriter(Serializer serializer);
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Waits for the write in flight, then forgets the values and the last
    // failure; from now on writes go to `path`.
    void reset(const std::string& path);
    // Hands changes over; with `write` the file is rewritten with them (and
    // everything before) as soon as the thread is free.
    void submit(Changes changes, bool write);
    // Blocks until no write is running or asked for. True unless the last
    // write failed.
    bool wait();
    // True while the last write failed (its values wait for the next one).
    bool failed() const { return _failed.load(std::memory_order_acquire); }

    // Called on the writer's thread before each rename (see AtomicFile.h).
    void setBeforeRenameHook(BeforeRenameHook hook);

    // Waits, then ends the thread. Later write requests are carried out at
    // once on the caller's thread.
    void stop();

private:
    void run();
    // One whole write of the values with `changes` applied; true on success.
    bool writeOnce(Changes changes, const std::string& path, const BeforeRenameHook& hook);
    void startLocked();

    const Serializer _serializer;

    std::mutex _mutex;
    std::condition_variable _wake;  // a write was asked for, or stop
    std::condition_variable _idle;  // a write ended
    Changes _incoming;
    bool _writeRequested = false;
    bool _busy = false;
    bool _stopping = false;
    bool _stopped = false;
    std::string _path;
    BeforeRenameHook _beforeRename;
    std::thread _thread;
    std::atomic<bool> _failed{false};

    // The values as the file is to hold them: the writing thread's own while
    // it writes, anyone's under the mutex while it is idle.
    Values _values;
};

}  // namespace engine
