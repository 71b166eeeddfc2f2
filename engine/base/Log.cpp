/*
 * Formats a line, passes it through the repeat filter and writes whatever the filter lets out to
 * the installed sink or to standard error. The sink and the filter are shared by all threads and
 * guarded by one mutex, which emit and setLogSink hold while they write; a sink must therefore not
 * log or replace the sink itself. Summaries have no timer: they appear when a later line of any
 * text arrives or when the sink is replaced.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/base/Clock.h"

namespace engine {
namespace {

std::mutex& sinkMutex() {
    // Built on first use, so logging already works while other files' globals are being
    // initialized.
    static std::mutex m;
    return m;
}

LogSink& sink() {
    static LogSink s;
    return s;
}

LogRepeatFilter& repeats() {
    static LogRepeatFilter f;
    return f;
}

std::string vformat(const char* format, va_list args) {
    char stack[512];
    va_list copy;
    // The first pass consumes its argument list, so it works on a copy and leaves args for a
    // possible second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(stack, sizeof stack, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n excludes the terminating zero: 511 characters still fit the 512 bytes, while 512 need the
    // heap buffer of 513.
    if (static_cast<size_t>(n) < sizeof stack) return std::string(stack, static_cast<size_t>(n));
    std::vector<char> heap(static_cast<size_t>(n) + 1);
    std::vsnprintf(heap.data(), heap.size(), format, args);
    return std::string(heap.data(), static_cast<size_t>(n));
}

// The caller must hold sinkMutex.
void write(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void emit(const std::string& line) {
    // Read before the lock is taken, so the clock's mutex is never held inside this one.
    const double now = wallTimeSeconds();
    // Lines may come from the host's thread as well as the rendering thread.
    std::lock_guard<std::mutex> lock(sinkMutex());
    // Reused to keep its capacity between lines; filter only appends, so it must be cleared first.
    thread_local std::vector<std::string> out;
    out.clear();
    repeats().filter(line, now, out);
    for (const std::string& l : out) write(l);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(line);
}

void logTagged(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    emit(std::string(tag) + ": " + line);
}

// Flushing also resets the filter, so the new sink starts with fresh counts.
LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    std::vector<std::string> pending;
    repeats().flush(pending);
    for (const std::string& l : pending) write(l);
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

std::string LogRepeatFilter::summary(const std::string& line, long count) {
    return line + " \xE2\x80\xA6 repeated " + std::to_string(count) + " times";
}

// _order runs from the oldest start to the newest, so the scan can stop at the first text whose
// second is still running.
void LogRepeatFilter::expire(double now, std::vector<std::string>& out) {
    while (!_order.empty()) {
        auto it = _counts.find(_order.front());
        // A clock that went back (a new virtual clock) ends every second too.
        if (it != _counts.end() && now < it->second.since + 1.0 && now >= it->second.since) return;
        if (it != _counts.end()) {
            // The summary must be built before the erase, which destroys the text it refers to.
            if (it->second.collapsed > 0) out.push_back(summary(it->first, it->second.collapsed));
            _counts.erase(it);
        }
        _order.pop_front();
    }
}

// Of 25 equal lines within one second, 10 are written and 15 collapsed; the next line after that
// second first brings out "repeated 15 times" and then itself.
void LogRepeatFilter::filter(const std::string& line, double now, std::vector<std::string>& out) {
    expire(now, out);
    auto it = _counts.find(line);
    if (it == _counts.end()) {
        // The cap bounds memory under a flood of distinct texts.
        if (_counts.size() < kMaxTracked) {
            _counts.emplace(line, Count{now, 1, 0});
            _order.push_back(line);
        }
        out.push_back(line);
        return;
    }
    Count& c = it->second;
    if (c.written < kRepeatsPerSecond) {
        ++c.written;
        out.push_back(line);
    } else {
        ++c.collapsed;
    }
}

void LogRepeatFilter::flush(std::vector<std::string>& out) {
    // Walks _order rather than the map so that summaries come out oldest first.
    for (const std::string& text : _order) {
        auto it = _counts.find(text);
        if (it != _counts.end() && it->second.collapsed > 0) out.push_back(summary(text, it->second.collapsed));
    }
    _counts.clear();
    _order.clear();
}

}  // namespace engine
