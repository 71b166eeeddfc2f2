#pragma once
// Writes the sliding puzzle's level files: for each size, 100 start boards
// made by walks of the blank from the solved board (so every one can be
// solved), walks growing longer level by level, no board solved or given
// twice, then ordered from the easiest to the hardest by the checker's
// measure (HRLevelCheck.h). Seeded: the same seed gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "games/sliding/HRBoard.h"

namespace sliding {

struct GeneratorOptions {
    uint32_t seed = 2101;
};

// The walk of level k (0 … 99) of size n: the number of blank moves.
int walkLength(int n, int levelIndex);

// The 100 boards of a size, easiest first.
std::vector<HRBoard> generateBoards(int n, const GeneratorOptions& options);

// A file's bytes: each board as its line (numbers in line order, each with
// a comma, then CR LF).
std::string levelFileText(const std::vector<HRBoard>& boards);

}  // namespace sliding
