#pragma once
// Every settings key the pop-the-stars game reads or writes. Keys shared with
// the hall or with other games are the hall's constants (hall/GameNames.h).
#include <string>

#include "hall/GameNames.h"

namespace stars::keys {

// The classic save: a save exists (bool; the hall's new-game button clears
// it), its level and score (ints) and its board (boardSaveKey).
using hall::keys::kIsArchive;
inline constexpr char kLevel[] = "level";
inline constexpr char kGrade[] = "grade";
// The classic score at the moment the current level was entered from the
// previous one (int): what a continue after a game over goes back to.
inline constexpr char kEnterLevelGrade[] = "enter_level_grade";
// 1 while the classic screen is the game screen, 2 for the level mode (int);
// the pause panel's background and exit follow it.
inline constexpr char kWhichPicture[] = "which_picture";

// The three classic props' counts (ints).
using hall::keys::kAllExchProperty;
using hall::keys::kBoomProperty;
using hall::keys::kOneExchProperty;

// The level mode: the level to play (int, 1 … 75), the highest open level
// (int, shared with the falling-block game), and the locked-level tip's
// flag (int, 1 before the tip opens).
inline constexpr char kStarAtPresentLevel[] = "star_at_present_level";
using hall::keys::kMaxLevel;
inline constexpr char kWenxinTips[] = "wenxin_tips";

// Sound settings (ints, read; the pause panel writes the music one).
using hall::keys::kYxIsSelect;  // non-zero: effects off
using hall::keys::kYyIsSelect;  // 1: music off

// Key of a cell of the saved classic board, "row%d%d_col" with the column,
// then the row. The value stored is the colour, or −1 when empty.
std::string boardSaveKey(int column, int row);
// Key of the score of the last win of a level: "level_%d_grade".
std::string levelGradeKey(int level);

}  // namespace stars::keys
