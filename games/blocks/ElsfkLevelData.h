#pragma once
// The task mode's 80 levels: goal, step limit, target, star thresholds (the
// built-in table) and the pre-filled rows (authored by tools/blocks_levels).
#include <string>
#include <vector>

namespace blocks {

constexpr int kLevelCount = 80;

struct LevelInfo {
    int level = 0;
    bool rowGoal = false;  // clear rows; otherwise clear special cells
    const char* steps = "";  // the step limit as the screen shows it
    int target = 0;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    int rowCount = 0;      // pre-filled row strings
    int specialCells = 0;  // '2' characters in them
};

// Level L at index L − 1.
extern const LevelInfo kLevelTable[kLevelCount];
// The levels whose goal is rows, in order.
extern const int kRowGoalLevels[];
extern const int kRowGoalLevelCount;
// Pre-filled rows of level L at index L − 1, bottom row first: ten
// characters each, '0' empty, '1' a block, '2' a special cell.
extern const std::vector<std::string> kLevelRows[kLevelCount];

// The table entry of a level 1 … 80; null for any other level.
const LevelInfo* levelInfo(int level);
// The pre-filled rows of a level 1 … 80; empty for any other level.
const std::vector<std::string>& levelRows(int level);
// 1 when the level is in the row-goal list, else 0.
int levelType(int level);
// A level to play: 1 … 80 as it is; anything else is brought into the range
// with a log line naming the value.
int clampLevel(int level);
// The step limit as a number.
int stepLimit(const LevelInfo& info);

}  // namespace blocks
