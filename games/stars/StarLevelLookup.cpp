/*
 * Finds a level's built-in table and copies it into a board, refusing levels that have none.
 */
#include "engine/base/Log.h"
#include "games/stars/StarLevelData.h"

namespace stars {

const StarLevelTable* starLevelTable(int level) {
    if (level < 1 || level > kStarLevelCount) return nullptr;
    // Levels count from 1: level 1 is index 0, level 75 is index 74.
    return &kStarLevelBoards[level - 1];
}

bool createByTag(StarBoard& board, int level) {
    const StarLevelTable* table = starLevelTable(level);
    if (!table) {
        engine::log("stars: level %d has no board (levels are 1 to %d)", level, kStarLevelCount);
        return false;
    }
    board = StarBoard::fromTable(*table, kStarLevelEmptyCell);
    return true;
}

}  // namespace stars
