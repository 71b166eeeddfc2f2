// One frame of the scheduler and the action manager with 10,000 nodes, each
// running an action and a timer; and one whole director frame (with the
// visit of the tree) for the same scene.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Measures frame cost under a steady load in four variants: timers with actions, timers alone,
// actions alone, and the director's main loop. Each benchmark builds its own World before its loop
// starts, so setting up the scene is not timed. They share the director singleton, which World
// resets on entry and again on exit, so the benchmarks must not hold two Worlds at once.
constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60;

struct World {
    long ticks = 0;
    World() {
        Director* d = Director::getInstance();
        d->reset();
        GLView* view = GLView::createWithRect("bench", Rect(0, 0, 540, 960));
        view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
        d->setOpenGLView(view);
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        d->mainLoop(kFrame);
        for (int i = 0; i < kNodes; ++i) {
            Node* n = Node::create();
            // Lays the nodes out in rows of 540, one unit apart: node 9999 lands at x 279, y 18.
            n->setPosition(static_cast<float>(i % 540), static_cast<float>(i / 540));
            scene->addChild(n);
            // The two moves cancel out, so the load neither ends nor drifts away. The nullptr ends
            // the variadic list.
            n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1, Vec2(10, 0)),
                                                                MoveBy::create(1, Vec2(-10, 0)), nullptr)));
            // Captures this World's address, so the World must stay in place while the timers can
            // run.
            n->schedule([this](float) { ++ticks; }, "tick");
        }
        // Runs one frame with the nodes in place, keeping first-frame work out of the timed loops.
        d->mainLoop(kFrame);
    }
    ~World() { Director::getInstance()->reset(); }
};

void BM_SchedulerAndActionsFrame(benchmark::State& state) {
    World world;
    Director* d = Director::getInstance();
    for (auto _ : state) {
        d->getScheduler()->update(kFrame);
        d->getActionManager()->update(kFrame);
    }
    benchmark::DoNotOptimize(world.ticks);
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_SchedulerAndActionsFrame)->Unit(benchmark::kMicrosecond);

void BM_SchedulerOnly(benchmark::State& state) {
    World world;
    Scheduler* s = Director::getInstance()->getScheduler();
    for (auto _ : state) s->update(kFrame);
    benchmark::DoNotOptimize(world.ticks);
}
BENCHMARK(BM_SchedulerOnly)->Unit(benchmark::kMicrosecond);

void BM_ActionsOnly(benchmark::State& state) {
    World world;
    ActionManager* m = Director::getInstance()->getActionManager();
    for (auto _ : state) m->update(kFrame);
}
BENCHMARK(BM_ActionsOnly)->Unit(benchmark::kMicrosecond);

void BM_DirectorFrame(benchmark::State& state) {
    World world;
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(kFrame);
    benchmark::DoNotOptimize(world.ticks);
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
