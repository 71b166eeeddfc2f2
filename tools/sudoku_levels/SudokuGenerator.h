#pragma once
// The level author: for a variant, a table of uniquely solvable puzzles whose
// givens fall from level 1 (the fixed one) to the last level as the plan
// says, with the solver's rating rising among equal givens.
//
// Puzzles with few givens are rare when clues are simply taken away from a
// full grid, so the author searches for them: it takes clues away one by one
// while the solution stays unique (a minimal puzzle), then walks from there,
// swapping a clue for another cell of the answer and minimising again, and
// keeps every minimal puzzle it meets in a pool by its number of givens.
// Levels with more givens are minimal puzzles with clues of the answer added.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sudoku_levels/SudokuSolver.h"

namespace sudoku {
namespace solver {

struct Puzzle {
    Grid answer;
    Grid question;
    int givens = 0;
    int rating = 0;
};

struct GeneratorOptions {
    uint32_t seed = 1;
    // Full grids to start from before giving up on the rarest counts.
    int maxGrids = 200000;
    // Swap-and-minimise steps walked from each grid's first minimal puzzle.
    int walkSteps = 40;
};

// The variant's table, level 1 first; empty when the search gave up (a line
// on `progress` says which count was short).
std::vector<Puzzle> generateLevels(const Variant& v, const GeneratorOptions& options, FILE* progress);

// A minimal puzzle from a question with a unique solution: its clues are
// taken away in random order as long as the solution stays unique.
Grid minimise(const Variant& v, Grid question, Rng& rng);

// The C++ source of a variant's two tables.
std::string tableSource(const Variant& v, const std::vector<Puzzle>& levels, const GeneratorOptions& options);

}  // namespace solver
}  // namespace sudoku
