// The merge games' busiest frames, and both screens drawn.
//   BM_TowSixSwipeFrame: on the 6 x 6 swipe screen, a swipe to the left over
//     a full board of 18 pairs (every row "2 2 4 4 8 8"): the touch through
//     the engine's dispatch (began, ended), the 18 merges, the compaction,
//     the spawn, the 36 tiles shown, the sound, the new best stored and
//     flushed (with the flush's hand-over at the frame's end), then the
//     frame's scheduler step. Drawing excluded. Goal: under 0.17 ms.
//   BM_CompoundGroupFrame: on the tap screen, a tap on a board of 25 equal
//     tiles: the group search, the 25 flying numbers made and started, the
//     merge, the new best stored and flushed, then the frame's step.
//   BM_CompoundRefillFrame: the frame 0.3 s later: the 24 cells refilled,
//     the end test, and the 25 numbers' flight stepped. Goal for both: under
//     0.17 ms.
//   BM_TowDrawSixScreen, BM_CompoundDrawScreen: one 540 x 960 frame of each
//     screen. Goal: at least 240 frames a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/DrawFrames.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/merge/CompoundLayer.h"
#include "games/merge/CompoundScene.h"
#include "games/merge/TowGame.h"
#include "games/merge/TowGameLayer.h"
#include "games/merge/TowGameScene.h"
#include "games/merge/TowKeys.h"

namespace {

namespace keys = merge::keys;

TowGameLayer* sixScreen(engine::testing::Harness& h) {
    registerTowGame();
    h.settings()->setIntegerForKey(keys::kTowWhichGame, merge::kSixCode);
    h.run(TowGameScene::createScene());
    h.step();
    return TowGameScene::getInstance()->getPlayLayer();
}

CompoundLayer* tapScreen(engine::testing::Harness& h) {
    registerTowGame();
    h.run(CompoundScene::createScene());
    h.step();
    return CompoundScene::getInstance()->getPlayLayer();
}

const std::vector<std::string> kPairs(6, "2 2 4 4 8 8");

void BM_TowSixSwipeFrame(benchmark::State& state) {
    engine::testing::Harness h;
    TowGameLayer* layer = sixScreen(h);
    if (!layer) {
        state.SkipWithError("no swipe screen");
        return;
    }
    engine::Scheduler* scheduler = h.director()->getScheduler();
    auto* store = h.settings();
    int merges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        layer->getPlay().board() = merge::TowBoard::fromPicture(kPairs);
        state.ResumeTiming();
        h.touchDown(490, 445);
        h.touchUp(60, 445);
        scheduler->update(1.0f / 60);
        store->endFrame();
        merges += 18;
    }
    if (layer->getScore() != 168 * static_cast<int>(state.iterations()) ||
        store->getIntegerForKey(keys::kSixHeightScore) != layer->getScore())
        state.SkipWithError("the swipes did not merge, or the best was not kept");
    store->waitForWrites();
    state.counters["merges"] = merges;
}
BENCHMARK(BM_TowSixSwipeFrame)->Unit(benchmark::kMicrosecond);

// A board of 25 fours on the tap screen.
void fillFours(CompoundLayer* layer) {
    for (int i = 0; i < 25; ++i) layer->getPlay().board().set(layer->getPlay().board().cellAt(i), 4);
    layer->showBoard();
}

void BM_CompoundGroupFrame(benchmark::State& state) {
    engine::testing::Harness h;
    CompoundLayer* layer = tapScreen(h);
    if (!layer) {
        state.SkipWithError("no tap screen");
        return;
    }
    engine::Scheduler* scheduler = h.director()->getScheduler();
    auto* store = h.settings();
    for (auto _ : state) {
        state.PauseTiming();
        layer->unschedule(CompoundLayer::kRefillKey);
        layer->getPlay().refill();
        fillFours(layer);
        h.step(61);  // the last tap's numbers land, off the clock
        state.ResumeTiming();
        h.touchDown(270, 445);
        h.touchUp(270, 445);
        scheduler->update(1.0f / 60);
        store->endFrame();
    }
    if (layer->getGroupSize() != 25 || layer->getScore() != 96 * static_cast<int>(state.iterations()))
        state.SkipWithError("the group did not merge");
    store->waitForWrites();
}
BENCHMARK(BM_CompoundGroupFrame)->Unit(benchmark::kMicrosecond);

void BM_CompoundRefillFrame(benchmark::State& state) {
    engine::testing::Harness h;
    CompoundLayer* layer = tapScreen(h);
    if (!layer) {
        state.SkipWithError("no tap screen");
        return;
    }
    engine::Scheduler* scheduler = h.director()->getScheduler();
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fillFours(layer);
        h.tap(270, 445);
        h.step(17);  // the numbers in flight, the refill due
        layer->unschedule(CompoundLayer::kRefillKey);
        state.ResumeTiming();
        // The refill frame: the refill's call and the frame's steps.
        layer->addGridNum();
        scheduler->update(1.0f / 60);
        state.PauseTiming();
        filled += 25 - layer->getPlay().board().emptyCount();
        h.step(60);  // the numbers land
        state.ResumeTiming();
    }
    if (layer->getPlay().board().emptyCount() != 0) state.SkipWithError("the board was not refilled");
    state.counters["cells"] = filled;
}
BENCHMARK(BM_CompoundRefillFrame)->Unit(benchmark::kMicrosecond);

void BM_TowDrawSixScreen(benchmark::State& state) {
    engine::testing::Harness h;
    TowGameLayer* layer = sixScreen(h);
    if (!layer) {
        state.SkipWithError("no swipe screen");
        return;
    }
    layer->getPlay().board() = merge::TowBoard::fromPicture(
        {"2 4 8 16 32 64", "128 256 512 1024 2048 4096", "2 4 8 16 32 64", "128 256 512 1024 2048 4096",
         "2 4 8 16 32 64", "128 256 512 . . ."});
    layer->showBoard();
    h.step();
    bench::drawFrames(state, h);
}
BENCHMARK(BM_TowDrawSixScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CompoundDrawScreen(benchmark::State& state) {
    engine::testing::Harness h;
    if (!tapScreen(h)) {
        state.SkipWithError("no tap screen");
        return;
    }
    h.step();
    bench::drawFrames(state, h);
}
BENCHMARK(BM_CompoundDrawScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
