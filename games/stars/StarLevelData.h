#pragma once
// The level mode's 75 built-in boards and the lookup that builds a board.
#include "games/stars/StarBoard.h"

namespace stars {

constexpr int kStarLevelCount = 75;
// Value of an empty cell in the level tables (stars are 0 … 4).
constexpr int kStarLevelEmptyCell = 6;

using StarLevelTable = int[kColumns][kRows];

// Board L at index L − 1, each [column][row] with row 0 at the bottom.
extern const int kStarLevelBoards[kStarLevelCount][kColumns][kRows];

// The table of a level 1 … 75; nullptr for any other level.
const StarLevelTable* starLevelTable(int level);

// Fills `board` with the stars of a level. A level outside 1 … 75 has no
// board: it logs, leaves `board` as it was and returns false.
bool createByTag(StarBoard& board, int level);

}  // namespace stars
