#pragma once
// Every settings key the falling-block game reads or writes.
#include "hall/GameNames.h"

namespace blocks::keys {

// The endless record (int, default 1; shown as text).
inline constexpr char kHistoryMaxPoint[] = "history_max_point";
// Most rows cleared in one endless game (int, default 1; written on a quit).
inline constexpr char kJindianTotal[] = "jindian_total";
// Undo props left (int, default 3).
inline constexpr char kFhdj[] = "fhdj";
// The task level to play (int, default 1).
inline constexpr char kAtPresentLevel[] = "Elsfk_at_present_level";
// The highest open level (int, default 1), shared with the pop-the-stars
// level mode; every task success adds 1.
using hall::keys::kMaxLevel;
// The map's avatar: true (the default) for the man's picture.
using hall::keys::kRole;
// The player's nickname on the map.
inline constexpr char kPlayName[] = "playname";

}  // namespace blocks::keys
