#pragma once
// What each variant's table must be: its fixed first level and how the number
// of givens falls from the first level to the last.
#include "games/sudoku/SuduRules.h"
#include "tools/sudoku_levels/SudokuSolver.h"

namespace sudoku {
namespace solver {

struct LevelPlan {
    Grid levelOneAnswer;
    Grid levelOneQuestion;
    int firstGivens = 0;  // givens of level 1
    int lastGivens = 0;   // givens of the last table entry
};

const LevelPlan& levelPlan(const Variant& v);

// Givens wanted for a level 1 … levels: falling evenly from firstGivens to
// lastGivens, rounded to the nearest, never rising.
int targetGivens(const LevelPlan& plan, int levels, int level);

int givensOf(const Grid& question);

}  // namespace solver
}  // namespace sudoku
