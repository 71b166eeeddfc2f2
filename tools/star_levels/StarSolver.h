#pragma once
// Proves that a level board can be cleared under the level rule (taps remove
// groups of three or more; the board is won only when it is empty). A
// depth-first search over the board's groups that remembers every state
// already shown to fail and prunes a board with a colour of one or two stars.
#include <cstdint>
#include <vector>

#include "games/stars/StarBoard.h"

namespace stars {

struct SolveResult {
    enum Outcome { Cleared, Unclearable, GaveUp };
    Outcome outcome = GaveUp;
    std::vector<StarCell> taps;  // a clearing sequence, each tap at its moment
    int64_t nodes = 0;           // boards searched
};

struct SolveOptions {
    int64_t maxNodes = 20'000'000;  // GaveUp past this many boards
};

// Boards of the level table hold colours 0 … 4; a board with any other
// colour is not searched (GaveUp, no boards searched).
SolveResult solveLevelBoard(const StarBoard& board, const SolveOptions& options = {});

// Plays the taps under the level rule; true when each removes a group and
// the board ends empty.
bool replayClears(StarBoard board, const std::vector<StarCell>& taps);

}  // namespace stars
