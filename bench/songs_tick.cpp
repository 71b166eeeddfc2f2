// The tiles-to-songs play layer's logic in its busiest moments, without
// drawing: a steady tick in which four tiles leave the list below the screen,
// a hold grows, a tap lands and a star is due (the layer's tap handler called
// as the touch listener is; and once more with the engine's whole touch
// dispatch, which orders the listeners by walking the scene's ~2,000 nodes);
// and song 3's pass-2 build tick, which makes the 2,004 tiles of its second
// pass in one go.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/base/Random.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwLayerGame.h"

namespace {

using Clock = std::chrono::steady_clock;

// A play layer of `song` on the running scene, begun.
DtwLayerGame* begun(engine::testing::Harness& h, int song) {
    DtwBlock::clearBlocksArray();
    DtwLayerGame* game = DtwLayerGame::create(song);
    if (!game) return nullptr;
    h.runningScene()->addChild(game);
    game->begin(nullptr);
    return game;
}

engine::Vec2 worldOf(DtwLayerGame* game, int position, float dx, float dy) {
    const engine::Rect& box = game->play().tiles()[position].box;
    return engine::Vec2(box.getMinX() + dx, box.getMinY() + dy + game->getHolder()->getPositionY());
}

// One tap handed to the layer's own touch listener, as the dispatcher hands it.
void tapLayer(DtwLayerGame* game, const engine::Vec2& at) {
    engine::RefPtr<engine::Touch> touch(new engine::Touch());
    touch->release();
    touch->setTouchInfo(0, at.x, at.y);
    engine::RefPtr<engine::EventTouch> event(new engine::EventTouch());
    event->release();
    if (game->getTouchListener()->onTouchBegan(touch.get(), event.get()) && game->getTouchListener()->onTouchEnded)
        game->getTouchListener()->onTouchEnded(touch.get(), event.get());
}

void busiestTick(benchmark::State& state, bool throughDispatch) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    const float rowH = 240;
    for (auto _ : state) {
        engine::csrand(8);
        DtwLayerGame* game = begun(h, 8);
        if (!game) {
            state.SkipWithError("no song 8");
            return;
        }
        // The first hold among the searched tiles, the black tiles before it
        // tapped, then the holder moved so that every row below the hold has
        // left the screen while the hold is held.
        const auto& tiles = game->play().tiles();
        int hold = -1;
        for (int i = 1; i < 49 && hold < 0; ++i)
            if (tiles[i].colour == songs::TileColour::Black && tiles[i].box.size.height > rowH && i > 8) hold = i;
        if (hold < 0) {
            state.SkipWithError("no hold among the first tiles");
            return;
        }
        for (int i = 1; i < hold; ++i) {
            if (tiles[i].colour != songs::TileColour::Black) continue;
            const engine::Vec2 p = worldOf(game, i, 60, 60);
            h.tap(p.x, p.y);
        }
        const engine::Vec2 holdAt = worldOf(game, hold, 60, 10);
        h.touchDown(holdAt.x, holdAt.y, 1);
        const float holdRow = tiles[hold].box.getMinY() / rowH;
        game->getHolder()->setPositionY(-holdRow * rowH - 10);
        int tap = -1;
        for (int i = hold + 1; i < 49 && tap < 0; ++i)
            if (tiles[i].colour == songs::TileColour::Black && tiles[i].box.size.height <= rowH) tap = i;
        const engine::Vec2 tapAt = worldOf(game, tap, 60, 60);
        game->play().setDistance(0.3f * game->play().sequence().songLength);
        const std::size_t listed = DtwBlock::getBlocksArray().size();
        const int score = game->play().score();

        const auto start = Clock::now();
        if (throughDispatch) h.tap(tapAt.x, tapAt.y);
        else tapLayer(game, tapAt);
        game->update(DtwLayerGame::kTickSeconds);
        game->mySchedule1(1.0f / 60);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        if (DtwBlock::getBlocksArray().size() != listed - 4) state.SkipWithError("not four removals");
        if (game->play().starsEarned() != 1) state.SkipWithError("no star");
        if (!game->play().hold().active) state.SkipWithError("no hold");
        if (game->play().score() != score + 1) state.SkipWithError("no tap");
        h.touchUp(holdAt.x, holdAt.y, 1);
        game->removeFromParentAndCleanup(true);
        DtwBlock::clearBlocksArray();
        engine::AutoreleasePool::getInstance()->clear();
    }
}
void BM_SongsBusiestTick(benchmark::State& state) { busiestTick(state, false); }
BENCHMARK(BM_SongsBusiestTick)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

void BM_SongsBusiestTickThroughTouchDispatch(benchmark::State& state) { busiestTick(state, true); }
BENCHMARK(BM_SongsBusiestTickThroughTouchDispatch)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(300);

void BM_SongsPassTwoBuildTick(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    for (auto _ : state) {
        DtwLayerGame* game = begun(h, 3);
        if (!game) {
            state.SkipWithError("no song 3");
            return;
        }
        const int R = songs::rowsPerPass(game->play().sequence().song());
        game->play().setDistance(R * 240.0f - 1);
        const std::size_t listed = DtwBlock::getBlocksArray().size();

        const auto start = Clock::now();
        game->update(DtwLayerGame::kTickSeconds);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        if (!game->play().pass2Built()) state.SkipWithError("pass 2 was not built");
        if (DtwBlock::getBlocksArray().size() < listed + 2004 - 4) state.SkipWithError("not 2,004 tiles");
        game->removeFromParentAndCleanup(true);
        DtwBlock::clearBlocksArray();
        engine::AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_SongsPassTwoBuildTick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

}  // namespace
