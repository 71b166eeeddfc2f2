#pragma once
// Wall-clock time as the system reads it (seconds since the epoch, with
// fractions). Tests replace the source with a virtual clock.
#include <functional>

namespace engine {

using ClockSource = std::function<double()>;

double wallTimeSeconds();
// Replaces the source; an empty function restores the system clock.
void setClockSource(ClockSource source);

}  // namespace engine
