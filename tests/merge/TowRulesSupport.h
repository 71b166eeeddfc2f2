#pragma once
// Helpers of the merge rules tests: the draws that give a 2 and a 4, and
// tap boards (the scripted draw and pick sources are
// tests/support/ScriptedDraws.h).
#include <string>
#include <vector>

#include "tests/support/ScriptedDraws.h"

namespace merge_test {

// Draws for spawnValue: a 2 and a 4.
constexpr int kDrawTwo = 0;
constexpr int kDrawFour = 2147483647;

// Tap boards. One pair, the 2s at the bottom left: the merged 4 at (1,0)
// meets no equal, and a refill of (0,0) leaves no pair (the game ends)
// unless it is a 4.
inline const std::vector<std::string> kOnePair = {
    "4 2 8 2 4",
    "2 8 4 8 2",
    "8 4 8 2 8",
    "4 8 2 8 4",
    "2 2 8 4 2",
};

// No two neighbours equal: 2, 4 and 8 in diagonal stripes.
inline const std::vector<std::string> kStripes = {
    "2 4 8 2 4",
    "8 2 4 8 2",
    "4 8 2 4 8",
    "2 4 8 2 4",
    "8 2 4 8 2",
};

}  // namespace merge_test
