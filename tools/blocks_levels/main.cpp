// blocks_levels: authors and checks the task mode's pre-filled rows.
//   blocks_levels generate [--seed N] [--candidates N] [--seeds N] [--threads N] [--out FILE]
//                                   prints the rows table's C++ source
//   blocks_levels check [--seeds N] [--threads N] [LEVEL...]
//                                   checks the built-in levels (all, or those named)
// check exits 1 when a level breaks a rule or a seed's plan fails.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "tools/blocks_levels/ElsfkLevelAuthor.h"
#include "tools/blocks_levels/ElsfkLevelCheck.h"
#include "tools/command_line/CommandLine.h"

namespace {

// Seeds the full check plays; the tests re-run the first few.
constexpr int kCheckSeeds = 12;

// Returns 2, so callers can write `return usage()` and a bad command line stays apart from the 1
// that generate and check give for a failed run.
int usage() {
    std::fprintf(stderr,
                 "usage: blocks_levels generate [--seed N] [--candidates N] [--seeds N] [--threads N] [--out FILE]\n"
                 "       blocks_levels check [--seeds N] [--threads N] [LEVEL...]\n");
    return 2;
}

// hardware_concurrency may return 0 when the count is unknown, which becomes one thread; otherwise
// the count is capped at 4, so 2 stays 2 and 16 becomes 4.
int defaultThreads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n < 4 ? n : 4);
}

int generate(int argc, char** argv) {
    blocks::AuthorOptions options;
    options.seeds = kCheckSeeds;
    options.threads = defaultThreads();
    const char* outPath = nullptr;
    for (int i = 2; i < argc; ++i) {
        // A helper that does not match returns false and leaves i alone, so the next can try the
        // same argument. The one that matches leaves i on the value, and the loop's ++i then steps
        // past it.
        if (tools::seedOption(argc, argv, &i, &options.seed) ||
            tools::intOption(argc, argv, &i, "--candidates", &options.candidates) ||
            tools::intOption(argc, argv, &i, "--seeds", &options.seeds) ||
            tools::intOption(argc, argv, &i, "--threads", &options.threads))
            continue;
        // A last `--out` with no file after it gives null here and so ends in usage().
        if (const char* out = tools::optionValue(argc, argv, &i, "--out")) outPath = out;
        else return usage();
    }
    // Messages go to stderr because standard output carries the generated source when no --out is
    // given.
    const auto levels = blocks::authorLevels(options, stderr);
    for (const auto& level : levels) {
        // Stopping before writeOutput keeps an existing output file from being replaced by a table
        // with an empty level.
        if (level.rows.empty()) {
            std::fprintf(stderr, "blocks_levels: level %d has no rows; try another seed or more candidates\n", level.level);
            return 1;
        }
    }
    return tools::writeOutput("blocks_levels", blocks::levelDataSource(levels, options), outPath) ? 0 : 1;
}

int check(int argc, char** argv) {
    int seedCount = kCheckSeeds;
    int threads = defaultThreads();
    std::vector<int> only;
    for (int i = 2; i < argc; ++i) {
        if (tools::intOption(argc, argv, &i, "--seeds", &seedCount) ||
            tools::intOption(argc, argv, &i, "--threads", &threads))
            continue;
        // atoi gives 0 for text that is not a number, so the range test also turns away unknown
        // options.
        const int level = std::atoi(argv[i]);
        if (level < 1 || level > blocks::kLevelCount) return usage();
        only.push_back(level);
    }
    const tools::Stopwatch clock;
    const std::vector<unsigned> seeds = blocks::checkSeeds(seedCount);
    std::vector<blocks::LevelOutcome> outcomes;
    if (only.empty()) {
        outcomes = blocks::checkAllLevels(seeds, threads);
    } else {
        // The piece kinds are drawn once from the seeds and shared by the named levels, since they
        // do not depend on the level.
        const auto kinds = blocks::seedKinds(seeds);
        for (int level : only) outcomes.push_back(blocks::checkLevel(level, blocks::levelRows(level), seeds, kinds));
    }
    std::vector<std::string> problems;
    if (only.empty()) blocks::checkRowGoalList(&problems);
    int failed = 0;
    for (const auto& outcome : outcomes) {
        const blocks::LevelInfo& info = *blocks::levelInfo(outcome.level);
        std::string line;
        for (const auto& s : outcome.seeds) {
            // The longest text, " FAILED(seed 4294967295)", has 24 characters, so 48 bytes hold
            // either form.
            char part[48];
            if (s.plan.success && s.replayed) std::snprintf(part, sizeof part, " %d", s.plan.pieces);
            else std::snprintf(part, sizeof part, " FAILED(seed %u)", s.seed);
            line += part;
        }
        std::printf("level %2d: %-7s goal %2d, %2d pieces; pieces used:%s\n", outcome.level,
                    info.rowGoal ? "rows" : "special", info.target, blocks::stepLimit(info) + 1, line.c_str());
        // A replay mismatch is listed when there was a plan to replay; a seed with no successful
        // plan already shows as FAILED in the level's line.
        for (const auto& s : outcome.seeds)
            if (s.plan.success && !s.replayed) problems.push_back("level " + std::to_string(outcome.level) + ", seed " +
                                                                  std::to_string(s.seed) + ": replay: " + s.why);
        problems.insert(problems.end(), outcome.problems.begin(), outcome.problems.end());
        failed += outcome.ok() ? 0 : 1;
    }
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("%zu of %zu levels pass on %d seeds in %.2f s (%d threads)\n", outcomes.size() - failed, outcomes.size(),
                seedCount, clock.seconds(), threads);
    // Problems fail the run even when no level counts as failed, for example one from
    // checkRowGoalList, which belongs to no single outcome.
    return failed || !problems.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (!std::strcmp(argv[1], "generate")) return generate(argc, argv);
    if (!std::strcmp(argv[1], "check")) return check(argc, argv);
    return usage();
}
