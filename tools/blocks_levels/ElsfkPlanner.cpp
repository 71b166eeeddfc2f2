/*
 * Finds a sequence of piece placements that wins a level and proves it on the game's own classes.
 * For each board, reachablePlacements searches the moves a player could make and returns every
 * resting place with the controls leading there. planLevel runs a beam search over those
 * placements, one layer per piece, ranking boards by goal progress, score and stackCost.
 * replayPlan then feeds the controls of the winning path to a Well and a TaskGame and demands the
 * same result. The move limits and control order in the search must therefore match what Well
 * accepts, or replays fail.
 */
#include "tools/blocks_levels/ElsfkPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "engine/base/Random.h"
#include "games/blocks/ElsfkColours.h"
#include "games/blocks/ElsfkRun.h"
#include "games/blocks/ElsfkWell.h"

namespace blocks {
namespace {

// Rows a piece may stand in during the search: nudges can raise it a little
// above the spawn row.
constexpr int kSearchRows = kSpawnRow + 3;
// Size of the flat place index: one slot for each rotation, row and column of the search grid.
constexpr int kPlaces = kRotations * kSearchRows * kColumns;
// A state's move slot: moves made since the last fall step while falling
// (0 … kFallMoves), then moves made in the landing wait (0 … kLandingMoves).
constexpr int kLandingSlot = kFallMoves + 1;
// With the slots numbered from 0, the last one is kLandingSlot + kLandingMoves, hence the + 1.
constexpr int kBudgets = kLandingSlot + kLandingMoves + 1;

// Column varies fastest, then row, then rotation; PlaceCache::placeOf undoes this and must change
// with it. Only places that pass inSearch have a valid index.
int placeIndex(const Place& p) { return (p.rotation * kSearchRows + p.row) * kColumns + p.column; }

bool inSearch(const Place& p) { return p.row >= 0 && p.row < kSearchRows && p.column >= 0 && p.column < kColumns; }

// One node of the move search. The single `budget` number holds both the phase and the moves used
// in it: kLandingSlot + 1 means landed with one move spent.
struct SearchState {
    Place place;
    int budget = 0;
    bool falling() const { return budget < kLandingSlot; }
    bool canMove() const { return falling() ? budget < kFallMoves : budget - kLandingSlot < kLandingMoves; }
};

// The bounds test comes first, so a place that passes can also be turned into an array index.
bool fits(int kind, const Place& p, const Rows& rows) {
    return inSearch(p) && !isCollision(kind, p.column, p.row, p.rotation, rows);
}

bool sideMove(int kind, const Place& from, bool toLeft, const Rows& rows, Place* to) {
    Place p = from;
    // Columns count from the right edge, so a move to the left raises the column.
    p.column += toLeft ? 1 : -1;
    if (!fits(kind, p, rows)) return false;
    *to = p;
    return true;
}

// Per-place answers of one search, computed once: whether the piece fits,
// and where a side move, a rotation and a fall take it (−1: nowhere).
struct PlaceCache {
    enum Move { kLeft, kRight, kRotate, kBelow, kMoves };
    const Rows* rows = nullptr;
    int kind = 0;
    std::array<std::array<int16_t, kMoves>, kPlaces> target;
    std::array<bool, kPlaces> known;

    // Keeps a pointer to the caller's rows, which must stay alive and unchanged while the cache is
    // in use. Clearing `known` is enough, since old targets are not read until they are
    // recomputed.
    void reset(int k, const Rows& r) {
        kind = k;
        rows = &r;
        known.fill(false);
    }
    static Place placeOf(int index) {
        Place p;
        p.column = index % kColumns;
        index /= kColumns;
        p.row = index % kSearchRows;
        p.rotation = index / kSearchRows;
        return p;
    }
    int indexIfFits(const Place& p) const { return fits(kind, p, *rows) ? placeIndex(p) : -1; }
    const std::array<int16_t, kMoves>& movesOf(int index) {
        if (!known[index]) {
            known[index] = true;
            const Place p = placeOf(index);
            Place to;
            auto& t = target[index];
            t[kLeft] = static_cast<int16_t>(sideMove(kind, p, true, *rows, &to) ? placeIndex(to) : -1);
            t[kRight] = static_cast<int16_t>(sideMove(kind, p, false, *rows, &to) ? placeIndex(to) : -1);
            // A rotation may shift the piece as well, so its target is checked against the search
            // grid before it becomes an index.
            t[kRotate] = static_cast<int16_t>(rotationTarget(kind, p, *rows, &to) && inSearch(to) ? placeIndex(to) : -1);
            Place below = p;
            below.row -= 1;
            t[kBelow] = static_cast<int16_t>(indexIfFits(below));
        }
        return target[index];
    }
};

struct SearchScratch {
    static constexpr int kStates = kPlaces * kBudgets;
    std::array<int, kStates> parent;
    std::array<Control, kStates> via;
    // The state from which each place first locked, or −1; the control path is traced back from
    // it.
    std::array<int, kPlaces> lockedFrom;
    // Fewest moves used with which each place was reached, falling and in a
    // landing wait: a state with more moves used at the same place is covered.
    std::array<std::array<int8_t, 2>, kPlaces> fewest;
    std::vector<int> queue;
    std::vector<int> lockOrder;
    PlaceCache places;
};

}  // namespace

// Breadth-first search over place and move budget, from the spawn place to every place where the
// piece can lock. Returns nothing if the spawn place is blocked.
std::vector<Placement> reachablePlacements(int kind, const Rows& rows) {
    // The arrays are large and the search runs for every board of every beam, so each thread keeps
    // one set. `parent` and `via` are not cleared: they are read only for states written during
    // the current search.
    thread_local SearchScratch scratch;
    SearchScratch& w = scratch;
    w.lockedFrom.fill(-1);
    // kBudgets is above any possible move count, so the first visit to a place always counts.
    w.fewest.fill({{kBudgets, kBudgets}});
    w.queue.clear();
    w.lockOrder.clear();
    w.places.reset(kind, rows);

    const Place spawn{0, kSpawnRow - 1, 0};
    if (!fits(kind, spawn, rows)) return {};
    const int startIndex = placeIndex(spawn) * kBudgets;
    w.parent[startIndex] = -1;
    w.fewest[placeIndex(spawn)][0] = 0;
    w.queue.push_back(startIndex);

    auto visit = [&](int from, int place, int budget, Control c) {
        const int index = place * kBudgets + budget;
        const bool falling = budget < kLandingSlot;
        int8_t& fewest = w.fewest[place][falling ? 0 : 1];
        const int used = falling ? budget : budget - kLandingSlot;
        // Equal counts are rejected too, so a state is entered at most once and its parent link is
        // never overwritten. That keeps the traced paths free of loops.
        if (used >= fewest) return;
        fewest = static_cast<int8_t>(used);
        w.parent[index] = from;
        w.via[index] = c;
        w.queue.push_back(index);
    };

    for (size_t head = 0; head < w.queue.size(); ++head) {
        const int index = w.queue[head];
        SearchState s;
        s.budget = index % kBudgets;
        const int place = index / kBudgets;
        const auto& moves = w.places.movesOf(place);
        // canMove stops a falling state at kFallMoves, so budget + 1 cannot spill over into the
        // landing slots.
        if (s.canMove()) {
            if (moves[PlaceCache::kLeft] >= 0) visit(index, moves[PlaceCache::kLeft], s.budget + 1, Control::Left);
            if (moves[PlaceCache::kRight] >= 0) visit(index, moves[PlaceCache::kRight], s.budget + 1, Control::Right);
            if (moves[PlaceCache::kRotate] >= 0) visit(index, moves[PlaceCache::kRotate], s.budget + 1, Control::Rotate);
        }
        const int below = moves[PlaceCache::kBelow];
        if (s.falling()) {
            // A fall step renews the move budget: the piece arrives one row lower in slot 0.
            if (below >= 0) visit(index, below, 0, Control::Fall);
            else visit(index, place, kLandingSlot, Control::Fall);  // landed: the wait begins
        } else if (below >= 0) {
            visit(index, below, 0, Control::Settle);  // moved off its support: falls on
        } else if (w.lockedFrom[place] < 0) {
            // Only the first state to lock at a place is kept; later ones would give the same
            // board with no shorter path.
            w.lockedFrom[place] = index;
            w.lockOrder.push_back(place);
        }
    }

    const std::vector<int>& lockOrder = w.lockOrder;
    const auto& lockedFrom = w.lockedFrom;
    const auto& parent = w.parent;
    const auto& via = w.via;
    std::vector<Placement> out;
    out.reserve(lockOrder.size());
    for (int p : lockOrder) {
        Placement placement;
        placement.place = PlaceCache::placeOf(p);
        Piece piece;
        piece.kind = kind;
        piece.column = placement.place.column;
        piece.row = placement.place.row;
        piece.rotation = placement.place.rotation;
        // Locking is tried on a copy, so the caller's board is untouched.
        Rows probe = rows;
        if (!lockShape(piece, probe, nullptr)) continue;  // would end the game
        // The path is gathered from the end: the locking Settle first, then the controls back to
        // the spawn state, whose parent is −1. Reversing it gives playing order.
        std::vector<Control> path{Control::Settle};
        for (int at = lockedFrom[p]; parent[at] >= 0; at = parent[at]) path.push_back(via[at]);
        placement.controls.assign(path.rbegin(), path.rend());
        out.push_back(std::move(placement));
    }
    return out;
}

// The kinds a game with this seed deals, in order. Colours come from a constant source so that
// they take nothing from the seeded generator.
std::vector<int> gameKinds(unsigned seed, int count) {
    engine::csrand(seed);
    ColourQueue colours([] { return 0u; });
    Well well(colours);
    std::vector<int> kinds;
    for (int i = 0; i < count; ++i) {
        // The kind is read from the preview before the spawn that uses it up.
        kinds.push_back(well.nextKinds()[0]);
        well.addNewTetromino();
    }
    return kinds;
}

namespace {

// A board after one more piece, with running totals. `parent` is an index into the layer before,
// and −1 marks the starting board.
struct Node {
    Rows rows{};
    Rows specials{};
    int score = 0;
    int rowsTotal = 0;
    int specialsCleared = 0;
    int parent = -1;
    Placement placement;
    double value = 0;
};

// Set bits of a row-wide value (12 bits with the walls), from a table: the
// library's generic popcount is slow without the processor's instruction.
struct BitCounts {
    std::array<uint8_t, 1 << 12> count;
    BitCounts() {
        for (int i = 0; i < static_cast<int>(count.size()); ++i) count[i] = static_cast<uint8_t>(__builtin_popcount(i));
    }
};
int popcount(int bits) {
    static const BitCounts table;
    return table.count[bits & 0xFFF];
}

// The shape of the stack: lower is better. Holes (empty cells under a filled
// one in their column) and the rows that hold them, cells over holes, row
// and column transitions (walls and floor count as filled), wells, height,
// and for a special-cell goal the empty cells of rows holding special cells.
double stackCost(const Rows& rows, const Rows& specials, bool specialGoal) {
    // First pass, from the top row down: `seen` gathers the columns that already have a filled
    // cell above the current row.
    std::array<int, kColumns> height{};
    int seen = 0;
    int holes = 0;
    int holeRows = 0;
    int specialHoles = 0;
    int rowTransitions = 0;
    int top = 0;
    for (int r = kRows - 1; r >= 0; --r) {
        const int row = rows[r];
        // With row 0101 and seen 0111, the result is 0010: one empty cell under a filled one.
        const int hole = ~row & seen & kFullRow;
        holes += popcount(hole);
        holeRows += hole ? 1 : 0;
        // `fresh` holds columns filled for the first time, so r + 1 is their height; fresh &
        // (fresh - 1) drops the lowest set bit to step through them.
        for (int fresh = row & ~seen; fresh; fresh &= fresh - 1) height[__builtin_ctz(static_cast<unsigned>(fresh))] = r + 1;
        seen |= row;
        if (row) {
            if (!top) top = r + 1;
            // The row moves up one bit to make room for a wall bit at each end. XOR with itself
            // shifted marks neighbours that differ, and the mask drops the bit beyond the left
            // wall. A full row gives 0; a single block away from the walls gives 4.
            const int walled = (row << 1) | 1 | (1 << (kColumns + 1));
            rowTransitions += popcount((walled ^ (walled >> 1)) & ((1 << (kColumns + 1)) - 1));
        }
        if (specialGoal && specials[r]) specialHoles += kColumns - popcount(row);
    }
    int columnTransitions = 0;
    int coveringCells = 0;  // filled cells with an empty cell somewhere below them
    int holesBelow = 0;
    // Second pass, from the floor up. The floor counts as a full row, so each empty cell in row 0
    // is a transition.
    int previous = kFullRow;
    for (int r = 0; r < kRows; ++r) {
        const int row = rows[r];
        columnTransitions += popcount(row ^ previous);
        coveringCells += popcount(row & holesBelow);
        holesBelow |= ~row & kFullRow;
        previous = row;
    }
    int wells = 0;
    int aggregate = 0;
    for (int c = 0; c < kColumns; ++c) {
        // Beyond the edges the neighbour counts as kRows high, so a low edge column is a well
        // against the wall.
        const int left = c == kColumns - 1 ? kRows : height[c + 1];
        const int right = c == 0 ? kRows : height[c - 1];
        const int depth = std::min(left, right) - height[c];
        // The cost grows with depth: a well 1 deep adds 1, one 3 deep adds 6.
        if (depth > 0) wells += depth * (depth + 1) / 2;
        aggregate += height[c];
    }
    // Stacks up to 14 rows carry no height penalty; one of 16 rows adds 80.
    return 8.0 * holes + 4.0 * holeRows + 1.0 * coveringCells + 3.2 * rowTransitions + 9.3 * columnTransitions +
           3.4 * wells + 0.5 * aggregate + (top > 14 ? 40.0 * (top - 14) : 0.0) + 6.0 * specialHoles;
}

// Hash of the filled cells, row by row from the bottom, so the same row at another height changes
// the key.
uint64_t boardKey(const Rows& rows) {
    uint64_t h = 1469598103934665603ull;
    for (int r : rows) {
        h ^= static_cast<uint64_t>(r);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// Beam search with one layer per piece. It returns at the first placement that meets the target
// with enough score, so the plan is the shortest the beam found and not the best scoring. On
// failure `success` stays false, while `progress` and `pieces` tell how far it got.
PlanResult planLevel(const LevelInfo& info, const std::vector<std::string>& levelRows, const std::vector<int>& kinds,
                     const PlanOptions& options) {
    PlanResult result;
    // The step limit allows one piece more than its number: a limit of 30 gives 31 pieces, unless
    // fewer kinds were drawn.
    const int pieces = std::min<int>(stepLimit(info) + 1, static_cast<int>(kinds.size()));
    const bool specialGoal = !info.rowGoal;

    Node root;
    {
        // A temporary Well turns the level's text rows into bit rows, so the search starts from
        // the same board as the game.
        ColourQueue colours([] { return 0u; });
        Well well(colours, [] { return 0; });
        well.start(levelRows);
        root.rows = well.rows();
        root.specials = well.specials();
    }

    // All layers are kept, not just the last, because the winning path is read back through their
    // parent indices.
    std::vector<std::vector<Node>> layers;
    layers.push_back({root});
    for (int i = 0; i < pieces; ++i) {
        std::vector<Node> next;
        const std::vector<Node>& beam = layers.back();
        for (int b = 0; b < static_cast<int>(beam.size()); ++b) {
            const Node& node = beam[b];
            for (Placement& placement : reachablePlacements(kinds[i], node.rows)) {
                Node child;
                child.rows = node.rows;
                child.specials = node.specials;
                Piece piece;
                piece.kind = kinds[i];
                piece.column = placement.place.column;
                piece.row = placement.place.row;
                piece.rotation = placement.place.rotation;
                // The result can be ignored: reachablePlacements has already locked this piece on
                // the same rows and dropped those that fail.
                lockShape(piece, child.rows, nullptr);
                const ClearedRun run = clearLowestRun(child.rows, child.specials, nullptr);
                child.score = node.score + lineScore(run.count);
                child.rowsTotal = node.rowsTotal + run.count;
                child.specialsCleared = node.specialsCleared + run.specials;
                child.parent = b;
                child.placement = std::move(placement);
                const int progress = info.rowGoal ? child.rowsTotal : child.specialsCleared;
                result.progress = std::max(result.progress, progress);
                if (progress >= info.target) {
                    // `i` counts from 0: winning with the tenth piece (i = 9) under a limit of 30
                    // leaves 21 steps for the bonus.
                    const int stepsLeft = stepLimit(info) - i;
                    const int finalScore = child.score + kBonusPerStep * std::max(0, stepsLeft);
                    // Such a child is also left out of the next layer, since the game ends once
                    // the goal is met.
                    if (finalScore < info.star1) continue;  // a met goal below star 1 fails
                    result.success = true;
                    result.goalMet = true;
                    result.pieces = i + 1;
                    result.score = child.score;
                    result.finalScore = finalScore;
                    std::vector<Placement> path{child.placement};
                    // `at` starts at the winning child's parent in the newest layer and climbs to
                    // layer 1; layer 0 is the starting board and has no placement.
                    for (int layer = static_cast<int>(layers.size()) - 1, at = b; layer > 0; --layer) {
                        const Node& up = layers[layer][at];
                        path.push_back(up.placement);
                        at = up.parent;
                    }
                    result.placements.assign(path.rbegin(), path.rend());
                    return result;
                }
                // Progress outweighs the rest: with a target of 20, each row is worth 200 points,
                // against half a point per score point and the stack's cost.
                child.value = 400.0 * progress / std::max(1, info.target) * 10.0 + 0.5 * child.score -
                              stackCost(child.rows, child.specials, specialGoal);
                next.push_back(std::move(child));
            }
        }
        // No board of the beam has a place left for this piece.
        if (next.empty()) break;
        std::sort(next.begin(), next.end(), [](const Node& a, const Node& b) { return a.value > b.value; });
        std::vector<Node> kept;
        std::unordered_set<uint64_t> seen;
        for (Node& n : next) {
            if (static_cast<int>(kept.size()) >= options.beamWidth) break;
            // The list is sorted best first, so of several nodes with the same key the one with
            // the highest value stays.
            if (!seen.insert(boardKey(n.rows) ^ static_cast<uint64_t>(n.specialsCleared) * 31).second) continue;
            kept.push_back(std::move(n));
        }
        layers.push_back(std::move(kept));
        result.pieces = i + 1;
    }
    return result;
}

// Plays the plan's controls on a real Well and TaskGame and returns false at the first
// disagreement, with the reason in `why` unless that is null.
bool replayPlan(const LevelInfo& info, const std::vector<std::string>& levelRows, const std::vector<int>& kinds,
                const PlanResult& plan, std::string* why) {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    size_t drawn = 0;
    ColourQueue colours([] { return 0u; });
    // Deals the kinds the plan was made for, in order, and 0 once the list is used up.
    Well well(colours, [&] { return drawn < kinds.size() ? kinds[drawn++] : 0; });
    well.setTaskMode(true);
    well.setInterval(1.0f);
    well.start(levelRows);
    TaskGame task(info);
    int specials = 0;
    for (size_t i = 0; i < plan.placements.size(); ++i) {
        const SpawnResult spawn = well.addNewTetromino();
        if (!spawn.spawned) return fail("piece " + std::to_string(i + 1) + " did not spawn");
        if (task.onSpawn() != TaskGame::StepOutcome::Continue) return fail("steps ran out");
        bool locked = false;
        for (Control c : plan.placements[i].controls) {
            bool ok = true;
            switch (c) {
                case Control::Left: ok = well.left(); break;
                case Control::Right: ok = well.right(); break;
                case Control::Rotate: ok = well.roration(); break;
                case Control::Fall: well.tetrominoMove(); break;
                case Control::Settle: {
                    // Settle either locks the piece or lets it fall on after it was moved off its
                    // support, so only a Locked result ends the piece.
                    const SettleResult settle = well.setNextTetromino();
                    if (settle.what == SettleResult::Locked) {
                        if (!settle.lock.ok) return fail("a lock left the well");
                        specials += settle.lock.cleared.specials;
                        // The line count is this lock's alone, while the specials are the total so
                        // far.
                        task.onLines(settle.lock.cleared.count, specials);
                        locked = true;
                    }
                    break;
                }
            }
            // A refused move means that the search and the Well differ on what is possible.
            if (!ok) return fail("a control of piece " + std::to_string(i + 1) + " did not move it");
        }
        if (!locked) return fail("piece " + std::to_string(i + 1) + " did not lock");
        // Catches both a goal met too early and one still open at the end: in a plan of 12 pieces
        // it must be unmet after 1 to 11 and met after 12.
        if (task.goalMet() != (i + 1 == plan.placements.size())) return fail("the goal was met at another piece");
    }
    // Reached with the goal unmet only when the plan has no placements.
    if (!task.goalMet()) return fail("the goal was not met");
    // The bonus for unused steps is paid out tick by tick; the score can be compared with the
    // plan's final score only after the last tick.
    task.startBonus();
    while (task.bonusTick()) {
    }
    if (task.score() != plan.finalScore) return fail("final score " + std::to_string(task.score()));
    if (!task.isVictory()) return fail("below star 1");
    return true;
}

}  // namespace blocks
