/*
 * Reads the time from an installed source or, when there is none, from gettimeofday.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;
ClockSource gSource;
}  // namespace

double wallTimeSeconds() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // The source runs with the lock held, so it must not call back into this clock.
        if (gSource) return gSource();
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

void setClockSource(ClockSource source) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSource = std::move(source);
}

}  // namespace engine
