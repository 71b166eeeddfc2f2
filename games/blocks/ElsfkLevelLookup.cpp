// Lookups in the task levels' tables.
#include <cstdlib>

#include "engine/base/Log.h"
#include "games/blocks/ElsfkLevelData.h"

namespace blocks {

const LevelInfo* levelInfo(int level) {
    if (level < 1 || level > kLevelCount) return nullptr;
    return &kLevelTable[level - 1];
}

const std::vector<std::string>& levelRows(int level) {
    // The result is a reference, so the empty list needs static storage; a local one would dangle
    // after the return.
    static const std::vector<std::string> none;
    if (level < 1 || level > kLevelCount) return none;
    return kLevelRows[level - 1];
}

int levelType(int level) {
    // TaskGame reads LevelInfo::rowGoal instead of this list, so a change of a level's goal has to
    // be made in both.
    for (int i = 0; i < kRowGoalLevelCount; ++i)
        if (kRowGoalLevels[i] == level) return 1;
    return 0;
}

int clampLevel(int level) {
    if (level >= 1 && level <= kLevelCount) return level;
    // The nearer end wins: 0 becomes 1 and 95 becomes 80.
    const int clamped = level < 1 ? 1 : kLevelCount;
    engine::log("blocks: level %d is not in 1 … %d; playing level %d", level, kLevelCount, clamped);
    return clamped;
}

int stepLimit(const LevelInfo& info) { return std::atoi(info.steps); }

}  // namespace blocks
