// The task mode's level table: goal, step limit, target, star thresholds
// and the size of each level's pre-filled rows.
#include <cstdlib>

#include "engine/base/Log.h"
#include "games/blocks/BlocksLevels.h"

namespace blocks {

// Rows must stay in level order without gaps, because levelInfo finds level n at index n - 1. A
// row-goal level has no special cells; in the others the target equals the number of special
// cells, except level 75, which asks for 12 of its 14. The star thresholds rise from left to right
// in each row. Steps are kept as text and turned into a number by stepLimit. A missing row would
// still compile and leave a zeroed entry at the end.
const LevelInfo kLevelTable[kLevelCount] = {
    // level, row goal, steps, target, star 1, star 2, star 3, rows, special cells
    {1, true, "10", 2, 20, 50, 100, 4, 0},
    {2, true, "25", 3, 30, 80, 150, 5, 0},
    {3, true, "25", 5, 50, 100, 200, 4, 0},
    {4, true, "28", 5, 50, 100, 200, 4, 0},
    {5, true, "35", 5, 50, 100, 200, 5, 0},
    {6, false, "20", 2, 10, 100, 200, 5, 2},
    {7, false, "30", 2, 60, 120, 250, 3, 2},
    {8, false, "15", 4, 10, 80, 120, 5, 4},
    {9, false, "25", 4, 20, 50, 100, 6, 4},
    {10, false, "25", 2, 20, 50, 100, 5, 2},
    {11, false, "30", 2, 30, 80, 150, 4, 2},
    {12, false, "40", 2, 50, 150, 300, 4, 2},
    {13, false, "30", 2, 20, 100, 300, 4, 2},
    {14, false, "25", 4, 30, 200, 250, 4, 4},
    {15, false, "35", 2, 90, 150, 300, 5, 2},
    {16, false, "25", 10, 50, 100, 200, 4, 10},
    {17, false, "25", 4, 60, 120, 350, 4, 4},
    {18, false, "40", 4, 130, 180, 450, 4, 4},
    {19, false, "40", 14, 150, 250, 400, 2, 14},
    {20, false, "40", 6, 100, 300, 800, 4, 6},
    {21, false, "40", 4, 500, 800, 1200, 6, 4},
    {22, false, "28", 4, 500, 800, 1200, 6, 4},
    {23, false, "35", 8, 80, 200, 400, 5, 8},
    {24, false, "50", 10, 500, 800, 1200, 5, 10},
    {25, false, "45", 8, 180, 300, 500, 9, 8},
    {26, true, "40", 8, 120, 300, 500, 5, 0},
    {27, true, "50", 8, 120, 800, 1200, 6, 0},
    {28, true, "30", 8, 300, 900, 1200, 5, 0},
    {29, false, "25", 2, 200, 300, 500, 5, 2},
    {30, false, "40", 6, 150, 250, 400, 6, 6},
    {31, true, "30", 8, 300, 350, 500, 10, 0},
    {32, true, "30", 8, 300, 350, 500, 11, 0},
    {33, false, "30", 3, 200, 300, 800, 6, 3},
    {34, false, "40", 6, 300, 900, 1000, 8, 6},
    {35, false, "50", 6, 300, 900, 1200, 5, 6},
    {36, true, "50", 10, 300, 900, 1200, 5, 0},
    {37, true, "50", 15, 180, 500, 1000, 5, 0},
    {38, true, "35", 11, 120, 360, 720, 6, 0},
    {39, false, "50", 6, 300, 900, 1200, 6, 6},
    {40, false, "60", 7, 150, 400, 800, 5, 7},
    {41, true, "60", 18, 200, 300, 800, 7, 0},
    {42, true, "50", 12, 120, 500, 1000, 5, 0},
    {43, true, "40", 8, 600, 900, 1200, 5, 0},
    {44, false, "40", 6, 100, 300, 700, 6, 6},
    {45, false, "30", 6, 150, 300, 800, 6, 6},
    {46, false, "60", 2, 150, 900, 1800, 5, 2},
    {47, false, "35", 4, 100, 200, 850, 4, 4},
    {48, false, "35", 4, 100, 200, 850, 6, 4},
    {49, true, "55", 18, 100, 150, 800, 5, 0},
    {50, true, "30", 10, 150, 300, 550, 6, 0},
    {51, true, "45", 15, 150, 200, 500, 6, 0},
    {52, true, "45", 18, 300, 600, 900, 13, 0},
    {53, true, "80", 25, 250, 750, 1250, 6, 0},
    {54, false, "38", 4, 100, 150, 800, 5, 4},
    {55, false, "55", 10, 200, 600, 1000, 7, 10},
    {56, false, "30", 9, 80, 160, 800, 6, 9},
    {57, false, "50", 8, 200, 600, 1000, 6, 8},
    {58, false, "50", 4, 250, 400, 600, 12, 4},
    {59, false, "35", 6, 200, 600, 900, 6, 6},
    {60, false, "70", 6, 300, 600, 1000, 12, 6},
    {61, true, "55", 18, 200, 500, 900, 6, 0},
    {62, true, "60", 18, 250, 300, 750, 6, 0},
    {63, true, "55", 18, 200, 400, 600, 5, 0},
    {64, true, "60", 20, 200, 400, 600, 8, 0},
    {65, true, "55", 15, 200, 600, 1000, 7, 0},
    {66, false, "30", 8, 120, 300, 600, 6, 8},
    {67, false, "25", 4, 50, 90, 450, 10, 4},
    {68, false, "55", 5, 200, 600, 1000, 6, 5},
    {69, false, "75", 24, 300, 600, 1000, 9, 24},
    {70, false, "80", 12, 350, 450, 750, 11, 12},
    {71, false, "22", 6, 30, 300, 600, 5, 6},
    {72, false, "25", 6, 50, 200, 600, 6, 6},
    {73, false, "75", 4, 240, 400, 800, 5, 4},
    {74, false, "38", 8, 120, 300, 750, 5, 8},
    {75, false, "70", 12, 200, 800, 1600, 6, 14},
    {76, true, "32", 12, 120, 200, 400, 8, 0},
    {77, true, "45", 12, 120, 200, 300, 10, 0},
    {78, true, "50", 15, 150, 300, 600, 9, 0},
    {79, true, "61", 24, 300, 500, 600, 8, 0},
    {80, true, "60", 25, 300, 500, 600, 13, 0},
};

// Repeats the levels whose row-goal column is true in the table above. levelType reads this list
// and not the table, so a level whose goal changes must be changed in both places, or the two will
// disagree about it.
const int kRowGoalLevels[] = {1, 2, 3, 4, 5, 26, 27, 28, 31, 32, 36, 37, 38, 41, 42, 43, 49, 50, 51, 52, 53, 61, 62, 63, 64, 65, 76, 77, 78, 79, 80};
// Counted from the list itself, so adding or removing a level needs no second edit here.
const int kRowGoalLevelCount = static_cast<int>(sizeof kRowGoalLevels / sizeof kRowGoalLevels[0]);

// Gives a pointer into the constant table, which the caller must not free, or null when the level
// is out of range. Level 1 is the first entry and level 80 is at index 79.
const LevelInfo* levelInfo(int level) {
    if (level < 1 || level > kLevelCount) return nullptr;
    return &kLevelTable[level - 1];
}

// Returns a reference, so the out-of-range case needs an object that outlives the call; the static
// empty list serves for that. Callers therefore get no rows instead of an error, and clampLevel
// can be used first when a playable level is required.
const std::vector<std::string>& levelRows(int level) {
    static const std::vector<std::string> none;
    if (level < 1 || level > kLevelCount) return none;
    return kLevelRows[level - 1];
}

// Searches the list of row-goal levels: 26 is in it and gives 1, while 6 is not and gives 0. A
// number outside the table also gives 0, so the result does not show that the level exists.
int levelType(int level) {
    for (int i = 0; i < kRowGoalLevelCount; ++i)
        if (kRowGoalLevels[i] == level) return 1;
    return 0;
}

// Moves an out-of-range number to the nearest end and logs the change: 0 or -3 becomes 1, and 95
// becomes the last level. A valid level is returned without a log line.
int clampLevel(int level) {
    if (level >= 1 && level <= kLevelCount) return level;
    const int clamped = level < 1 ? 1 : kLevelCount;
    engine::log("blocks: level %d is not in 1 … %d; playing level %d", level, kLevelCount, clamped);
    return clamped;
}

// The text "25" becomes 25. atoi reports no errors and gives 0 for text that does not start with a
// number, so entries in the steps column must be plain decimal digits.
int stepLimit(const LevelInfo& info) { return std::atoi(info.steps); }

}  // namespace blocks
