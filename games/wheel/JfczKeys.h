#pragma once
// Every settings key the wheel game reads or writes. Keys shared with the
// hall or other games are the hall's constants (hall/GameNames.h).
#include "hall/GameNames.h"

namespace wheel::keys {

// The level to play (int): written by the map, raised by the next button.
inline constexpr char kPresentLevel[] = "Jfcz_at_present_level";
// The highest open level (int, default 1): raised by a win.
inline constexpr char kMaxLevel[] = "Jfcz_max_level";
// Revives owned (int, default 0): lowered by a revive, set by "n75".
inline constexpr char kProps[] = "props";
// Strings seeded once ("3", "1", "1") and never written again; the sound
// and music switches are read from the last two.
inline constexpr char kJfczProps[] = "Jfcz_props";
inline constexpr char kSetSound[] = "Jfcz_setsound";
inline constexpr char kSetMusic[] = "Jfcz_setmusic";
// The map's avatar (bools, read only, default true: the man): "Jfcz_role"
// on levels 1 and 2, the levels maps' shared "role" above.
inline constexpr char kJfczRole[] = "Jfcz_role";
using hall::keys::kRole;

}  // namespace wheel::keys
