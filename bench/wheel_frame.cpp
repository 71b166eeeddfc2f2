// The wheel game's busiest frames.
//   BM_WheelLastAttachmentFrame: level 208 (ten pulsing start pins, the fan,
//     18 pins to launch) at its last attachment: the frame in which the
//     wheel ticks and the 18th pin is tested against the 27 on the wheel,
//     sticks with its line and number and wins; without drawing. Goal:
//     under 0.17 ms.
//   BM_WheelDrawLastAttachment, BM_WheelDrawFullMap: one 540 x 960 frame of
//     that scene and of the level map with every level open (300 buttons,
//     1794 trail sprites). Goal: at least 240 frames a second each.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/DrawFrames.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/wheel/HelloWorld.h"
#include "games/wheel/JfczGame.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczLevel.h"
#include "games/wheel/JfczLook.h"
#include "tools/wheel_check/WheelCheck.h"

namespace {

constexpr int kLevel = 208;

void stepToTick(engine::testing::Harness& h, HelloWorld* play, int n) {
    while (play->getPlay().ticks() < n) h.step();
}

// A new level-208 scene with all but its last pin on (the checker's run),
// and the last one in flight so that it sticks in the next frame, the one
// in which the wheel ticks too. Null when that cannot be set up.
HelloWorld* beforeLastAttachment(engine::testing::Harness& h, const std::vector<int>& ticks) {
    h.director()->replaceScene(HelloWorld::createScene());
    h.step();
    auto* play = dynamic_cast<HelloWorld*>(h.director()->getRunningScene());
    if (!play) return nullptr;
    for (std::size_t k = 0; k + 1 < ticks.size(); ++k) {
        stepToTick(h, play, ticks[k] - 1);
        h.step(2);
        h.tap(270, 600);
    }
    stepToTick(h, play, ticks.back() - 1);
    h.tap(270, 600);  // 0.1 s later: the frame of the next tick
    h.step(5);
    return play->getPlay().wheelPins().size() == 27 ? play : nullptr;
}

std::vector<int> levelRun() {
    wheel::check::Options options;
    options.pinSide = engine::Sprite::create(wheel::look::kPin)->getContentSize().width;
    return wheel::check::checkLevel(kLevel, options).ticks;
}

void setUp(engine::testing::Harness& h) {
    registerJfczGame();
    wheel::Jfcz_getsound = 0;  // no sounds: the audio back end is not under test
    wheel::Jfcz_getmusic = 0;
    h.settings()->setIntegerForKey(wheel::keys::kPresentLevel, kLevel);
    h.run(engine::Scene::create());
}

void BM_WheelLastAttachmentFrame(benchmark::State& state) {
    engine::testing::Harness h;
    setUp(h);
    const std::vector<int> ticks = levelRun();
    if (ticks.size() != 18) {
        state.SkipWithError("no run for level 208");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        HelloWorld* play = beforeLastAttachment(h, ticks);
        if (!play) {
            state.SkipWithError("the run did not reach its last pin");
            break;
        }
        state.ResumeTiming();
        h.step();
        state.PauseTiming();
        if (play->getPlay().state() != wheel::PlayState::Won) state.SkipWithError("the last pin did not win");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WheelLastAttachmentFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_WheelDrawLastAttachment(benchmark::State& state) {
    engine::testing::Harness h;
    setUp(h);
    HelloWorld* play = beforeLastAttachment(h, levelRun());
    if (!play) {
        state.SkipWithError("the run did not reach its last pin");
        return;
    }
    h.step();
    bench::drawFrames(state, h);
}
BENCHMARK(BM_WheelDrawLastAttachment)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WheelDrawFullMap(benchmark::State& state) {
    engine::testing::Harness h;
    registerJfczGame();
    h.settings()->setIntegerForKey(wheel::keys::kMaxLevel, 300);
    h.run(JfczLevel::createScene());
    h.advance(1.1f);  // the opening scroll
    bench::drawFrames(state, h);
}
BENCHMARK(BM_WheelDrawFullMap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
