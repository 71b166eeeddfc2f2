// The classic stars screen's logic in its busiest frame: a tap that removes
// a group of 100 stars (flashes, floating values, 300-particle bursts) and
// the frame step that follows (timers, actions, particles), without drawing.
#include <benchmark/benchmark.h>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarLook.h"

namespace {

void fullBlueSave(engine::SettingsStore* store) {
    store->setBoolForKey("isArchive", true);
    store->setIntegerForKey("level", 1);
    store->setIntegerForKey("grade", 0);
    for (int c = 0; c < stars::kColumns; ++c)
        for (int r = 0; r < stars::kRows; ++r) store->setIntegerForKey(stars::keys::boardSaveKey(c, r), stars::kBlue);
    store->setIntegerForKey("yx_isSelect", 1);  // no sounds: the audio back end is not under test
}

void BM_StarHundredRemovalFrame(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    engine::Scheduler* scheduler = h.director()->getScheduler();
    for (auto _ : state) {
        state.PauseTiming();
        fullBlueSave(h.settings());
        StarGameLayer* layer = StarGameLayer::create();
        h.runningScene()->addChild(layer);
        scheduler->update(1.0f / 60);
        state.ResumeTiming();

        const engine::Vec2 p = stars::positionOfItem(0, 0) + engine::Vec2(27, 27);
        h.tap(p.x, p.y);
        scheduler->update(1.0f / 60);

        state.PauseTiming();
        if (layer->totalStarNum() != 0) state.SkipWithError("the group was not removed");
        layer->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StarHundredRemovalFrame)->Unit(benchmark::kMillisecond);

}  // namespace
