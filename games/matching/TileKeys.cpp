/*
 * Picks or builds the settings key for a mode's progress and a level's stars.
 */
#include "games/matching/TileKeys.h"

#include <cstdio>

namespace matching::keys {

const char* progressKey(int mode) {
    switch (mode) {
        case 2: return kReliveLevel;
        case 3: return kFastLevel;
        case 4: return kMoveLevel;
        default: return kHistoryLevel;
    }
}

std::string passStarKey(int mode, int level) {
    // Mode 2, level 15 gives "gameType_2_passStar_Level15".
    char key[64];
    std::snprintf(key, sizeof key, "gameType_%d_passStar_Level%d", mode, level);
    return key;
}

}  // namespace matching::keys
