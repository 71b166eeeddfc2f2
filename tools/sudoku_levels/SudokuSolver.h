#pragma once
// A sudoku solver for the game's four variants: candidates as bit masks,
// units of rows, columns, boxes and (X) both diagonals, search by the cell
// with the fewest candidates with hidden singles taken first. It counts
// solutions, rates a puzzle by how a player would solve it, and fills random
// complete grids for the level author.
#include <cstdint>
#include <random>
#include <vector>

#include "games/sudoku/SuduRules.h"

namespace sudoku {
namespace solver {

using Grid = std::vector<int>;  // n·n values in index order, 0 empty

// The cells of every unit of a variant and the units of every cell.
class Units {
public:
    explicit Units(const Variant& v);

    const Variant& variant() const { return *_variant; }
    int n() const { return _variant->n; }
    int cells() const { return _variant->cells(); }
    int allDigits() const { return (1 << (_variant->n + 1)) - 2; }  // bits 1 … n
    const std::vector<std::vector<int>>& units() const { return _units; }
    const std::vector<int>& unitsOf(int cell) const { return _unitsOfCell[cell]; }

private:
    const Variant* _variant;
    std::vector<std::vector<int>> _units;
    std::vector<std::vector<int>> _unitsOfCell;
};

// The units of a variant, made once.
const Units& unitsOf(const Variant& v);

// Solutions of a grid under the variant's rule, counted up to `limit`. A grid
// whose givens already clash, or holds a value outside 0 … n, has none.
int countSolutions(const Variant& v, const Grid& grid, int limit = 2);
// The first solution found; empty when there is none.
Grid solve(const Variant& v, const Grid& grid);

// Every cell 1 … n and every unit holding each digit once.
bool isCompleteAndValid(const Variant& v, const Grid& grid);

// How hard a uniquely solvable puzzle is for a player: it is solved one
// placement at a time, always by the easiest step there is: a hidden single
// (a digit with one place left in a unit) costs 1, a naked single (a cell
// with one candidate left) costs 3, and where neither exists the cell with
// the fewest candidates is guessed right, at 20. −1 for a puzzle without a
// unique solution.
int rate(const Variant& v, const Grid& question);

// The level author's random source: a seeded 32-bit Mersenne Twister with
// draws by rejection, the same on every platform.
class Rng {
public:
    explicit Rng(uint32_t seed) : _mt(seed) {}
    // Uniform in [0, n).
    int below(int n);
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[below(i + 1)]);
    }

private:
    std::mt19937 _mt;
};

// A random complete grid of the variant.
Grid randomFullGrid(const Variant& v, Rng& rng);

}  // namespace solver
}  // namespace sudoku
