#pragma once
// Authors the level mode's boards: a seeded generator of board shapes and
// coloured runs, a difficulty measure (how often random play clears the
// board), and the choice per level of the solver-proven board closest to a
// target difficulty that falls from level to level.
#include <cstdint>
#include <string>
#include <vector>

#include "games/stars/StarBoard.h"

namespace stars {

// The generator's own random numbers: a 32-bit Mersenne Twister reduced by
// plain arithmetic, so that one seed gives the same boards everywhere.
class LevelRandom {
public:
    explicit LevelRandom(uint32_t seed);
    uint32_t next();
    int below(int n);                // 0 … n−1
    int between(int lo, int hi);     // lo … hi
    double fraction();               // [0, 1)

private:
    uint32_t state_[624];
    int index_;
};

// Share of `playouts` random games (each tap a uniformly chosen group of
// three or more) that clear the board, smoothed so that it is never 0. The
// number of games that cleared it goes to `clearedGames` when given.
double playoutClearRate(const StarBoard& board, int playouts, LevelRandom& random, int* clearedGames = nullptr);

struct GeneratedLevel {
    int level = 0;
    StarBoard board;
    int colours = 0;                 // colours on the board
    double clearRate = 0;            // playoutClearRate
    int64_t solverNodes = 0;         // boards the solver searched to clear it
    std::vector<StarCell> solution;  // the solver's clearing taps
};

struct GeneratorOptions {
    uint32_t seed = 1;
    int candidatesPerLevel = 60;
    int playouts = 1500;
    int64_t solverBudget = 150'000;  // candidates that need more are dropped
};

// The 75 levels: 1 and 2 are the fixed opening boards, the others authored.
// Progress lines go to `progress` when it is given.
std::vector<GeneratedLevel> generateLevels(const GeneratorOptions& options, FILE* progress);

// The levels as the C++ source of the built-in table.
std::string levelTableSource(const std::vector<GeneratedLevel>& levels, const GeneratorOptions& options);

}  // namespace stars
