// Particle frames: a system holding 2,000 live particles, and the first
// frame of a hundred small bursts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleExamples.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using engine::Node;
using engine::ParticleSystem;
using engine::RefPtr;
using engine::Vec2;

// One frame of a particle system holding 2,000 live particles: the update
// (aging, motion, colour, size, spin) and the drawing data the renderer
// reads. Goal: under 1 ms per frame for either emitter mode.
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

// The first frame of 100 explosion bursts, as a large star removal makes
// them: each a 300-particle ParticleExplosion with the stars game's
// settings, emitting its first 50 particles in one 1/60 s update. Made and
// destroyed outside the timing (their stores go back to the pool, as in the
// game, so the next round writes to memory already in use). Goal: 60 us.
void BM_FirstFrameOfHundredBursts(benchmark::State& state) {
    constexpr int kBursts = 100;
    RefPtr<Node> parent(Node::create());
    parent->setPosition(Vec2(30, 200));
    const engine::Color4F tint(0.2f, 0.6f, 1.0f, 1.0f);
    std::vector<RefPtr<ParticleSystem>> bursts;
    bursts.reserve(kBursts);
    for (auto _ : state) {
        for (int i = 0; i < kBursts; ++i) {
            ParticleSystem* burst = engine::ParticleExplosion::createWithTotalParticles(300);
            burst->setStartColor(tint);
            burst->setEndColor(tint);
            burst->setStartColorVar(engine::Color4F(0, 0, 0, 1));
            burst->setEndColorVar(engine::Color4F(0, 0, 0, 1));
            burst->setLife(1.5f);
            burst->setStartSize(20);
            burst->setGravity(Vec2(0, -300));
            burst->setSpeed(200);
            burst->setSpeedVar(10);
            burst->setPosition(Vec2(static_cast<float>(i % 10) * 54, static_cast<float>(i / 10) * 54));
            parent->addChild(burst);
            bursts.emplace_back(burst);
        }
        const auto start = std::chrono::steady_clock::now();
        for (const auto& burst : bursts) burst->update(1.0f / 60);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (const auto& burst : bursts) {
            if (burst->getParticleCount() != 50) state.SkipWithError("a burst did not emit 50");
        }
        parent->removeAllChildrenWithCleanup(true);
        bursts.clear();
        engine::AutoreleasePool::getInstance()->clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBursts * 50);
}
BENCHMARK(BM_FirstFrameOfHundredBursts)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
