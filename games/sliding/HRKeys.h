#pragma once
// Every settings key the sliding-number puzzle reads or writes. Keys shared
// with the hall or with other games are the hall's constants
// (hall/GameNames.h).
#include <string>

#include "hall/GameNames.h"

namespace sliding::keys {

// The board size the hall's panel stored (int 3 … 10).
using hall::keys::kHrWhichGame;
// The level to play (int 1 … 100), written by the map and the result screen.
inline constexpr char kHrAtPresentLevel[] = "hr_at_present_level";

// Sound settings (ints, read only).
using hall::keys::kYxIsSelect;  // non-zero: effects off
using hall::keys::kYyIsSelect;  // non-zero: music off

// Per size n (3 … 10) and level, ints:
// the seconds of the last solve, "three_%d_level_time" … "ten_%d_level_time".
// The sudoku game writes "four_", "six_" and "nine_%d_level_time" too, for
// its own levels of the same numbers: a solve in either game overwrites the
// other's value.
std::string levelTimeKey(int n, int level);
// the best seconds of the level, 0 = none, "three_%d_min_time" …
std::string minTimeKey(int n, int level);
// the highest unlocked level of the size, "_three_maxlel_" …
std::string maxLevelKey(int n);

}  // namespace sliding::keys
