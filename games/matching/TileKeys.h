#pragma once
// Every settings key the tile-matching game reads or writes. Keys shared with
// the hall or with other games are the hall's constants (hall/GameNames.h).
#include <string>

#include "hall/GameNames.h"

namespace matching::keys {

// The game data (ints): prop counts, jewels, scores, the current level and
// each mode's progress, and the flag that they were seeded (bool).
inline constexpr char kBoomNum[] = "boomNum";
inline constexpr char kTipNum[] = "tipNum";
inline constexpr char kChangeNum[] = "changeNum";
inline constexpr char kDiamondNum[] = "diamondNum";
inline constexpr char kCurScore[] = "curScore";
inline constexpr char kHighestScore[] = "highestScore";
inline constexpr char kCurLevel[] = "curLevel";
inline constexpr char kHistoryLevel[] = "historyLevel";
inline constexpr char kReliveLevel[] = "reliveLevel";
inline constexpr char kFastLevel[] = "fastLevel";
inline constexpr char kMoveLevel[] = "moveLevel";
inline constexpr char kIsExist[] = "isExist";

// Effects off when non-zero (int, read).
using hall::keys::kYxIsSelect;

// The progress key of a mode 1 … 4 ("historyLevel", "reliveLevel",
// "fastLevel", "moveLevel"); the history key for any other value.
const char* progressKey(int mode);
// The stars of the last win of a level in a mode:
// "gameType_%d_passStar_Level%d".
std::string passStarKey(int mode, int level);

}  // namespace matching::keys
