/*
 * Applies batches of settings changes to a private, key-sorted copy and rewrites the whole file
 * from that copy. submit() gathers changes in _incoming under _mutex; run() takes the batch out
 * and calls writeOnce() with the mutex released. _busy and _writeRequested together tell whether
 * work is left, so each wait on _idle tests both.
 */
#include "engine/storage/SettingsWriter.h"

#include "engine/base/Log.h"

namespace engine {

SettingsWriter::SettingsWriter(Serializer serializer) : _serializer(serializer) {}

SettingsWriter::~SettingsWriter() { stop(); }

// Changes submitted without a write request are dropped here, since only requested writes are
// waited for.
void SettingsWriter::reset(const std::string& path) {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return !_busy && !_writeRequested; });
    _incoming.clear();
    _values.clear();
    _path = path;
    _failed.store(false, std::memory_order_release);
}

void SettingsWriter::submit(Changes changes, bool write) {
    std::unique_lock<std::mutex> lock(_mutex);
    // Newer changes win; the smaller map is merged into the larger one.
    if (changes.size() > _incoming.size()) {
        // After the swap `changes` holds the older batch, so try_emplace adds only keys the newer
        // one lacks: old {a:1, b:2} and new {a:3, c:4, d:5} give a:3, b:2, c:4, d:5.
        std::swap(changes, _incoming);
        for (auto& [key, value] : changes) _incoming.try_emplace(key, std::move(value));
    } else {
        for (auto& [key, value] : changes) _incoming.insert_or_assign(key, std::move(value));
    }
    if (!write) return;
    if (_stopped) {
        Changes now = std::move(_incoming);
        _incoming.clear();
        // The thread has been joined, so nothing else uses _values; the write runs here with the
        // mutex held.
        _failed.store(!writeOnce(std::move(now), _path, _beforeRename), std::memory_order_release);
        return;
    }
    _writeRequested = true;
    startLocked();
    _wake.notify_one();
}

bool SettingsWriter::wait() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return !_busy && !_writeRequested; });
    return !failed();
}

void SettingsWriter::setBeforeRenameHook(BeforeRenameHook hook) {
    std::lock_guard<std::mutex> lock(_mutex);
    _beforeRename = std::move(hook);
}

void SettingsWriter::stop() {
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _idle.wait(lock, [this] { return !_busy && !_writeRequested; });
        _stopping = true;
        _stopped = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void SettingsWriter::startLocked() {
    if (!_thread.joinable()) _thread = std::thread([this] { run(); });
}

void SettingsWriter::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _writeRequested || _stopping; });
        // A pending request is served before a stop is obeyed.
        if (!_writeRequested) return;
        Changes changes = std::move(_incoming);
        _incoming.clear();
        _writeRequested = false;
        // Raised under the same lock that clears _writeRequested, so a waiter cannot see both
        // false before the write has run.
        _busy = true;
        const std::string path = _path;
        const BeforeRenameHook hook = _beforeRename;
        lock.unlock();
        const bool ok = writeOnce(std::move(changes), path, hook);
        lock.lock();
        // Stored before _busy drops, so wait() returns the outcome of this write.
        _failed.store(!ok, std::memory_order_release);
        _busy = false;
        _idle.notify_all();
    }
}

bool SettingsWriter::writeOnce(Changes changes, const std::string& path, const BeforeRenameHook& hook) {
    for (auto& [key, value] : changes) {
        if (value) {
            // The changes stay in _values even when the write below fails, which is how the next
            // write includes them without a new submit().
            _values.insert_or_assign(key, std::move(*value));
        } else {
            _values.erase(key);
        }
    }
    const std::string bytes = _serializer(_values);
    std::string error;
    if (!writeFileAtomically(path, bytes.data(), bytes.size(), &error, hook)) {
        log("SettingsStore: flush to %s failed (%s); %zu values kept in memory", path.c_str(), error.c_str(),
            _values.size());
        return false;
    }
    return true;
}

}  // namespace engine
