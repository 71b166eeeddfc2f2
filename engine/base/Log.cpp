#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& sink() {
    static LogSink s;
    return s;
}

std::string vformat(const char* format, va_list args) {
    char stack[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stack, sizeof stack, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof stack) return std::string(stack, static_cast<size_t>(n));
    std::vector<char> heap(static_cast<size_t>(n) + 1);
    std::vsnprintf(heap.data(), heap.size(), format, args);
    return std::string(heap.data(), static_cast<size_t>(n));
}

void emit(const std::string& line) {
    // Lines may come from the host's thread as well as the rendering thread.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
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

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace engine
