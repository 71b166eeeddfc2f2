#include "server/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace gameserver {

void logLine(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(stderr, "%s game-server: %s\n", stamp, text);
}

}  // namespace gameserver
