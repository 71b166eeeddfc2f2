#pragma once
// The sudoku game's process-wide values, the custom events its screens raise
// and its registration with the hall.
namespace sudoku {

// The prop kind the hint prompt buys (1: hints), set by the hint button.
extern int wh_prop;

// The play screen's custom events: the rules page closed (the clock runs
// again), and the quit prompt's yes (save the clock, then the continue
// value).
inline constexpr char kBackStepEvent[] = "backStepL";
inline constexpr char kUsedTimeEvent[] = "ud_used_time";
inline constexpr char kContinueNumEvent[] = "ud_continue_num";

}  // namespace sudoku

// Registers the level map with the hall under the name its panel opens
// ("SuduLevel::createScene"). Safe to call more than once.
void registerSuduGame();
