#include "tools/star_levels/StarLevelGenerator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "games/stars/StarLevelData.h"
#include "tools/star_levels/StarSolver.h"

namespace stars {

LevelRandom::LevelRandom(uint32_t seed) : index_(624) {
    state_[0] = seed;
    for (int i = 1; i < 624; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
}

uint32_t LevelRandom::next() {
    if (index_ >= 624) {
        for (int i = 0; i < 624; ++i) {
            const uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % 624] & 0x7fffffffu);
            state_[i] = state_[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        index_ = 0;
    }
    uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

int LevelRandom::below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }
int LevelRandom::between(int lo, int hi) { return lo + below(hi - lo + 1); }
double LevelRandom::fraction() { return (next() >> 8) * (1.0 / 16777216.0); }

namespace {

// The two fixed opening boards, [column][row], 6 empty.
constexpr int kLevelOne[kColumns][kRows] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 3, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 2, 1, 3, 2, 2, 2, 2, 2, 2}, {1, 2, 1, 2, 1, 1, 1, 1, 1, 1}, {1, 2, 1, 2, 1, 3, 2, 2, 2, 2},
    {1, 2, 1, 2, 1, 2, 1, 1, 1, 1}, {1, 2, 1, 2, 1, 2, 1, 3, 3, 3}, {1, 2, 1, 2, 1, 2, 1, 3, 1, 1},
    {1, 2, 1, 2, 1, 2, 1, 3, 1, 3},
};
constexpr int kLevelTwo[kColumns][kRows] = {
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {2, 2, 2, 2, 2, 2, 2, 0, 6, 6}, {2, 2, 4, 4, 4, 4, 4, 0, 0, 0},
    {2, 2, 4, 4, 4, 0, 4, 0, 0, 0}, {3, 3, 3, 0, 4, 4, 4, 0, 0, 0}, {3, 3, 3, 4, 4, 4, 4, 0, 0, 0},
    {2, 2, 4, 4, 4, 0, 4, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 0, 6, 6},
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
};

bool isFullLevel(int level) {
    for (int full : {1, 18, 22, 25, 33, 45, 50, 56, 59})
        if (level == full) return true;
    return false;
}
constexpr int kSparseLevel = 41;       // the board with the most empty cells
constexpr int kSparseLevelStars = 32;  // 68 empty cells
constexpr int kMostEmptyElsewhere = 67;

// Board outlines: a star count per column, stars resting on the bottom.
enum class Shape { Full, Pyramid, Valley, Ragged, Split, Stairs, Towers, Frame, Count };

using Heights = std::array<int, kColumns>;

int clampHeight(int h) { return std::max(0, std::min(kRows, h)); }

Heights makeHeights(Shape shape, LevelRandom& random) {
    Heights h{};
    switch (shape) {
        case Shape::Full:
            h.fill(kRows);
            break;
        case Shape::Pyramid: {
            const int base = random.between(2, 5), step = random.between(1, 2);
            for (int c = 0; c < kColumns; ++c) h[c] = clampHeight(base + step * std::min(c, kColumns - 1 - c));
            break;
        }
        case Shape::Valley: {
            const int low = random.between(2, 5), step = random.between(1, 2);
            for (int c = 0; c < kColumns; ++c)
                h[c] = clampHeight(low + step * std::abs(2 * c - (kColumns - 1)) / 2);
            break;
        }
        case Shape::Ragged: {
            const int lo = random.between(3, 7);
            for (int c = 0; c < kColumns; ++c) h[c] = random.between(lo, kRows);
            break;
        }
        case Shape::Split: {
            const int gap = random.between(3, 6), width = random.between(1, 2);
            for (int c = 0; c < kColumns; ++c)
                h[c] = (c >= gap && c < gap + width) ? 0 : random.between(6, kRows);
            break;
        }
        case Shape::Stairs: {
            const int base = random.between(1, 4);
            const bool up = random.below(2) == 0;
            for (int c = 0; c < kColumns; ++c) h[c] = clampHeight(base + (up ? c : kColumns - 1 - c));
            break;
        }
        case Shape::Towers: {
            const int high = random.between(8, 10), low = random.between(3, 6);
            for (int c = 0; c < kColumns; ++c) h[c] = (c % 2 == 0) ? high : low;
            break;
        }
        case Shape::Frame: {
            // Empty edge columns that close on the first tap, a ragged top.
            const int left = random.between(1, 2), right = random.between(0, 1);
            for (int c = 0; c < kColumns; ++c)
                h[c] = (c < left || c >= kColumns - right) ? 0 : random.between(6, kRows);
            break;
        }
        case Shape::Count:
            break;
    }
    return h;
}

int starCount(const Heights& h) {
    int n = 0;
    for (int v : h) n += v;
    return n;
}

// Adds or takes stars at random column tops until the board holds `stars`.
void fitStarCount(Heights& h, int stars, LevelRandom& random) {
    while (starCount(h) != stars) {
        const int c = random.below(kColumns);
        if (starCount(h) < stars && h[c] < kRows) ++h[c];
        else if (starCount(h) > stars && h[c] > 0) --h[c];
    }
}

// Paints the outline with runs of one colour: from each unpainted cell in a
// random order, a vertical or horizontal run of up to `longestRun` unpainted
// cells of a random colour of `palette`.
StarBoard paintRuns(const Heights& h, const std::vector<int>& palette, int longestRun, LevelRandom& random) {
    std::vector<StarCell> cells;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < h[c]; ++r) cells.push_back({c, r});
    for (size_t i = cells.size(); i > 1; --i) std::swap(cells[i - 1], cells[random.below(static_cast<int>(i))]);

    StarBoard board;
    auto open = [&](int c, int r) { return StarBoard::inBoard(c, r) && r < h[c] && !board.hasStar(c, r); };
    for (const StarCell& start : cells) {
        if (!open(start.column, start.row)) continue;
        const int colour = palette[random.below(static_cast<int>(palette.size()))];
        const bool vertical = random.below(2) == 0;
        const int length = random.between(1, longestRun);
        int c = start.column, r = start.row;
        for (int k = 0; k < length && open(c, r); ++k) {
            board.setStar(c, r, colour);
            vertical ? ++r : ++c;
        }
    }
    return board;
}

int coloursOn(const StarBoard& board, bool* tooFew) {
    int counts[kColourCount] = {};
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (board.hasStar(c, r)) ++counts[board.colourAt(c, r)];
    int used = 0;
    *tooFew = false;
    for (int n : counts) {
        used += n > 0 ? 1 : 0;
        if (n == 1 || n == 2) *tooFew = true;
    }
    return used;
}

std::vector<StarCell> groupStarts(const StarBoard& board) {
    StarBoard scan = board;
    scan.initAllStarSelected();
    std::vector<StarCell> starts;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (scan.hasStar(c, r) && !scan.isSelected(c, r) &&
                scan.findAllSame(c, r) >= minGroupSize(StarMode::Level))
                starts.push_back({c, r});
    return starts;
}

// The target share of random games that clear a level: two in five at level
// 3, falling evenly on a log scale to about one in six hundred at level 75.
double targetClearRate(int level) {
    const double t = (level - 3) / 72.0;
    return std::exp(std::log(0.4) + t * (std::log(0.0016) - std::log(0.4)));
}

// Colour counts a level's candidates may use.
std::pair<int, int> colourRange(int level) {
    if (level < 12) return {3, 3};
    if (level < 30) return {3, 4};
    if (level < 62) return {4, 4};
    return {4, 5};
}

std::vector<int> pickPalette(int count, LevelRandom& random) {
    std::vector<int> all = {kBlue, kGreen, kPurple, kRed, kYellow};
    for (size_t i = all.size(); i > 1; --i) std::swap(all[i - 1], all[random.below(static_cast<int>(i))]);
    all.resize(static_cast<size_t>(count));
    std::sort(all.begin(), all.end());
    return all;
}

struct Candidate {
    StarBoard board;
    int colours = 0;
    double rate = 0;
    double distance = 0;
};

GeneratedLevel fixedLevel(int level, const int (&table)[kColumns][kRows], const GeneratorOptions& options) {
    GeneratedLevel out;
    out.level = level;
    out.board = StarBoard::fromTable(table, kStarLevelEmptyCell);
    bool tooFew = false;
    out.colours = coloursOn(out.board, &tooFew);
    LevelRandom random(options.seed ^ (0x9e3779b9u * static_cast<uint32_t>(level)));
    out.clearRate = playoutClearRate(out.board, options.playouts, random);
    SolveResult solved = solveLevelBoard(out.board);
    out.solverNodes = solved.nodes;
    out.solution = solved.taps;
    return out;
}

GeneratedLevel authorLevel(int level, const GeneratorOptions& options) {
    LevelRandom random(options.seed ^ (0x9e3779b9u * static_cast<uint32_t>(level)));
    const double target = targetClearRate(level);
    const auto [fewestColours, mostColours] = colourRange(level);
    // Neighbouring levels get different outlines.
    const int shapeKinds = static_cast<int>(Shape::Count) - 1;

    // Candidates that random play cleared at least once are known clearable;
    // keep drawing until there are enough of those.
    std::vector<Candidate> candidates;
    int provenByPlay = 0;
    for (int attempt = 0; provenByPlay < options.candidatesPerLevel && attempt < 20000; ++attempt) {
        Shape shape = Shape::Full;
        if (!isFullLevel(level)) shape = static_cast<Shape>(1 + (level * 3 + attempt % 2) % shapeKinds);
        Heights h = makeHeights(shape, random);
        if (level == kSparseLevel) fitStarCount(h, kSparseLevelStars, random);
        const int empty = kCells - starCount(h);
        if (!isFullLevel(level) && level != kSparseLevel && (empty < 1 || empty > kMostEmptyElsewhere)) continue;

        std::vector<int> palette;
        if (level == 45) palette = {kPurple, kYellow};
        else palette = pickPalette(random.between(fewestColours, mostColours), random);
        // Longer runs make larger groups and easier boards.
        const int longestRun = random.between(1, level < 12 ? 5 : level < 20 ? 4 : 3);
        Candidate candidate;
        candidate.board = paintRuns(h, palette, longestRun, random);
        bool tooFew = false;
        candidate.colours = coloursOn(candidate.board, &tooFew);
        if (tooFew || candidate.colours != static_cast<int>(palette.size())) continue;
        int clearedGames = 0;
        candidate.rate = playoutClearRate(candidate.board, options.playouts, random, &clearedGames);
        provenByPlay += clearedGames > 0 ? 1 : 0;
        candidate.distance = std::fabs(std::log(candidate.rate) - std::log(target));
        candidates.push_back(candidate);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

    // The closest candidate that the solver clears within the budget.
    SolveOptions solveOptions;
    solveOptions.maxNodes = options.solverBudget;
    for (const Candidate& candidate : candidates) {
        SolveResult solved = solveLevelBoard(candidate.board, solveOptions);
        if (solved.outcome != SolveResult::Cleared) continue;
        GeneratedLevel out;
        out.level = level;
        out.board = candidate.board;
        out.colours = candidate.colours;
        out.clearRate = candidate.rate;
        out.solverNodes = solved.nodes;
        out.solution = solved.taps;
        return out;
    }
    return GeneratedLevel{};  // level 0: nothing found
}

}  // namespace

double playoutClearRate(const StarBoard& board, int playouts, LevelRandom& random, int* clearedGames) {
    int cleared = 0;
    for (int i = 0; i < playouts; ++i) {
        StarBoard game = board;
        for (;;) {
            const std::vector<StarCell> starts = groupStarts(game);
            if (starts.empty()) break;
            const StarCell& pick = starts[static_cast<size_t>(random.below(static_cast<int>(starts.size())))];
            game.tap(pick.column, pick.row, StarMode::Level);
        }
        cleared += game.totalStarNum() == 0 ? 1 : 0;
    }
    if (clearedGames) *clearedGames = cleared;
    return (cleared + 0.5) / (playouts + 1.0);
}

std::vector<GeneratedLevel> generateLevels(const GeneratorOptions& options, FILE* progress) {
    std::vector<GeneratedLevel> levels(kStarLevelCount);
    std::atomic<int> nextLevel{1};
    auto work = [&] {
        for (int level = nextLevel++; level <= kStarLevelCount; level = nextLevel++) {
            GeneratedLevel made = level == 1   ? fixedLevel(1, kLevelOne, options)
                                  : level == 2 ? fixedLevel(2, kLevelTwo, options)
                                               : authorLevel(level, options);
            levels[static_cast<size_t>(level - 1)] = made;
            if (progress)
                std::fprintf(progress, "level %2d: %s, %3d stars, %d colours, clear rate %.4f (target %.4f), %lld nodes\n",
                             level, made.level ? "ok" : "NOT FOUND", made.board.totalStarNum(), made.colours,
                             made.clearRate, targetClearRate(level), static_cast<long long>(made.solverNodes));
        }
    };
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    return levels;
}

std::string levelTableSource(const std::vector<GeneratedLevel>& levels, const GeneratorOptions& options) {
    std::string out;
    char line[1024];
    std::snprintf(line, sizeof line,
                  "// The level mode's %d boards, [column][row] with row 0 at the bottom; 0 to 4\n"
                  "// are star colours, 6 an empty cell.\n"
                  "//\n"
                  "// Generated by tools/star_levels (star_levels generate --seed %u); do not edit.\n"
                  "// Levels 1 and 2 are fixed opening boards, the others are authored by the\n"
                  "// tool and each is proven clearable by its solver. The note above a board\n"
                  "// gives the share of random games that clear it (lower is harder).\n",
                  kStarLevelCount, options.seed);
    out += line;
    out += "#include \"games/stars/StarLevelData.h\"\n\nnamespace stars {\n\n";
    out += "const int kStarLevelBoards[kStarLevelCount][kColumns][kRows] = {\n";
    for (const GeneratedLevel& level : levels) {
        std::snprintf(line, sizeof line, "    // Level %d: %d stars, %d colours, random play clears %.2f %%\n",
                      level.level, level.board.totalStarNum(), level.colours, 100.0 * level.clearRate);
        out += line;
        for (int c = 0; c < kColumns; ++c) {
            out += c == 0 ? "    {{" : "     {";
            for (int r = 0; r < kRows; ++r) {
                const int v = level.board.colourAt(c, r);
                out += std::to_string(v == StarBoard::kEmpty ? kStarLevelEmptyCell : v);
                if (r + 1 < kRows) out += ", ";
            }
            out += c + 1 < kColumns ? "},\n" : "}},\n";
        }
    }
    out += "};\n\n}  // namespace stars\n";
    return out;
}

}  // namespace stars
