// The tile-matching play-out check (tools/matching_playout): one seed's
// boards, every geometry, move kind and mode played to the end. The full
// check runs 200 seeds (matching_playout_check).
#include <benchmark/benchmark.h>

#include "tools/matching_playout/TilePlayout.h"

namespace {

void BM_MatchingPlayoutOneSeed(benchmark::State& state) {
    const auto cases = matching::playoutCases(1, 7);
    for (auto _ : state) {
        const matching::PlayoutSummary s = matching::checkPlayouts(cases);
        if (s.failures != 0) state.SkipWithError("a board did not play out");
        benchmark::DoNotOptimize(s.pairs);
    }
    state.counters["boards"] = static_cast<double>(cases.size());
}
BENCHMARK(BM_MatchingPlayoutOneSeed)->Unit(benchmark::kMillisecond);

}  // namespace
