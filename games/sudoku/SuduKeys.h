#pragma once
// The sudoku game's settings keys. The per-level keys are printf patterns
// with a variant word; the 4×4 board keys have none.
#include <string>

#include "games/sudoku/SuduRules.h"

namespace sudoku {
namespace keys {

// The variant the hall's panel chose (200, 202, 204, 206).
constexpr const char* kWhichGame = "su_WhichGame";
// The level being played or about to be.
constexpr const char* kPresentLevel = "present_level";
// Hints owned.
constexpr const char* kHints = "give_present";
// The cell last selected; a rewarded video's answer goes there.
constexpr const char* kVideoCell = "wh_idx";
// Shared with the other games: non-zero turns sound effects off; 1 music.
constexpr const char* kEffectsOff = "yx_isSelect";
constexpr const char* kMusicOff = "yy_isSelect";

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
// Highest unlocked level: "su_four_max_level", …
std::string currentLevelKey(const Variant& v);

}  // namespace keys
}  // namespace sudoku
