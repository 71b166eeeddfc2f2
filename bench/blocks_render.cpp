// Drawing the falling-block screens, one 540 x 960 frame at a time on one
// core: the endless layout with a falling piece, its ghost and the preview;
// the task layout on level 80 (thirteen pre-filled rows); the task mode's
// level map (its backgrounds, buttons, numbers, trail and top bar).
// Goal: at least 240 frames a second each.
#include <benchmark/benchmark.h>

#include "bench/DrawFrames.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkKeys.h"
#include "games/blocks/ElsfkLevel.h"

namespace {

void drawFrames(benchmark::State& state, engine::Scene* (*make)(engine::testing::Harness&)) {
    engine::testing::Harness h;
    h.run(make(h));
    h.advance(1.5f);
    bench::drawFrames(state, h);
    blocks::selectGameType = 0;
}

engine::Scene* endless(engine::testing::Harness&) {
    blocks::selectGameType = 0;
    return ElsfkGamesScence::scene();
}

engine::Scene* task(engine::testing::Harness& h) {
    blocks::selectGameType = 3;
    h.settings()->setIntegerForKey(blocks::keys::kAtPresentLevel, 80);
    return ElsfkGamesScence::scene();
}

engine::Scene* levelMap(engine::testing::Harness& h) {
    h.settings()->setIntegerForKey(blocks::keys::kMaxLevel, 40);
    return ElsfkLevel::createScene();
}

void BM_RenderBlocksEndless(benchmark::State& state) { drawFrames(state, endless); }
BENCHMARK(BM_RenderBlocksEndless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderBlocksTask(benchmark::State& state) { drawFrames(state, task); }
BENCHMARK(BM_RenderBlocksTask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderBlocksLevelMap(benchmark::State& state) { drawFrames(state, levelMap); }
BENCHMARK(BM_RenderBlocksLevelMap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
