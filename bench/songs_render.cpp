// Drawing the tiles-to-songs screens with the software renderer, one 540 x
// 960 frame at a time: the play screen right after song 3's pass-2 build,
// when every tile of both passes (over 4,000, most far off screen) is still
// in the holder, and the song list with its eleven rows under the panel.
#include <benchmark/benchmark.h>

#include "bench/DrawFrames.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwLayerGame.h"
#include "games/songs/DtwSelectQU.h"

namespace {

void BM_SongsRenderPlayAfterPassTwo(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(DtwLayerGame::scene(3));
    h.step();
    auto* game = dynamic_cast<DtwLayerGame*>(h.runningScene()->getChildren().front());
    game->begin(nullptr);
    const int R = songs::rowsPerPass(game->play().sequence().song());
    game->play().setDistance(R * 240.0f - 1);
    game->getHolder()->setPositionY(-(R - 3) * 240.0f);
    game->update(DtwLayerGame::kTickSeconds);
    game->unscheduleAllCallbacks();
    if (!game->play().pass2Built()) state.SkipWithError("pass 2 was not built");
    state.counters["tiles"] = static_cast<double>(game->getHolder()->getChildrenCount());
    bench::drawFrames(state, h);
    DtwBlock::clearBlocksArray();
}
BENCHMARK(BM_SongsRenderPlayAfterPassTwo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SongsRenderSongList(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(DtwSelectQU::scene());
    h.step();
    bench::drawFrames(state, h);
}
BENCHMARK(BM_SongsRenderSongList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
