// star_levels: authors and checks the level mode's built-in boards.
//   star_levels generate [--seed N] [--out FILE]   prints the table's C++ source
//   star_levels check                              solves every built-in board
// check exits 1 when a board is not proven clearable.
#include <cstdio>
#include <cstring>

#include "games/stars/StarLevelData.h"
#include "tools/command_line/CommandLine.h"
#include "tools/star_levels/StarLevelGenerator.h"
#include "tools/star_levels/StarSolver.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: star_levels generate [--seed N] [--out FILE] | star_levels check\n");
    return 2;
}

// Parsing starts at index 2, after the command word. Progress goes to stderr, which keeps it apart
// from the generated source; a repeated --out replaces the earlier one.
int generate(int argc, char** argv) {
    stars::GeneratorOptions options;
    const char* outPath = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (tools::seedOption(argc, argv, &i, &options.seed)) continue;
        if (const char* out = tools::optionValue(argc, argv, &i, "--out")) outPath = out;
        else return usage();
    }
    const auto levels = stars::generateLevels(options, stderr);
    for (const auto& level : levels) {
        // 0 is the default of GeneratedLevel, so it marks an entry that was never filled. The test
        // runs over all levels before anything is written, so a failed run leaves no partial
        // table.
        if (level.level == 0) {
            std::fprintf(stderr, "star_levels: a level has no board; try another seed\n");
            return 1;
        }
    }
    return tools::writeOutput("star_levels", stars::levelTableSource(levels, options), outPath) ? 0 : 1;
}

int check() {
    int failures = 0;
    int64_t nodes = 0;
    const tools::Stopwatch clock;
    for (int level = 1; level <= stars::kStarLevelCount; ++level) {
        stars::StarBoard board;
        stars::createByTag(board, level);
        const stars::SolveResult result = stars::solveLevelBoard(board);
        // A claimed solution counts only once its taps, replayed from the starting board, empty
        // it. A Cleared result that fails the replay is printed as NOT SOLVED.
        const bool ok = result.outcome == stars::SolveResult::Cleared && stars::replayClears(board, result.taps);
        nodes += result.nodes;
        std::printf("level %2d: %3d stars, %s in %zu taps, %lld boards searched\n", level, board.totalStarNum(),
                    ok ? "cleared" : result.outcome == stars::SolveResult::Unclearable ? "UNCLEARABLE" : "NOT SOLVED",
                    result.taps.size(), static_cast<long long>(result.nodes));
        // Failures are only counted, so one bad board does not stop the remaining levels from
        // being solved and printed.
        failures += ok ? 0 : 1;
    }
    std::printf("%d of %d levels cleared, %lld boards searched in %.2f s\n", stars::kStarLevelCount - failures,
                stars::kStarLevelCount, static_cast<long long>(nodes), clock.seconds());
    return failures ? 1 : 0;
}

}  // namespace

// The count is tested first because argv[1] is read next. Wrong usage exits with 2, which keeps it
// distinct from the 1 of a failed run.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (!std::strcmp(argv[1], "generate")) return generate(argc, argv);
    if (!std::strcmp(argv[1], "check") && argc == 2) return check();
    return usage();
}
