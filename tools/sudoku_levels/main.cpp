// sudoku_levels: authors and checks the sudoku game's built-in puzzles.
//   sudoku_levels generate four|six|nine|x|all [--seed N] [--out-dir DIR]
//       writes games/sudoku/Sudu<Variant>LevelData.cpp into DIR (one variant
//       without --out-dir: to standard output)
//   sudoku_levels check
//       proves every puzzle of the four tables
// check exits 1 when any puzzle fails.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/command_line/CommandLine.h"
#include "tools/sudoku_levels/SudokuCheck.h"
#include "tools/sudoku_levels/SudokuGenerator.h"

namespace {

using sudoku::Variant;
namespace solver = sudoku::solver;

// Sets the order in which tables are generated and checked. Each code must be known to
// findVariant, whose result both commands dereference directly.
const int kCodes[] = {sudoku::kFour, sudoku::kSix, sudoku::kNine, sudoku::kX};

// Returns 2 so that a wrong command line can be told from a failed run, which exits with 1.
int usage() {
    std::fprintf(
        stderr, "usage: sudoku_levels generate four|six|nine|x|all [--seed N] [--out-dir DIR] | sudoku_levels check\n");
    return 2;
}

// Expects the word to start with a lowercase ASCII letter: "six" gives SuduSixLevelData.cpp.
std::string fileName(const Variant& v) {
    std::string name = v.word;
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return "Sudu" + name + "LevelData.cpp";
}

int generate(int argc, char** argv) {
    if (argc < 3) return usage();
    std::vector<const Variant*> variants;
    for (int code : kCodes) {
        const Variant* v = sudoku::findVariant(code);
        if (!std::strcmp(argv[2], "all") || !std::strcmp(argv[2], v->word)) variants.push_back(v);
    }
    if (variants.empty()) return usage();
    solver::GeneratorOptions options;
    const char* outDir = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (tools::seedOption(argc, argv, &i, &options.seed)) continue;
        if (const char* dir = tools::optionValue(argc, argv, &i, "--out-dir")) outDir = dir;
        else return usage();
    }
    // Several sources would run together on standard output, so this is refused before the long
    // search starts.
    if (!outDir && variants.size() > 1) return usage();
    for (const Variant* v : variants) {
        // Progress goes to stderr because standard output may be carrying the generated source.
        const auto levels = solver::generateLevels(*v, options, stderr);
        // Stops at the first variant that fails; files written for earlier variants in the same
        // run stay in place.
        if (levels.empty()) {
            std::fprintf(stderr, "sudoku_levels: no table for %s; try another seed\n", v->word);
            return 1;
        }
        const std::string path = outDir ? std::string(outDir) + "/" + fileName(*v) : std::string();
        if (!tools::writeOutput("sudoku_levels", solver::tableSource(*v, levels, options), outDir ? path.c_str() : nullptr))
            return 1;
    }
    return 0;
}

// Counts problem lines rather than puzzles, so failures can exceed the number of bad puzzles. It
// goes on through all variants after a failure, so one run reports everything.
int check() {
    int failures = 0, puzzles = 0;
    const tools::Stopwatch clock;
    for (int code : kCodes) {
        const Variant& v = *sudoku::findVariant(code);
        const solver::CheckReport report = solver::checkBuiltIn(v);
        for (const std::string& line : report.problems) std::printf("%s %s\n", v.word, line.c_str());
        failures += static_cast<int>(report.problems.size());
        puzzles += static_cast<int>(report.levels.size());
        // An empty report has no first or last level to read, so its summary line is left out.
        if (!report.levels.empty())
            std::printf("%-4s: %3zu puzzles, givens %d to %d, ratings %d to %d, %s\n", v.word, report.levels.size(),
                        report.levels.front().givens, report.levels.back().givens, report.levels.front().rating,
                        report.levels.back().rating, report.ok() ? "all proven" : "FAILED");
    }
    std::printf("%d puzzles checked in %.3f s, %d problems\n", puzzles, clock.seconds(), failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (!std::strcmp(argv[1], "generate")) return generate(argc, argv);
    // Takes no further arguments; anything after the word leads to the usage text.
    if (!std::strcmp(argv[1], "check") && argc == 2) return check();
    return usage();
}
