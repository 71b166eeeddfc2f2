// The classic stars screen's logic in its busiest frame: a tap that removes
// a group of 100 stars (flashes, floating values, 300-particle bursts) and
// the frame that follows, as the director runs it without drawing: timers
// and updates (the particles emit), actions, and the autorelease pool's
// drain. The target is 0.17 ms.
#include <benchmark/benchmark.h>

#include "bench/star_frame_save.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarLook.h"

namespace {

void BM_StarHundredRemovalFrame(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    engine::Scheduler* scheduler = h.director()->getScheduler();
    engine::ActionManager* actions = h.director()->getActionManager();
    constexpr float kFrame = 1.0f / 60;
    for (auto _ : state) {
        state.PauseTiming();
        bench::saveFullBlueBoard(h.settings());
        StarGameLayer* layer = StarGameLayer::create();
        h.runningScene()->addChild(layer);
        scheduler->update(kFrame);
        actions->update(kFrame);
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();

        const engine::Vec2 p = stars::positionOfItem(0, 0) + engine::Vec2(27, 27);
        h.tap(p.x, p.y);
        scheduler->update(kFrame);
        actions->update(kFrame);
        engine::AutoreleasePool::getInstance()->clear();

        state.PauseTiming();
        if (layer->totalStarNum() != 0) state.SkipWithError("the group was not removed");
        layer->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StarHundredRemovalFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
