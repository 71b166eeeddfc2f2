#pragma once
// The built-in puzzles: for each variant an answer table and a question table
// of levels, each level n × n ints in row-major order (value of (r, c) at
// r·n + c), level 1 first. A question holds 0 where the cell is empty and the
// answer's digit where it is given. The tables live in their own source files
// (Sudu<Variant>LevelData.cpp), written by tools/sudoku_levels; the lookups
// are in SuduLevelLookup.cpp.
#include <cstdint>

#include "games/sudoku/SuduRules.h"

namespace sudoku {

constexpr int kFourTableLevels = 162;
constexpr int kSixTableLevels = 100;
constexpr int kNineTableLevels = 100;
constexpr int kXTableLevels = 100;

extern const int32_t kFourAnswers[kFourTableLevels][16];
extern const int32_t kFourQuestions[kFourTableLevels][16];
extern const int32_t kSixAnswers[kSixTableLevels][36];
extern const int32_t kSixQuestions[kSixTableLevels][36];
extern const int32_t kNineAnswers[kNineTableLevels][81];
extern const int32_t kNineQuestions[kNineTableLevels][81];
extern const int32_t kXAnswers[kXTableLevels][81];
extern const int32_t kXQuestions[kXTableLevels][81];

// One variant's two tables.
struct PuzzleTable {
    int levels = 0;
    const int32_t* answers = nullptr;    // levels × cells
    const int32_t* questions = nullptr;  // levels × cells
};

// The tables of a variant.
PuzzleTable puzzleTable(const Variant& v);
// The grids of a level 1 … levels; nullptr for any other level.
const int32_t* answerGrid(const Variant& v, int level);
const int32_t* questionGrid(const Variant& v, int level);

}  // namespace sudoku
