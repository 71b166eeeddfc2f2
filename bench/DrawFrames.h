#pragma once
// What the drawing benchmarks share: the running scene drawn into the
// harness's renderer once per iteration, as the director draws a frame, with
// the frames drawn per second as a counter.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

namespace bench {

inline void drawFrames(benchmark::State& state, engine::testing::Harness& h) {
    engine::Renderer* renderer = h.renderer();
    engine::Director* director = h.director();
    for (auto _ : state) {
        director->drawScene(renderer);
        benchmark::DoNotOptimize(renderer->getPixels());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench
