/*
 * Formats a message, passes it through a filter that collapses repeats, and prints what the filter
 * releases with a time stamp. Both entry points share one filter, so a flush at the end of the run
 * brings out what earlier calls left in it.
 */
#include "server/Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace gameserver {

namespace {

engine::LogRepeatFilter& repeats() {
    static engine::LogRepeatFilter filter;
    return filter;
}

void write(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    for (const std::string& line : lines) std::fprintf(stderr, "%s game-server: %s\n", stamp, line.c_str());
}

}  // namespace

void logLine(const char* format, ...) {
    // vsnprintf cuts a longer message to 1023 characters and still ends it with a zero.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    using namespace std::chrono;
    // The steady clock keeps the filter's intervals right when the system time is set; the printed
    // stamp uses the wall clock instead.
    const double seconds = duration<double>(steady_clock::now().time_since_epoch()).count();
    std::vector<std::string> out;
    repeats().filter(text, seconds, out);
    write(out);
}

void flushLog() {
    std::vector<std::string> out;
    repeats().flush(out);
    write(out);
}

}  // namespace gameserver
