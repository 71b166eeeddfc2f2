/*
 * Keeps one constant plan per variant, picks it by the variant's code and works out from it how
 * many givens a level should have. In all four plans the first number equals the count of nonzero
 * cells in the question above it (9, 25, 38 and 24), the same count givensOf makes, so changing a
 * question means changing that number too.
 */
#include "tools/sudoku_levels/SudokuLevelPlan.h"

#include <cmath>

namespace sudoku {
namespace solver {

namespace {

// Level 1 of each variant, table row by table row.
const LevelPlan kFourPlan = {
    {3, 2, 1, 4, 4, 1, 2, 3, 2, 3, 4, 1, 1, 4, 3, 2},
    {0, 2, 1, 0, 4, 0, 0, 3, 2, 3, 0, 1, 0, 4, 3, 0},
    9,
    4,
};

const LevelPlan kSixPlan = {
    {3, 5, 2, 6, 1, 4,  //
     4, 2, 1, 3, 5, 6,  //
     6, 1, 5, 4, 2, 3,  //
     1, 4, 3, 5, 6, 2,  //
     5, 3, 6, 2, 4, 1,  //
     2, 6, 4, 1, 3, 5},
    {0, 5, 2, 0, 1, 0,  //
     4, 0, 0, 3, 5, 6,  //
     6, 1, 5, 4, 2, 0,  //
     0, 4, 3, 5, 0, 2,  //
     5, 3, 6, 0, 0, 1,  //
     2, 6, 0, 1, 3, 5},
    25,
    8,
};

const LevelPlan kNinePlan = {
    {6, 8, 1, 5, 4, 2, 9, 3, 7,  //
     4, 3, 9, 7, 8, 1, 2, 5, 6,  //
     7, 2, 5, 6, 3, 9, 8, 4, 1,  //
     8, 4, 7, 3, 2, 5, 1, 6, 9,  //
     1, 9, 6, 8, 7, 4, 5, 2, 3,  //
     3, 5, 2, 1, 9, 6, 7, 8, 4,  //
     2, 7, 4, 9, 5, 3, 6, 1, 8,  //
     5, 6, 8, 4, 1, 7, 3, 9, 2,  //
     9, 1, 3, 2, 6, 8, 4, 7, 5},
    {6, 8, 1, 5, 0, 0, 0, 0, 0,  //
     4, 0, 9, 7, 0, 0, 0, 5, 6,  //
     0, 2, 0, 0, 3, 9, 0, 0, 1,  //
     0, 4, 7, 3, 2, 0, 0, 0, 0,  //
     1, 0, 6, 0, 7, 0, 0, 0, 3,  //
     0, 0, 0, 0, 9, 6, 7, 8, 0,  //
     2, 0, 0, 9, 5, 0, 0, 1, 0,  //
     5, 6, 0, 0, 0, 7, 3, 0, 2,  //
     0, 0, 0, 2, 0, 8, 4, 7, 0},
    38,
    22,
};

const LevelPlan kXPlan = {
    {8, 6, 5, 7, 4, 3, 2, 9, 1,  //
     3, 4, 2, 8, 1, 9, 6, 5, 7,  //
     1, 9, 7, 2, 6, 5, 8, 4, 3,  //
     6, 2, 9, 1, 8, 7, 5, 3, 4,  //
     5, 1, 8, 3, 9, 4, 7, 2, 6,  //
     4, 7, 3, 6, 5, 2, 1, 8, 9,  //
     7, 5, 4, 9, 2, 6, 3, 1, 8,  //
     9, 3, 1, 5, 7, 8, 4, 6, 2,  //
     2, 8, 6, 4, 3, 1, 9, 7, 5},
    {0, 0, 0, 7, 4, 0, 0, 0, 0,  //
     3, 0, 0, 8, 0, 9, 6, 0, 0,  //
     0, 0, 0, 2, 0, 0, 8, 4, 0,  //
     0, 0, 0, 1, 0, 0, 5, 0, 0,  //
     5, 1, 0, 0, 0, 0, 0, 0, 0,  //
     0, 0, 3, 6, 0, 2, 1, 0, 0,  //
     0, 0, 0, 9, 0, 0, 3, 0, 0,  //
     0, 0, 0, 0, 0, 8, 0, 6, 0,  //
     0, 0, 0, 0, 0, 1, 9, 7, 0},
    24,
    22,
};

}  // namespace

// Any code other than six, nine or X gets the four plan, so a new variant needs its own case here.
// The returned reference points to a constant that lives as long as the program.
const LevelPlan& levelPlan(const Variant& v) {
    switch (v.code) {
        case kSix: return kSixPlan;
        case kNine: return kNinePlan;
        case kX: return kXPlan;
        default: return kFourPlan;
    }
}

// Works on the fall from firstGivens, not on the givens, so an exact half takes one more clue
// away: from 9 to 4 over 11 levels, level 2 falls 0.5, rounded to 1, and gets 8. The last level
// falls by the whole difference and lands on lastGivens. Level must not exceed levels, as the
// result is not clamped.
int targetGivens(const LevelPlan& plan, int levels, int level) {
    if (levels <= 1 || level <= 1) return plan.firstGivens;
    const double fall = static_cast<double>(plan.firstGivens - plan.lastGivens) * (level - 1) / (levels - 1);
    return plan.firstGivens - static_cast<int>(std::floor(fall + 0.5));
}

int givensOf(const Grid& question) {
    int givens = 0;
    for (int value : question) givens += value != 0 ? 1 : 0;
    return givens;
}

}  // namespace solver
}  // namespace sudoku
