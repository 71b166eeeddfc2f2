// One frame of a particle system holding 2,000 live particles: the update
// (aging, motion, colour, size, spin) and the drawing data the renderer
// reads. Goal: under 1 ms per frame for either emitter mode.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"

namespace {

void BM_FrameOfTwoThousandParticles(benchmark::State& state) {
    engine::RefPtr<engine::ParticleSystem> s(engine::ParticleSystem::createWithTotalParticles(2000));
    s->setRandomSeed(1);
    s->setEmitterMode(state.range(0) == 0 ? engine::ParticleSystem::Mode::GRAVITY
                                          : engine::ParticleSystem::Mode::RADIUS);
    s->setLife(1e6f);  // nobody dies, so every frame moves all 2,000
    s->setAngleVar(360);
    s->setSpeed(80);
    s->setSpeedVar(20);
    s->setGravity(engine::Vec2(0, -100));
    s->setRadialAccel(-60);
    s->setTangentialAccel(15);
    s->setStartRadius(200);
    s->setEndRadius(0);
    s->setRotatePerSecond(90);
    s->setStartSize(20);
    s->setEndSize(5);
    s->setStartSpinVar(180);
    s->setEndSpinVar(180);
    s->setStartColor(engine::Color4F(1, 0.5f, 0.2f, 1));
    s->setEndColor(engine::Color4F(0, 0, 0, 0));
    s->addParticles(2000);
    std::vector<engine::ParticleSystem::Quad> quads;
    for (auto _ : state) {
        s->update(1.0f / 60);
        s->getQuads(quads);
        benchmark::DoNotOptimize(quads.data());
    }
    if (s->getParticleCount() != 2000) state.SkipWithError("particles died");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2000);
}
BENCHMARK(BM_FrameOfTwoThousandParticles)->Arg(0)->Arg(1)->ArgName("radiusMode")->Unit(benchmark::kMicrosecond);

}  // namespace
