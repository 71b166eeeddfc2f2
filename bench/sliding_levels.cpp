// The sliding puzzle's level files: the independent check over all 800 lines,
// the eight files read from disk each time. The 3 x 3 distance table is
// built once per process, before the timing starts (the tool's check, which
// builds it too, prints its whole time).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "games/sliding/HRLevelFile.h"
#include "games/sliding/HRRules.h"
#include "games_asset_paths.h"
#include "tools/sliding_levels/HRLevelCheck.h"

namespace {

std::string readFile(int n) {
    std::ifstream in(std::string(GAMES_SOURCE_ASSETS) + "/" + sliding::levelFileName(n), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void BM_SlidingCheckEightHundredLines(benchmark::State& state) {
    sliding::ThreeByThree::instance();
    for (auto _ : state) {
        int lines = 0;
        for (int n = sliding::kMinSize; n <= sliding::kMaxSize; ++n) {
            const sliding::FileCheck check = sliding::checkLevelFile(n, readFile(n));
            if (!check.ok()) state.SkipWithError("a file is unsound");
            lines += check.lines;
        }
        if (lines != 800) state.SkipWithError("not 800 lines");
    }
}
BENCHMARK(BM_SlidingCheckEightHundredLines)->Unit(benchmark::kMillisecond);

}  // namespace
