// The wheel game's winnability check over all 300 levels with the stand-in
// pin (the side in assets/pictures/wheel.txt): with the start pins' pulse
// on layout kind 3, and in the static model.
#include <benchmark/benchmark.h>

#include <string>

#include "games/wheel/JfczRules.h"
#include "games_asset_paths.h"
#include "tools/wheel_check/WheelCheck.h"

namespace {

namespace check = wheel::check;

void runCheck(benchmark::State& state, bool pulse) {
    check::Options options;
    options.pinSide = check::pinSideFromManifest(std::string(GAMES_PICTURE_MANIFESTS) + "/wheel.txt");
    options.pulse = pulse;
    if (options.pinSide <= 0) {
        state.SkipWithError("no pin size in wheel.txt");
        return;
    }
    for (auto _ : state) {
        const check::Report report = check::checkLevels(1, wheel::kLevelCount, options);
        if (!report.ok()) state.SkipWithError("a level fails");
        benchmark::DoNotOptimize(report.levels.data());
    }
}

void BM_WheelCheckAllLevels(benchmark::State& state) { runCheck(state, true); }
BENCHMARK(BM_WheelCheckAllLevels)->Unit(benchmark::kMillisecond);

void BM_WheelCheckAllLevelsStatic(benchmark::State& state) { runCheck(state, false); }
BENCHMARK(BM_WheelCheckAllLevelsStatic)->Unit(benchmark::kMillisecond);

}  // namespace
