// The task levels' check as blocks_levels check runs it: every level's shape
// rules and, per seed, a plan that wins it and its replay on the well's
// rules. One seed on one core gives the unit the test's re-run and the full
// check multiply.
#include <benchmark/benchmark.h>

#include "games/blocks/ElsfkLevelData.h"
#include "tools/blocks_levels/ElsfkLevelCheck.h"
#include "tools/blocks_levels/ElsfkPlanner.h"

namespace {

// All 80 levels on `range(0)` seeds, on one thread.
void BM_CheckAllLevels(benchmark::State& state) {
    const std::vector<unsigned> seeds = blocks::checkSeeds(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const blocks::LevelOutcome& outcome : blocks::checkAllLevels(seeds, 1)) {
            if (!outcome.ok()) {
                state.SkipWithError("a level failed its check");
                return;
            }
        }
    }
}
BENCHMARK(BM_CheckAllLevels)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

// One level's plan on the first seed: the biggest costs.
void BM_PlanLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::vector<int> kinds = blocks::gameKinds(1, 96);
    for (auto _ : state) {
        const blocks::PlanResult plan = blocks::planLevel(*blocks::levelInfo(level), blocks::levelRows(level), kinds);
        benchmark::DoNotOptimize(plan.success);
    }
}
BENCHMARK(BM_PlanLevel)->Arg(1)->Arg(52)->Arg(75)->Arg(80)->Unit(benchmark::kMillisecond);

// The placements one piece can reach on level 80's start.
void BM_ReachablePlacements(benchmark::State& state) {
    blocks::Rows rows{};
    const auto& text = blocks::levelRows(80);
    for (size_t i = 0; i < text.size(); ++i) rows[i] = blocks::startBlock(text[i]);
    int kind = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(blocks::reachablePlacements(kind, rows));
        kind = (kind + 1) % blocks::kKinds;
    }
}
BENCHMARK(BM_ReachablePlacements)->Unit(benchmark::kMicrosecond);

}  // namespace
