// Drawing the tile-matching screens, one 540 x 960 frame at a time on one
// core: the level map (400 buttons with their numbers and stars, 30
// background pairs; the opening scroll done) and the play screen of a full
// 8 x 9 board over the map.
#include <benchmark/benchmark.h>

#include "bench/DrawFrames.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "games/matching/GameData.h"
#include "games/matching/Level.h"
#include "games/matching/levelScene.h"

namespace {

void drawFrames(benchmark::State& state, int playLevel) {
    engine::testing::Harness h;
    matching::GameData::resetInstance();
    h.run(matching::levelScene::create(1));
    h.advance(2.1f);
    if (playLevel > 0) {
        for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<matching::Level*>(n) != nullptr; }))
            static_cast<matching::Level*>(n)->enterGame(playLevel);
        h.step();
    }
    bench::drawFrames(state, h);
    matching::GameData::resetInstance();
}

void BM_RenderMatchingMap(benchmark::State& state) { drawFrames(state, 0); }
BENCHMARK(BM_RenderMatchingMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderMatchingPlay(benchmark::State& state) { drawFrames(state, 150); }
BENCHMARK(BM_RenderMatchingPlay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
