// The song tables' checker: all eleven tables built (both passes) and held
// to their summary and invariants, as the songs tests re-run it.
#include <benchmark/benchmark.h>

#include "tools/songs_tables/SongChecker.h"

namespace {

void BM_SongsCheckAllTables(benchmark::State& state) {
    for (auto _ : state) {
        const songs::CheckReport report = songs::checkAllSongs();
        if (!report.problems.empty()) state.SkipWithError(report.problems.front().c_str());
        benchmark::DoNotOptimize(report.measures.data());
    }
}
BENCHMARK(BM_SongsCheckAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
