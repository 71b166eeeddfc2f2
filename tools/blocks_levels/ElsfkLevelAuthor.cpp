#include "tools/blocks_levels/ElsfkLevelAuthor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

#include "games/blocks/ElsfkRules.h"

namespace blocks {
namespace {

const std::map<int, std::vector<std::string>>& givenLevels() {
    static const std::map<int, std::vector<std::string>> levels = {
        {1, {"0000000000", "1111001111", "0000000000", "0001111000"}},
        {6, {"0000000000", "1111001111", "0000000000", "0001111000", "0002002000"}},
        {19, {"2202020222", "2220202022"}},
        {52,
         {"0111111111", "1111111110", "0111111111", "0111111111", "1011111111", "1011111111", "1011111110",
          "1011111110", "1011111111", "0111111111", "0111111111", "0111111111", "0111111111"}},
        {75, {"2222202000", "0000002000", "0101022222", "0101000000", "1111100020", "0000000200"}},
        {80,
         {"0011001100", "1111001111", "0000000000", "0001111000", "1110000111", "1110000111", "1110000111",
          "1110000111", "1110000111", "1110000111", "1110000111", "0110000110", "0010000100"}},
    };
    return levels;
}

int below(std::mt19937& random, int n) { return n <= 1 ? 0 : static_cast<int>(random() % static_cast<uint32_t>(n)); }
int between(std::mt19937& random, int lo, int hi) { return lo + below(random, hi - lo + 1); }
bool chance(std::mt19937& random, int percent) { return below(random, 100) < percent; }

const std::string kEmptyRow(kColumns, '0');

// A row from its left half, mirrored.
std::string mirrored(const std::string& half) {
    std::string row = half;
    row.append(half.rbegin(), half.rend());
    return row;
}

// A symmetric row with `cells` of its ten filled (even, 2 … 8).
std::string symmetricRow(std::mt19937& random, int cells) {
    const int half = std::max(1, std::min(4, cells / 2));
    std::string left(kColumns / 2, '0');
    std::vector<int> spots = {0, 1, 2, 3, 4};
    std::shuffle(spots.begin(), spots.end(), random);
    for (int i = 0; i < half; ++i) left[spots[i]] = '1';
    return mirrored(left);
}

// Shapes the given levels use, as left halves.
const std::vector<std::string>& shapedHalves() {
    static const std::vector<std::string> halves = {"11110", "00011", "11100", "01100", "00100", "00110",
                                                    "11000", "10000", "11101", "10110", "01110", "10011"};
    return halves;
}

std::string shapedRow(std::mt19937& random) { return mirrored(shapedHalves()[below(random, static_cast<int>(shapedHalves().size()))]); }

// Dense rows with two mirrored holes each; the holes of neighbouring rows
// line up in shafts that move now and then.
std::vector<std::string> denseRows(std::mt19937& random, int count) {
    std::vector<std::string> rows;
    int hole = below(random, 5);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && chance(random, 35)) hole = below(random, 5);
        std::string left = "11111";
        left[hole] = '0';
        rows.push_back(mirrored(left));
    }
    return rows;
}

std::vector<std::string> separatedRows(std::mt19937& random, int count, int cellsLo, int cellsHi) {
    std::vector<std::string> rows;
    const bool emptyFirst = chance(random, 50);
    for (int i = 0; i < count; ++i) {
        const bool filled = ((i % 2) == 0) != emptyFirst;
        if (!filled) rows.push_back(kEmptyRow);
        else rows.push_back(chance(random, 50) ? shapedRow(random) : symmetricRow(random, 2 * between(random, cellsLo / 2, cellsHi / 2)));
    }
    return rows;
}

// Runs of one to three filled rows between single empty rows; a run often
// repeats one shape (a tower wall).
std::vector<std::string> runRows(std::mt19937& random, int count, int cellsLo, int cellsHi) {
    std::vector<std::string> rows;
    while (static_cast<int>(rows.size()) < count) {
        if (!rows.empty() && rows.back() != kEmptyRow && chance(random, 60)) {
            rows.push_back(kEmptyRow);
            continue;
        }
        const int run = between(random, 1, 3);
        const bool wall = chance(random, 50);
        std::string shape = chance(random, 50) ? shapedRow(random) : symmetricRow(random, 2 * between(random, cellsLo / 2, cellsHi / 2));
        for (int i = 0; i < run && static_cast<int>(rows.size()) < count; ++i) {
            rows.push_back(shape);
            if (!wall) shape = chance(random, 50) ? shapedRow(random) : symmetricRow(random, 2 * between(random, cellsLo / 2, cellsHi / 2));
        }
    }
    return rows;
}

bool isEmpty(const std::string& row) { return row.find_first_not_of('0') == std::string::npos; }
int filledCells(const std::string& row) { return static_cast<int>(kColumns - std::count(row.begin(), row.end(), '0')); }

// Puts `count` special cells in, in mirrored pairs (a lone one opposite a
// block), preferring filled rows; no row may become full.
bool placeSpecials(std::mt19937& random, std::vector<std::string>& rows, int count) {
    int left = count;
    for (int attempt = 0; attempt < 400 && left > 0; ++attempt) {
        const int r = below(random, static_cast<int>(rows.size()));
        std::string& row = rows[r];
        if (isEmpty(row) && chance(random, 80)) continue;
        const int c = below(random, kColumns / 2);
        const int m = kColumns - 1 - c;
        if (row[c] == '2' || row[m] == '2') continue;
        std::string next = row;
        if (left >= 2) {
            next[c] = '2';
            next[m] = '2';
        } else {
            next[c] = '2';
            if (next[m] == '0') next[m] = '1';
        }
        if (next.find('0') == std::string::npos) continue;
        // Prefer cells that were blocks: specials on blocks keep the shape.
        if ((row[c] == '0' || row[m] == '0') && chance(random, 50)) continue;
        left -= left >= 2 ? 2 : 1;
        row = next;
    }
    return left == 0;
}

}  // namespace

bool isGivenLevel(int level) { return givenLevels().count(level) != 0; }

const std::vector<std::string>& givenLevelRows(int level) {
    static const std::vector<std::string> none;
    auto it = givenLevels().find(level);
    return it == givenLevels().end() ? none : it->second;
}

std::vector<std::string> candidateRows(const LevelInfo& info, std::mt19937& random) {
    const int count = info.rowCount;
    const int pieceCells = 4 * (stepLimit(info) + 1);
    const bool tight = info.rowGoal && pieceCells - 10 * info.target < 20;
    std::vector<std::string> rows;
    if (tight) {
        rows = denseRows(random, count);
    } else {
        switch (below(random, 3)) {
            case 0: rows = separatedRows(random, count, 4, 8); break;
            case 1: rows = runRows(random, count, 2, 8); break;
            default: {
                // A tower: walls over a separated base, as the last level.
                const int base = std::min(count - 1, between(random, 1, 4));
                rows = separatedRows(random, base, 4, 8);
                const std::string wall = shapedRow(random);
                while (static_cast<int>(rows.size()) < count) rows.push_back(wall);
                if (count - base >= 3 && chance(random, 60)) rows.back() = shapedRow(random);
                break;
            }
        }
    }
    if (!info.rowGoal && !placeSpecials(random, rows, info.specialCells)) return {};
    if (isEmpty(rows.back())) {
        // The top row is never empty: drop an empty top row under a filled one.
        rows.back() = shapedRow(random);
    }
    (void)filledCells;
    return rows;
}

std::vector<AuthoredLevel> authorLevels(const AuthorOptions& options, FILE* progress) {
    std::vector<AuthoredLevel> levels(kLevelCount);
    const std::vector<unsigned> seeds = checkSeeds(options.seeds);
    const std::vector<std::vector<int>> kinds = seedKinds(seeds);
    std::atomic<int> nextLevel{1};
    auto work = [&] {
        for (int level = nextLevel++; level <= kLevelCount; level = nextLevel++) {
            AuthoredLevel& out = levels[level - 1];
            out.level = level;
            const LevelInfo& info = *levelInfo(level);
            const double pieces = stepLimit(info) + 1;
            auto measure = [&](const LevelOutcome& outcome, AuthoredLevel* into) {
                double sum = 0;
                int hardest = 0;
                for (const SeedOutcome& s : outcome.seeds) {
                    sum += s.plan.pieces;
                    hardest = std::max(hardest, s.plan.pieces);
                }
                into->stepShare = sum / outcome.seeds.size() / pieces;
                into->hardestPieces = hardest;
            };
            if (isGivenLevel(level)) {
                out.given = true;
                out.rows = givenLevelRows(level);
                measure(checkLevel(level, out.rows, seeds, kinds, options.plan), &out);
                continue;
            }
            // Harder levels use more of their steps.
            const double wanted = 0.3 + 0.45 * (level - 1) / (kLevelCount - 1);
            std::mt19937 random(options.seed * 1000003u + static_cast<uint32_t>(level));
            double bestDistance = 1e9;
            for (int c = 0; c < options.candidates; ++c) {
                std::vector<std::string> rows = candidateRows(info, random);
                ++out.tried;
                std::vector<std::string> problems;
                checkLevelShape(info, rows, &problems);
                if (!problems.empty()) continue;
                const LevelOutcome outcome = checkLevel(level, rows, seeds, kinds, options.plan);
                if (!outcome.ok()) continue;
                AuthoredLevel candidate;
                measure(outcome, &candidate);
                // Keep a margin: a level every plan wins only with its last
                // pieces would fail on many other sequences.
                if (candidate.hardestPieces > pieces - std::max(2.0, 0.1 * pieces)) continue;
                const double distance = std::fabs(candidate.stepShare - wanted);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    out.rows = rows;
                    out.stepShare = candidate.stepShare;
                    out.hardestPieces = candidate.hardestPieces;
                }
            }
            if (progress)
                std::fprintf(progress, "level %2d: %s, plans use %.0f %% of the steps (wanted %.0f %%)\n", level,
                             out.rows.empty() ? "NO CANDIDATE PASSED" : "authored", 100 * out.stepShare, 100 * wanted);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < options.threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return levels;
}

std::string levelDataSource(const std::vector<AuthoredLevel>& levels, const AuthorOptions& options) {
    std::string s;
    s += "// The task levels' pre-filled rows, bottom row first: '0' empty, '1' a\n";
    s += "// block, '2' a special cell; the first character is the leftmost column.\n";
    s += "//\n";
    s += "// Generated by tools/blocks_levels (blocks_levels generate --seed " + std::to_string(options.seed) +
         "); do not edit.\n";
    s += "// Levels 1, 6, 19, 52, 75 and 80 are the given ones, the others are authored\n";
    s += "// by the tool; every level is won by its planner for each of " + std::to_string(options.seeds) +
         " seeded piece\n";
    s += "// sequences. The note above a level gives the share of the pieces its steps\n";
    s += "// allow that the plans used on average, and the most a plan needed.\n";
    s += "#include \"games/blocks/ElsfkLevelData.h\"\n\n";
    s += "namespace blocks {\n\n";
    s += "const std::vector<std::string> kLevelRows[kLevelCount] = {\n";
    for (const AuthoredLevel& level : levels) {
        const LevelInfo& info = *levelInfo(level.level);
        char note[160];
        std::snprintf(note, sizeof note, "    // Level %d%s: %s goal, plans use %.0f %% of %d pieces, at most %d\n",
                      level.level, level.given ? " (given)" : "", info.rowGoal ? "rows" : "special-cell",
                      100 * level.stepShare, stepLimit(info) + 1, level.hardestPieces);
        s += note;
        // Seven rows to a line.
        s += "    {";
        for (size_t i = 0; i < level.rows.size(); ++i) {
            if (i) s += i % 7 == 0 ? ",\n     " : ", ";
            s += "\"" + level.rows[i] + "\"";
        }
        s += "},\n";
    }
    s += "};\n\n}  // namespace blocks\n";
    return s;
}

}  // namespace blocks
