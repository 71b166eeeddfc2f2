#pragma once
// The proof of a variant's puzzle table. For every entry: the answer is
// complete and valid under the variant's rule; each given agrees with it;
// the question has exactly one solution under the variant's own rule (the
// X variant's diagonals included); no question repeats. Over the table:
// level 1 is the fixed opening puzzle; the givens start at the plan's first
// count, end at its last and never rise; among equal givens the solver's
// rating never falls.
#include <cstdint>
#include <string>
#include <vector>

#include "games/sudoku/SuduRules.h"
#include "tools/sudoku_levels/SudokuSolver.h"

namespace sudoku {
namespace solver {

struct LevelFacts {
    int givens = 0;
    int rating = 0;
};

struct CheckReport {
    std::vector<std::string> problems;  // one line each, "level 7: …"
    std::vector<LevelFacts> levels;     // level 1 first
    bool ok() const { return problems.empty(); }
};

// Checks `levels` answer and question grids of the variant, in index order,
// level after level.
CheckReport checkTable(const Variant& v, int levels, const int32_t* answers, const int32_t* questions);
// Checks the built-in table of the variant.
CheckReport checkBuiltIn(const Variant& v);

}  // namespace solver
}  // namespace sudoku
