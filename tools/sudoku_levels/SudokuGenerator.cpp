#include "tools/sudoku_levels/SudokuGenerator.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/sudoku_levels/SudokuLevelPlan.h"

namespace sudoku {
namespace solver {

Grid minimise(const Variant& v, Grid question, Rng& rng) {
    std::vector<int> clues;
    for (int cell = 0; cell < v.cells(); ++cell)
        if (question[cell]) clues.push_back(cell);
    rng.shuffle(clues);
    for (int cell : clues) {
        const int value = question[cell];
        question[cell] = 0;
        if (countSolutions(v, question, 2) != 1) question[cell] = value;
    }
    return question;
}

namespace {

std::vector<int> cellsWhere(const Grid& question, bool given) {
    std::vector<int> cells;
    for (int cell = 0; cell < static_cast<int>(question.size()); ++cell)
        if ((question[cell] != 0) == given) cells.push_back(cell);
    return cells;
}

// Minimal puzzles by their number of givens, every question once.
class Pool {
public:
    explicit Pool(const Grid& levelOne) { _seen.insert(levelOne); }

    // Keeps one puzzle per answer and number of givens, so that the levels
    // of one count have different answers.
    bool add(const Grid& answer, const Grid& question) {
        const int givens = givensOf(question);
        if (_seen.count(question) || !_answers.insert({givens, answer}).second) return false;
        _seen.insert(question);
        _byGivens[givens].push_back({answer, question, givens, 0});
        return true;
    }
    bool seen(const Grid& question) const { return _seen.count(question) != 0; }
    void markSeen(const Grid& question) { _seen.insert(question); }
    std::map<int, std::vector<Puzzle>>& byGivens() { return _byGivens; }

    // Whether every count can be served: for each count t, the puzzles with t
    // givens or fewer are at least the levels wanted with t or fewer.
    bool covers(const std::map<int, int>& need) const {
        long supply = 0, demand = 0;
        auto next = _byGivens.begin();
        for (const auto& [givens, wanted] : need) {
            for (; next != _byGivens.end() && next->first <= givens; ++next) supply += next->second.size();
            demand += wanted;
            if (supply < demand) return false;
        }
        return true;
    }

private:
    std::set<Grid> _seen;
    std::set<std::pair<int, Grid>> _answers;
    std::map<int, std::vector<Puzzle>> _byGivens;
};

// From a full grid: a minimal puzzle, then a walk of clue swaps, each kept
// when it is unique and, minimised again, no larger.
void searchGrid(const Variant& v, const Grid& answer, int steps, Rng& rng, Pool& pool) {
    Grid current = minimise(v, answer, rng);
    pool.add(answer, current);
    for (int step = 0; step < steps; ++step) {
        Grid trial = current;
        const std::vector<int> clues = cellsWhere(trial, true);
        const std::vector<int> empty = cellsWhere(trial, false);
        const int taken = clues[rng.below(static_cast<int>(clues.size()))];
        const int added = empty[rng.below(static_cast<int>(empty.size()))];
        trial[taken] = 0;
        trial[added] = answer[added];
        if (countSolutions(v, trial, 2) != 1) continue;
        trial = minimise(v, trial, rng);
        pool.add(answer, trial);
        if (givensOf(trial) <= givensOf(current)) current = trial;
    }
}

// A puzzle with `givens` clues made from a smaller one by adding cells of
// its answer; an empty question when every try gave one already used.
Grid padTo(const Puzzle& source, int givens, Rng& rng, Pool& pool) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        Grid question = source.question;
        std::vector<int> empty = cellsWhere(question, false);
        rng.shuffle(empty);
        for (int i = 0; i < givens - source.givens; ++i) question[empty[i]] = source.answer[empty[i]];
        if (!pool.seen(question)) return question;
    }
    return {};
}

}  // namespace

std::vector<Puzzle> generateLevels(const Variant& v, const GeneratorOptions& options, FILE* progress) {
    const LevelPlan& plan = levelPlan(v);
    const int levels = v.tableLevels;
    Rng rng(options.seed);

    std::map<int, int> need;  // givens → levels wanted, level 1 aside
    for (int level = 2; level <= levels; ++level) ++need[targetGivens(plan, levels, level)];

    Pool pool(plan.levelOneQuestion);
    int grids = 0;
    while (!pool.covers(need)) {
        if (grids == options.maxGrids) {
            if (progress) std::fprintf(progress, "%s: gave up after %d grids\n", v.word, grids);
            return {};
        }
        searchGrid(v, randomFullGrid(v, rng), options.walkSteps, rng, pool);
        if (progress && ++grids % 500 == 0) {
            std::fprintf(progress, "%s: %d grids,", v.word, grids);
            for (const auto& [givens, found] : pool.byGivens()) std::fprintf(progress, " %d:%zu", givens, found.size());
            std::fprintf(progress, "\n");
        }
    }
    if (progress) std::fprintf(progress, "%s: pool complete after %d grids\n", v.word, grids);

    // Fill the counts from the fewest givens up: each takes its own count's
    // puzzles first, then the largest smaller ones, padded with answer clues.
    const int levelOneRating = rate(v, plan.levelOneQuestion);
    std::map<int, std::vector<Puzzle>> chosen;
    for (const auto& [givens, wanted] : need) {
        std::vector<Puzzle>& group = chosen[givens];
        for (auto source = pool.byGivens().upper_bound(givens); source != pool.byGivens().begin();) {
            --source;
            std::vector<Puzzle>& candidates = source->second;
            while (static_cast<int>(group.size()) < wanted && !candidates.empty()) {
                Puzzle puzzle = candidates.back();
                candidates.pop_back();
                if (puzzle.givens != givens) {
                    puzzle.question = padTo(puzzle, givens, rng, pool);
                    if (puzzle.question.empty()) continue;
                    puzzle.givens = givens;
                }
                puzzle.rating = rate(v, puzzle.question);
                // Level 1 opens its count: nothing after it may rate lower.
                if (givens == plan.firstGivens && puzzle.rating < levelOneRating) continue;
                pool.markSeen(puzzle.question);
                group.push_back(puzzle);
            }
            if (static_cast<int>(group.size()) == wanted) break;
        }
        if (static_cast<int>(group.size()) < wanted) {
            if (progress)
                std::fprintf(progress, "%s: only %zu of %d puzzles with %d givens\n", v.word, group.size(), wanted,
                             givens);
            return {};
        }
        std::stable_sort(group.begin(), group.end(),
                         [](const Puzzle& a, const Puzzle& b) { return a.rating < b.rating; });
    }

    std::vector<Puzzle> table;
    table.push_back({plan.levelOneAnswer, plan.levelOneQuestion, plan.firstGivens, levelOneRating});
    for (auto group = chosen.rbegin(); group != chosen.rend(); ++group)
        table.insert(table.end(), group->second.begin(), group->second.end());
    return table;
}

namespace {

std::string capitalised(const char* word) {
    std::string name = word;
    if (!name.empty()) name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

void appendGrid(std::string& out, const Variant& v, const Grid& grid) {
    for (int r = 0; r < v.n; ++r) {
        out += r == 0 ? "    {" : "     ";
        for (int c = 0; c < v.n; ++c) {
            out += std::to_string(grid[v.index(r, c)]);
            if (c < v.n - 1) out += ", ";
        }
        out += r < v.n - 1 ? ",\n" : "},\n";
    }
}

}  // namespace

std::string tableSource(const Variant& v, const std::vector<Puzzle>& levels, const GeneratorOptions& options) {
    const std::string name = capitalised(v.word);
    const std::string side = std::to_string(v.n) + "×" + std::to_string(v.n);
    const std::string rule = v.diagonals ? " with both diagonals" : "";
    std::string out;
    out += "// The " + side + rule + " puzzles: " + std::to_string(levels.size()) + " levels, each " +
           std::to_string(v.n) + " table rows of " + std::to_string(v.n) + ".\n";
    out += "//\n";
    out += "// Generated by tools/sudoku_levels (sudoku_levels generate " + std::string(v.word) + " --seed " +
           std::to_string(options.seed) + "); do not edit.\n";
    out += "// Level 1 is the fixed opening puzzle. Every question has exactly one\n";
    out += "// solution under the variant's rule; the note above it gives its givens\n";
    out += "// and the solver's rating (higher is harder).\n";
    out += "#include \"games/sudoku/SuduLevelData.h\"\n\nnamespace sudoku {\n\n";
    const std::string dims = "[k" + name + "TableLevels][" + std::to_string(v.cells()) + "]";
    out += "const int32_t k" + name + "Answers" + dims + " = {\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        out += "    // Level " + std::to_string(i + 1) + "\n";
        appendGrid(out, v, levels[i].answer);
    }
    out += "};\n\nconst int32_t k" + name + "Questions" + dims + " = {\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        out += "    // Level " + std::to_string(i + 1) + ": " + std::to_string(levels[i].givens) + " givens, rating " +
               std::to_string(levels[i].rating) + "\n";
        appendGrid(out, v, levels[i].question);
    }
    out += "};\n\n}  // namespace sudoku\n";
    return out;
}

}  // namespace solver
}  // namespace sudoku
