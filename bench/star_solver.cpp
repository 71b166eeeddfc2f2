// The level solver over the 75 built-in boards, as the stars tests run it.
// Goal: all 75 proven clearable in under 2 s on one core; and a tap (group
// search, removal, fall and closing) well under a frame's time.
#include <benchmark/benchmark.h>

#include "games/stars/StarLevelData.h"
#include "tools/star_levels/StarSolver.h"

namespace {

void BM_SolveAllLevels(benchmark::State& state) {
    int64_t nodes = 0;
    for (auto _ : state) {
        for (int level = 1; level <= stars::kStarLevelCount; ++level) {
            stars::StarBoard board;
            stars::createByTag(board, level);
            const stars::SolveResult result = stars::solveLevelBoard(board);
            if (result.outcome != stars::SolveResult::Cleared) {
                state.SkipWithError("a level was not cleared");
                return;
            }
            nodes += result.nodes;
        }
    }
    state.counters["boards"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolveAllLevels)->Unit(benchmark::kMillisecond);

// One level at a time, to see which boards cost the most.
void BM_SolveLevel(benchmark::State& state) {
    stars::StarBoard board;
    stars::createByTag(board, static_cast<int>(state.range(0)));
    int64_t nodes = 0;
    for (auto _ : state) nodes = stars::solveLevelBoard(board).nodes;
    state.counters["searched"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SolveLevel)->Arg(1)->Arg(41)->Arg(59)->Arg(73)->Arg(75)->Unit(benchmark::kMicrosecond);

// The first tap of level 1: a group of 19, then the fall and the closing.
void BM_TapLevelOne(benchmark::State& state) {
    stars::StarBoard start;
    stars::createByTag(start, 1);
    for (auto _ : state) {
        stars::StarBoard board = start;
        benchmark::DoNotOptimize(board.tap(0, 0, stars::StarMode::Level));
    }
}
BENCHMARK(BM_TapLevelOne);

}  // namespace
