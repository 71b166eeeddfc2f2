// Drawing the system's own busiest screens, one 540 x 960 frame at a time on
// one core: the hall (ten picture buttons with their texts over a full-screen
// picture) and the jewel store over the hall (a dimming layer, the framed
// panel, a clipped list of six rows with pictures, texts and buttons). The
// desktop window needs 60 of them a second.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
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

void drawFrames(benchmark::State& state, bool withStore) {
    engine::testing::Harness h;
    h.run(HallScene::createScene());
    if (withStore) {
        fillCatalogue();
        h.runningScene()->addChild(Store::create(), 15);
    }
    h.step();
    engine::Renderer* renderer = h.renderer();
    engine::Director* director = h.director();
    for (auto _ : state) {
        director->drawScene(renderer);
        benchmark::DoNotOptimize(renderer->getPixels());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    gShopGoods.clear();
}

void BM_RenderHall(benchmark::State& state) { drawFrames(state, false); }
BENCHMARK(BM_RenderHall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderStoreOverHall(benchmark::State& state) { drawFrames(state, true); }
BENCHMARK(BM_RenderStoreOverHall)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
