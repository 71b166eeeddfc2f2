/*
 * Searches depth first for taps that empty a board, playing each tap on a copy and stepping back
 * when a branch fails. solveLevelBoard first turns away boards with a colour out of range, since
 * the colour counts are indexed by colour, then gives the board to a fresh Search. That object
 * carries the node count, the path and the set of failed boards through the whole recursion, so it
 * serves one solve only.
 */
#include "tools/star_levels/StarSolver.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace stars {
namespace {

// A board packed three bits a cell: 0 empty, colour + 1 otherwise.
struct Key {
    // Twenty cells share a word and use 60 of its 64 bits, so no cell straddles two words; five
    // words hold 100 cells.
    std::array<uint64_t, 5> words{};
    bool operator==(const Key& o) const { return words == o.words; }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (uint64_t w : k.words) {
            h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return static_cast<size_t>(h ^ (h >> 33));
    }
};

Key keyOf(const StarBoard& board) {
    Key key;
    for (int i = 0; i < kCells; ++i) {
        const int colour = board.colourAt(i / kRows, i % kRows);
        const uint64_t v = colour == StarBoard::kEmpty ? 0 : static_cast<uint64_t>(colour + 1);
        // Cell 23 with colour 4, for example, puts the value 5 at bit 9 of word 1.
        key.words[i / 20] |= v << (3 * (i % 20));
    }
    return key;
}

struct Group {
    StarCell cell;
    int colour;
    int size;
};

class Search {
public:
    explicit Search(const SolveOptions& options) : options_(options) {}

    // True when the board can be cleared; the taps are then in `path_`.
    bool run(const StarBoard& board) {
        if (board.totalStarNum() == 0) return true;
        // An empty board returns before this count, while pruned and already failed boards are
        // included in it.
        if (++nodes_ > options_.maxNodes) {
            gaveUp_ = true;
            return false;
        }
        if (hopeless(board)) return false;
        const Key key = keyOf(board);
        if (failed_.count(key)) return false;

        for (const Group& g : orderedGroups(board)) {
            StarBoard next = board;
            next.tap(g.cell.column, g.cell.row, StarMode::Level);
            path_.push_back(g.cell);
            if (run(next)) return true;
            path_.pop_back();
            // Has to precede the insert below: a board cut short by the budget is not proven to
            // fail and must not be remembered as such.
            if (gaveUp_) return false;
        }
        failed_.insert(key);
        return false;
    }

    int64_t nodes() const { return nodes_; }
    bool gaveUp() const { return gaveUp_; }
    std::vector<StarCell>& path() { return path_; }

private:
    // A colour with one or two stars can never be taken.
    static bool hopeless(const StarBoard& board) {
        int counts[kColourCount] = {};
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                const int colour = board.colourAt(c, r);
                if (colour != StarBoard::kEmpty) ++counts[colour];
            }
        for (int n : counts)
            if (n == 1 || n == 2) return true;
        return false;
    }

    // Groups of three or more, one entry each; the colour with the fewest
    // stars first, and within a colour the larger groups first.
    static std::vector<Group> orderedGroups(const StarBoard& board) {
        StarBoard scan = board;
        scan.initAllStarSelected();
        std::vector<Group> groups;
        int counts[kColourCount] = {};
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                if (!scan.hasStar(c, r)) continue;
                // Counted before the selection test, so that stars of groups already listed still
                // add to their colour's total.
                ++counts[scan.colourAt(c, r)];
                if (scan.isSelected(c, r)) continue;
                const int n = scan.findAllSame(c, r);
                if (n >= minGroupSize(StarMode::Level)) groups.push_back({{c, r}, scan.colourAt(c, r), n});
            }
        std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
            // A group of 3 from a colour with 4 stars left is tried before a group of 8 from a
            // colour with 12.
            const int ca = counts[a.colour], cb = counts[b.colour];
            if (ca != cb) return ca < cb;
            return a.size > b.size;
        });
        return groups;
    }

    SolveOptions options_;
    int64_t nodes_ = 0;
    bool gaveUp_ = false;
    std::vector<StarCell> path_;
    std::unordered_set<Key, KeyHash> failed_;
};

}  // namespace

SolveResult solveLevelBoard(const StarBoard& board, const SolveOptions& options) {
    SolveResult result;
    // Returns the default result: GaveUp, no taps and zero nodes.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (board.colourAt(c, r) >= kColourCount) return result;
    Search search(options);
    const bool cleared = search.run(board);
    result.nodes = search.nodes();
    if (cleared) {
        result.outcome = SolveResult::Cleared;
        result.taps = std::move(search.path());
    } else {
        result.outcome = search.gaveUp() ? SolveResult::GaveUp : SolveResult::Unclearable;
    }
    return result;
}

// Works on its own copy of the board. The order of the taps matters, as each cell refers to the
// board left by the taps before it.
bool replayClears(StarBoard board, const std::vector<StarCell>& taps) {
    for (const StarCell& cell : taps)
        if (!board.tap(cell.column, cell.row, StarMode::Level).removed) return false;
    return board.totalStarNum() == 0;
}

}  // namespace stars
