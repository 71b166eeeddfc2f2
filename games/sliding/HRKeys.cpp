#include "games/sliding/HRKeys.h"

#include <cstdio>

#include "games/sliding/HRRules.h"

namespace sliding::keys {

namespace {

// The English number of a size; sizes outside 3 … 10 are clamped.
const char* sizeName(int n) {
    static const char* const names[] = {"three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    return names[clampSize(n) - kMinSize];
}

std::string fromPattern(const char* pattern, int level) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, level);
    return key;
}

}  // namespace

std::string levelTimeKey(int n, int level) {
    // The three the sudoku game shares are spelt once, in the hall.
    switch (clampSize(n)) {
        case 4: return fromPattern(hall::keys::kFourLevelTimePattern, level);
        case 6: return fromPattern(hall::keys::kSixLevelTimePattern, level);
        case 9: return fromPattern(hall::keys::kNineLevelTimePattern, level);
        default: return std::string(sizeName(n)) + "_" + std::to_string(level) + "_level_time";
    }
}

std::string minTimeKey(int n, int level) { return std::string(sizeName(n)) + "_" + std::to_string(level) + "_min_time"; }

std::string maxLevelKey(int n) { return std::string("_") + sizeName(n) + "_maxlel_"; }

}  // namespace sliding::keys
