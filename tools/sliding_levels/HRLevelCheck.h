#pragma once
// The independent check of the sliding puzzle's level files. It reads the
// bytes itself (not through the game's reader) and proves, for every line:
// the exact bytes and length (decimal numbers each followed by a comma, then
// CR LF; the file exactly 100 such lines); a permutation of 0 … N·N − 1;
// solvable; not already solved; not repeated in its file. Over the file it
// proves that the difficulty never falls from one block of ten levels to
// the next: every level of a block is at least as hard as every level of
// the block before.
//
// Solvability is judged in screen reading order (rows from the top, each
// left to right, the blank left out): for odd N the inversions are even;
// for even N the inversions plus the blank's row counted from the bottom
// (from 0) are even. The file lists columns from the bottom, so the line's
// own order is not the reading order.
//
// Difficulty: on 3 x 3 the fewest moves that solve the board (breadth-first
// from the goal over all 181 440 reachable boards); on larger boards the
// Manhattan distance plus the linear conflicts (twice the tiles that must
// leave their goal row or column to let another pass).
#include <cstdint>
#include <string>
#include <vector>

#include "games/sliding/HRBoard.h"

namespace sliding {

struct FileCheck {
    int n = 0;
    int lines = 0;                    // lines read
    std::vector<std::string> faults;  // empty when the file is sound
    std::vector<int> difficulty;      // per sound line, in file order
    bool ok() const { return faults.empty(); }
};

// Checks the whole text of the level file of size n.
FileCheck checkLevelFile(int n, const std::string& bytes);

// The board of a line's numbers in screen reading order: cells[r * n + c]
// with r counted from the top row.
std::vector<int> screenOrder(int n, const std::vector<int>& lineNumbers);
// The inversions of a reading order, the blank left out.
int64_t inversions(const std::vector<int>& screen);
// Whether a board in reading order can reach the goal.
bool solvableByParity(int n, const std::vector<int>& screen);

// Manhattan distance plus linear conflicts of a board in reading order.
int manhattanLinearConflict(int n, const std::vector<int>& screen);

// The 3 x 3 distance table: fewest moves from each board to the goal.
class ThreeByThree {
public:
    static const ThreeByThree& instance();  // built on first use
    // -1 for a board that cannot reach the goal (or is no permutation).
    int distance(const std::vector<int>& screen) const;
    // The tiles to slide, in order, that solve the board in the fewest
    // moves: each tile stands next to the blank and slides into it. Empty
    // for a solved or unsolvable board.
    struct Slide {
        HRCell tile;  // column from the left, row from the bottom
        Direction direction;
    };
    std::vector<Slide> solve(const std::vector<int>& screen) const;

private:
    ThreeByThree();
    std::vector<int8_t> _distance;  // by the board's permutation rank
};

}  // namespace sliding
