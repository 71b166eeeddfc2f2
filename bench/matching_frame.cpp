// The tile-matching play layer's logic in its busiest frames, without
// drawing: on a full 8 x 9 board at history level 60 (the snake), the tap
// that joins a pair at the start of the snake's path (the link test, the
// path's lines, the two bursts, the pictures taken off), and the frame of
// that pair's after-match step (the dead-board test and the snake moving 70
// pictures). A frame is the harness's step without drawing: timers, then
// actions. Also a dead-board test alone on the full board.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/matching/GameData.h"
#include "games/matching/GameLayer.h"
#include "games/matching/TileKeys.h"

namespace {

constexpr int kLevel = 60;
const matching::TileCell kFirst{1, 9}, kSecond{2, 9};  // the snake's first two cells

// A seeded generator whose first deal at the level puts one kind on the
// snake's first two cells.
std::uint32_t dealingSeed() {
    for (std::uint32_t seed = 1;; ++seed) {
        std::mt19937 rng(seed);
        matching::TileRun run(matching::kHistory, kLevel);
        run.deal([&rng] { return static_cast<int>(rng() >> 1); });
        if (run.board().kindAt(kFirst) == run.board().kindAt(kSecond)) return seed;
    }
}

struct Table {
    engine::testing::Harness h;
    std::uint32_t seed = dealingSeed();

    Table() {
        h.settings()->setIntegerForKey(matching::keys::kYxIsSelect, 1);  // no sounds
        h.run(engine::Scene::create());
        h.step();  // the scene runs: the bursts play out and leave it
    }
    matching::GameLayer* deal() {
        auto rng = std::make_shared<std::mt19937>(seed);
        engine::setCRandFunction([rng] { return static_cast<int>((*rng)() >> 1); });
        matching::GameData::getInstance()->setCurLevel(kLevel);
        matching::GameLayer* layer = matching::GameLayer::create(matching::kHistory);
        h.runningScene()->addChild(layer);
        h.step();
        return layer;
    }
    // A dealt layer whose first pair has just been joined.
    matching::GameLayer* pair() {
        matching::GameLayer* layer = deal();
        tap(kFirst);
        h.step();
        tap(kSecond);
        h.step();
        return layer;
    }
    void tap(matching::TileCell cell) {
        const engine::Vec2 p = matching::cellCentre(kLevel, cell);
        h.tap(p.x, p.y);
    }
    void done(matching::GameLayer* layer) {
        layer->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance()->clear();
        engine::setCRandFunction({});
    }
};

void BM_MatchingPairTapFrame(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        state.PauseTiming();
        matching::GameLayer* layer = t.deal();
        t.tap(kFirst);
        t.h.step();
        state.ResumeTiming();

        t.tap(kSecond);
        t.h.step();

        state.PauseTiming();
        if (layer->getRun().board().tileCount() != 70) state.SkipWithError("the pair was not removed");
        t.done(layer);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MatchingPairTapFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchingAfterMatchSnakeFrame(benchmark::State& state) {
    Table t;
    // The frames from the pair's frame to its step's, found once.
    int wait = 0;
    {
        matching::GameLayer* layer = t.pair();
        while (layer->getRun().matchCount() == 1 && wait < 60) {
            t.h.step();
            ++wait;
        }
        t.done(layer);
    }
    int moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        matching::GameLayer* layer = t.pair();
        t.h.step(wait - 1);
        state.ResumeTiming();

        t.h.step();  // the step's frame

        state.PauseTiming();
        if (layer->getRun().matchCount() != 2) {
            state.SkipWithError("the after-match step did not run");
            break;
        }
        moved = 0;
        for (engine::Node* child : layer->getChildren())
            moved += child->getActionByTag(matching::TileBoardView::kMoveActionTag) != nullptr;
        t.done(layer);
        state.ResumeTiming();
    }
    state.counters["pictures moved"] = moved;
}
BENCHMARK(BM_MatchingAfterMatchSnakeFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchingDeadTestFullBoard(benchmark::State& state) {
    std::mt19937 rng(7);
    matching::TileBoard board;
    board.fill(150, matching::HoleShape::None);
    board.change(150, [&rng] { return static_cast<int>(rng() >> 1); });
    for (auto _ : state) benchmark::DoNotOptimize(board.isDead());
}
BENCHMARK(BM_MatchingDeadTestFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
