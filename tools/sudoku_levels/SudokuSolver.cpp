/*
 * Solves grids by depth-first search over one mutable Position, which keeps a bit mask of used
 * digits per unit so that a cell's candidates come from a few ORs. Position::start loads the
 * givens, nextBranch picks a cell, and Search places a digit, recurses and clears it again.
 * Counting, solving and random filling are the same search with a different limit or digit order.
 * The rating runs its own loop, because it must prefer the steps a player finds easiest, not those
 * that prune best.
 */
#include "tools/sudoku_levels/SudokuSolver.h"

#include <array>
#include <map>
#include <memory>

namespace sudoku {
namespace solver {

// Units are numbered rows first, then columns, boxes and diagonals; rate scans them in this order,
// so reordering can change ratings. Only a pointer to the variant is kept, so the variant must
// outlive this object.
Units::Units(const Variant& v) : _variant(&v), _unitsOfCell(v.cells()) {
    const int n = v.n;
    auto addUnit = [&](std::vector<int> cells) {
        // The size before the push is the index the new unit is about to get, so the cells must be
        // registered first.
        for (int cell : cells) _unitsOfCell[cell].push_back(static_cast<int>(_units.size()));
        _units.push_back(std::move(cells));
    };
    for (int r = 0; r < n; ++r) {
        std::vector<int> row;
        for (int c = 0; c < n; ++c) row.push_back(v.index(r, c));
        addUnit(row);
    }
    for (int c = 0; c < n; ++c) {
        std::vector<int> column;
        for (int r = 0; r < n; ++r) column.push_back(v.index(r, c));
        addUnit(column);
    }
    for (int r0 = 0; r0 < n; r0 += v.boxHeight)
        for (int c0 = 0; c0 < n; c0 += v.boxWidth) {
            std::vector<int> box;
            for (int r = r0; r < r0 + v.boxHeight; ++r)
                for (int c = c0; c < c0 + v.boxWidth; ++c) box.push_back(v.index(r, c));
            addUnit(box);
        }
    if (v.diagonals) {
        std::vector<int> down, up;
        for (int i = 0; i < n; ++i) {
            down.push_back(v.index(i, i));
            up.push_back(v.index(i, n - 1 - i));
        }
        addUnit(down);
        addUnit(up);
    }
}

// Cached by code alone: a later variant with the same code gets the units of the first. The
// objects sit behind unique_ptr, so returned references stay valid as the map grows.
const Units& unitsOf(const Variant& v) {
    static std::map<int, std::unique_ptr<Units>> made;
    auto& units = made[v.code];
    if (!units) units = std::make_unique<Units>(v);
    return *units;
}

namespace {

constexpr int kMaxCells = 81;
// 9 rows, 9 columns, 9 boxes and 2 diagonals.
constexpr int kMaxUnits = 29;

int popcount(int m) { return __builtin_popcount(static_cast<unsigned>(m)); }
int lowestBit(int m) { return __builtin_ctz(static_cast<unsigned>(m)); }

// A grid with the digits used in each unit.
struct Position {
    const Units* units = nullptr;
    std::array<int, kMaxCells> grid{};
    std::array<int, kMaxUnits> used{};

    // False when the givens clash or a value is outside 0 … n.
    bool start(const Units& u, const Grid& g) {
        // The used masks are not reset here, so start needs a freshly made Position.
        units = &u;
        if (static_cast<int>(g.size()) != u.cells()) return false;
        for (int cell = 0; cell < u.cells(); ++cell) {
            grid[cell] = 0;
            const int value = g[cell];
            if (value == 0) continue;
            // The range test comes first because the value is then used as a shift. Candidates
            // reflect the givens placed so far, so a clash shows up at the second of two equal
            // digits.
            if (value < 0 || value > u.n() || !(candidates(cell) & (1 << value))) return false;
            place(cell, value);
        }
        return true;
    }
    // Bit d stands for digit d and bit 0 is unused. With n = 4 all digits are 30; if the units
    // hold 2 and 3 (mask 12), 18 is left, meaning 1 and 4.
    int candidates(int cell) const {
        int taken = 0;
        for (int unit : units->unitsOf(cell)) taken |= used[unit];
        return units->allDigits() & ~taken;
    }
    void place(int cell, int value) {
        grid[cell] = value;
        for (int unit : units->unitsOf(cell)) used[unit] |= 1 << value;
    }
    // Undoes place exactly, but only because a digit is placed at most once per unit; otherwise
    // this would free a digit another cell still holds. The digit must be read before the cell is
    // zeroed.
    void clear(int cell) {
        const int bit = 1 << grid[cell];
        grid[cell] = 0;
        for (int unit : units->unitsOf(cell)) used[unit] &= ~bit;
    }
};

// The next cell to branch on and its choices; a forced hidden single is
// taken first. Cell −1: the grid is full; choices 0: a dead end.
struct Branch {
    int cell = -1;
    int choices = 0;
};

// Fills candidates for empty cells only, so the unit scan must skip filled ones, whose entries
// mean nothing. A cell without candidates ends the scan at once.
Branch nextBranch(const Position& p, std::array<int, kMaxCells>& candidates) {
    const Units& u = *p.units;
    Branch best;
    int bestCount = 99;
    for (int cell = 0; cell < u.cells(); ++cell) {
        if (p.grid[cell]) continue;
        const int m = p.candidates(cell);
        candidates[cell] = m;
        const int count = popcount(m);
        if (count == 0) return {cell, 0};
        if (count < bestCount) {
            bestCount = count;
            best = {cell, m};
        }
    }
    // A cell with a single candidate is already forced, so the unit scan could not narrow the
    // choice further.
    if (best.cell < 0 || bestCount == 1) return best;
    const auto& units = u.units();
    for (std::size_t unit = 0; unit < units.size(); ++unit) {
        int once = 0, twice = 0;
        for (int cell : units[unit]) {
            if (p.grid[cell]) continue;
            // Must run before once is updated, or every candidate would count as seen twice. Cells
            // offering {1,2} and {2,3} leave 2 in twice, and 1 and 3 as singles.
            twice |= once & candidates[cell];
            once |= candidates[cell];
        }
        const int need = u.allDigits() & ~p.used[unit];
        if ((once & need) != need) return {best.cell, 0};  // a digit has no place left
        const int single = once & ~twice & need;
        if (!single) continue;
        const int bit = 1 << lowestBit(single);
        for (int cell : units[unit])
            if (!p.grid[cell] && (candidates[cell] & bit)) return {cell, bit};
    }
    return best;
}

struct Search {
    int limit = 2;
    int found = 0;
    Grid first;
    Rng* rng = nullptr;  // random branch order when set

    // Leaves p as it found it, since every place is paired with a clear. Choices of 0 give no
    // digits, so a dead end simply returns.
    void run(Position& p) {
        std::array<int, kMaxCells> candidates{};
        const Branch b = nextBranch(p, candidates);
        if (b.cell < 0) {
            if (++found == 1) first.assign(p.grid.begin(), p.grid.begin() + p.units->cells());
            return;
        }
        int digits[9];
        int count = 0;
        // Each step drops the lowest set bit, so digits come out in rising order: mask 18 gives 1,
        // then 4.
        for (int m = b.choices; m; m &= m - 1) digits[count++] = lowestBit(m);
        if (rng)
            for (int i = count - 1; i > 0; --i) std::swap(digits[i], digits[rng->below(i + 1)]);
        // Once found reaches the limit, this test stops further branches at every depth while the
        // recursion unwinds.
        for (int i = 0; i < count && found < limit; ++i) {
            p.place(b.cell, digits[i]);
            run(p);
            p.clear(b.cell);
        }
    }
};

}  // namespace

int countSolutions(const Variant& v, const Grid& grid, int limit) {
    Position p;
    if (!p.start(unitsOf(v), grid)) return 0;
    Search s;
    s.limit = limit;
    s.run(p);
    return s.found;
}

Grid solve(const Variant& v, const Grid& grid) {
    Position p;
    if (!p.start(unitsOf(v), grid)) return {};
    Search s;
    s.limit = 1;
    s.run(p);
    return s.first;
}

bool isCompleteAndValid(const Variant& v, const Grid& grid) {
    const Units& u = unitsOf(v);
    if (static_cast<int>(grid.size()) != u.cells()) return false;
    for (int value : grid)
        if (value < 1 || value > u.n()) return false;
    for (const auto& unit : u.units()) {
        int seen = 0;
        for (int cell : unit) seen |= 1 << grid[cell];
        // A unit has n cells, so a full mask also proves that no digit repeats.
        if (seen != u.allDigits()) return false;
    }
    return true;
}

// Each pass places one cell and adds its cost: 7 hidden singles, 2 naked singles and 1 guess give
// 7 + 6 + 20 = 33. A full valid grid rates 0. The uniqueness check comes first because the guesses
// are read from the one answer.
int rate(const Variant& v, const Grid& question) {
    if (countSolutions(v, question, 2) != 1) return -1;
    const Grid answer = solve(v, question);
    const Units& u = unitsOf(v);
    Position p;
    p.start(u, question);
    int rating = 0;
    std::array<int, kMaxCells> candidates{};
    for (;;) {
        int guessCell = -1, guessCount = 99, nakedCell = -1;
        for (int cell = 0; cell < u.cells(); ++cell) {
            if (p.grid[cell]) continue;
            candidates[cell] = p.candidates(cell);
            const int count = popcount(candidates[cell]);
            if (count == 1 && nakedCell < 0) nakedCell = cell;
            if (count < guessCount) {
                guessCount = count;
                guessCell = cell;
            }
        }
        if (guessCell < 0) return rating;
        // Hidden single: the first unit, in unit order, with a digit that has
        // one place left.
        int hiddenCell = -1, hiddenDigit = 0;
        const auto& units = u.units();
        for (std::size_t unit = 0; unit < units.size() && hiddenCell < 0; ++unit) {
            int once = 0, twice = 0;
            for (int cell : units[unit]) {
                if (p.grid[cell]) continue;
                twice |= once & candidates[cell];
                once |= candidates[cell];
            }
            // Digits already used in the unit are masked out, leaving those with exactly one open
            // place.
            const int single = once & ~twice & u.allDigits() & ~p.used[unit];
            if (!single) continue;
            hiddenDigit = lowestBit(single);
            for (int cell : units[unit])
                if (!p.grid[cell] && (candidates[cell] & (1 << hiddenDigit))) hiddenCell = cell;
        }
        if (hiddenCell >= 0) {
            p.place(hiddenCell, hiddenDigit);
            rating += 1;
        } else if (nakedCell >= 0) {
            p.place(nakedCell, lowestBit(candidates[nakedCell]));
            rating += 3;
        } else {
            p.place(guessCell, answer[guessCell]);
            rating += 20;
        }
    }
}

int Rng::below(int n) {
    if (n <= 1) return 0;
    const uint32_t range = static_cast<uint32_t>(n);
    // The largest multiple of range within 32 bits; draws at or above it are repeated so that the
    // remainder is not biased. For n = 10 it is 4294967290, so the top six values are rejected.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % range;
    uint32_t draw;
    do draw = _mt();
    while (draw >= limit);
    return static_cast<int>(draw % range);
}

// Starts from an empty grid and stops at the first full one; the randomness comes only from the
// order in which digits are tried.
Grid randomFullGrid(const Variant& v, Rng& rng) {
    Position p;
    p.start(unitsOf(v), Grid(v.cells(), 0));
    Search s;
    s.limit = 1;
    s.rng = &rng;
    s.run(p);
    return s.first;
}

}  // namespace solver
}  // namespace sudoku
