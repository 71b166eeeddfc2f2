/*
 * Builds the settings keys that carry numbers: one for each saved board cell, one for each level's
 * score.
 */
#include "games/stars/StarKeys.h"

#include <cstdio>

namespace stars::keys {

std::string boardSaveKey(int column, int row) {
    char key[32];
    std::snprintf(key, sizeof key, hall::keys::kRowColPattern, column, row);
    return key;
}

std::string levelGradeKey(int level) { return "level_" + std::to_string(level) + "_grade"; }

}  // namespace stars::keys
