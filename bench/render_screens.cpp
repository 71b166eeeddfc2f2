// Drawing the system's own busiest screens, one 540 x 960 frame at a time on
// one core: the hall (ten picture buttons with their texts over a full-screen
// picture), the jewel store over the hall (a dimming layer, the framed
// panel, a clipped list of six rows with pictures, texts and buttons), and
// the classic stars board 0.1 s after a tap removed all 100 stars (100
// bursts, some 26,000 particles, and 100 flying values). The desktop window
// needs 60 of them a second.
//
// SCREEN_PNG=<folder> writes each measured frame there, to see what is drawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/DrawFrames.h"
#include "bench/star_frame_save.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarLook.h"
#include "hall/HallScene.h"
#include "hall/Store.h"
#include "net/ShopGoods.h"

namespace {

void fillCatalogue() {
    gShopGoods.clear();
    const int jewels[] = {60, 300, 680, 1280, 3280, 6480};
    for (int i = 0; i < 6; ++i) {
        ShopGoodsInfo g;
        g.goodsId = i + 1;
        g.name = std::to_string(jewels[i]) + "钻石";
        g.jewels = jewels[i];
        g.price = static_cast<float>(jewels[i]) / 10;
        gShopGoods.push_back(g);
    }
}

int liveParticles(engine::testing::Harness& h) {
    int count = 0;
    h.findAll([&count](engine::Node* n) {
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(n)) count += p->getParticleCount();
        return false;
    });
    return count;
}

void measure(benchmark::State& state, engine::testing::Harness& h, const char* name) {
    if (const char* folder = std::getenv("SCREEN_PNG")) {
        h.snapshot()->saveToPNG(std::string(folder) + "/" + name + ".png");
    }
    bench::drawFrames(state, h);
    state.counters["fills"] = h.renderer()->getDrawCount();
}

void drawFrames(benchmark::State& state, bool withStore) {
    engine::testing::Harness h;
    h.run(HallScene::createScene());
    if (withStore) {
        fillCatalogue();
        h.runningScene()->addChild(Store::create(), 15);
    }
    h.step();
    measure(state, h, withStore ? "store_over_hall" : "hall");
    gShopGoods.clear();
}

void BM_RenderHall(benchmark::State& state) { drawFrames(state, false); }
BENCHMARK(BM_RenderHall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderStoreOverHall(benchmark::State& state) { drawFrames(state, true); }
BENCHMARK(BM_RenderStoreOverHall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderStarsAfterHundredRemoval(benchmark::State& state) {
    engine::testing::Harness h;
    engine::ParticleSystem::setDefaultSeed(1);
    bench::saveFullBlueBoard(h.settings());
    h.run(StarGameLayer::createScene());
    const engine::Vec2 p = stars::positionOfItem(0, 0) + engine::Vec2(27, 27);
    h.tap(p.x, p.y);
    h.advance(0.1f);
    state.counters["particles"] = liveParticles(h);
    measure(state, h, "stars_after_hundred_removal");
}
BENCHMARK(BM_RenderStarsAfterHundredRemoval)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
