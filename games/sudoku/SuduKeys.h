#pragma once
// Every settings key the sudoku game reads or writes. Keys shared with the
// hall or with other games are the hall's constants (hall/GameNames.h). The
// per-level keys are printf patterns with a variant word; the 4×4 board keys
// have none.
#include <string>

#include "games/sudoku/SuduRules.h"
#include "hall/GameNames.h"

namespace sudoku::keys {

// The variant the hall's panel chose (int 200, 202, 204, 206).
using hall::keys::kSuWhichGame;
// The level being played or about to be (int).
inline constexpr char kPresentLevel[] = "present_level";
// Hints owned (int; the hall gives 3 on the first run).
using hall::keys::kGivePresent;
// The cell last selected (int); a rewarded video's answer goes there.
inline constexpr char kWhIdx[] = "wh_idx";
// Sound settings (ints, read): non-zero turns effects off; 1 music.
using hall::keys::kYxIsSelect;
using hall::keys::kYyIsSelect;

// Saved value of the cell (table row, table column) of a level:
// "_row%d_%d_col_%d" (4×4), "six_row…", "nine_row…", "x_row…".
std::string cellKey(const Variant& v, int row, int column, int level);
// Continue value of a level (1000: a saved board exists):
// "isContinue_%d_level_%d" (4×4), "six_isContinue…", … with the level twice.
std::string continueKey(const Variant& v, int level);
// Seconds played on a level: "four_%d_level_time", "six_…", "nine_…", "x_…".
// The sliding puzzle writes the first three for its sizes 4, 6 and 9 too.
std::string timeKey(const Variant& v, int level);
// Best time of a level: "four_min_%d_level_time", …
std::string bestTimeKey(const Variant& v, int level);
// Highest unlocked level (int): "su_four_max_level", … (the hall raises it to
// at least 1).
const char* currentLevelKey(const Variant& v);

}  // namespace sudoku::keys
