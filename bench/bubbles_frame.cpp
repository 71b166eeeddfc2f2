// The bubble shooter's busiest frame and its drawing.
//
// BM_BubblePopAndFallFrame/rows: the frame in which a shot resolves on the
// harness (no drawing): the loaded bubble reaches its cell and pops a group
// of rows + 11 (row 0, a chain down the middle and the shot; every one pops
// early and again in the pop pass, each time with its burst armature and
// sound), after which the bubbles that hung from row 0 fall (25 with 3 rows,
// 34 with 4; each +5 points, and so one save of the player data with its
// settings flush per bubble), the next bubble jumps on and both armatures
// play; the frame's timers, actions, tree visit and the store's end of frame
// included. Row 0 empties, so the level-clear banner starts in the same frame.
//
// BM_BubbleSceneDraw: the scene with layout 0, the aiming guide and the HUD,
// drawn by the software renderer into a 540 x 960 frame.
#include <benchmark/benchmark.h>

#include "bench/DrawFrames.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/testing/Harness.h"
#include "games/bubbles/BubbleLayer.h"
#include "games/bubbles/GameScene.h"
#include "games/bubbles/PropLayer.h"
#include "games/bubbles/UserGData.h"

namespace {

const engine::Vec2 kStraightUp(270, 600);

// Row 0 and a chain (1,4) … (rows,4) of colour 1; rows 1 to `rows`
// otherwise of the other colours, hanging from row 0 only.
bubbles::BubbleBoard popAndFallBoard(int rows) {
    bubbles::BubbleBoard board;
    for (int c = 0; c < bubbles::kColumns; ++c) board.set(0, c, 1);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < bubbles::kColumns; ++c)
            if (bubbles::isUsableCell(r, c)) board.set(r, c, c == 4 ? 1 : 2 + (r + c) % 6);
    return board;
}

void shoot(engine::testing::Harness& h, engine::Vec2 at) {
    h.touchDown(at.x, at.y);
    h.touchUp(at.x, at.y);
}

void BM_BubblePopAndFallFrame(benchmark::State& state) {
    engine::testing::Harness h;
    UserGData::resetInstance();
    GameScene* scene = GameScene::create();
    h.run(scene);
    h.advance(1.5f);
    BubbleLayer* layer = scene->getBubbleLayer();
    const int rows = static_cast<int>(state.range(0));
    const bubbles::BubbleBoard board = popAndFallBoard(rows);
    const int popped = 10 + rows + 1;
    const int before = board.count() + 1;
    const int expected = 0;  // everything hung from row 0
    state.counters["pops"] = popped;
    state.counters["falls"] = before - popped;

    // Frames from the release to the one that resolves the shot.
    layer->showBoard(board);
    layer->getReady()->showType(1);
    shoot(h, kStraightUp);
    int frames = 0;
    while (layer->getBoard().count() != expected && frames < 200) {
        h.step();
        ++frames;
    }
    if (layer->getBoard().count() != expected) {
        state.SkipWithError("the shot did not pop and drop the board");
        return;
    }
    h.advance(2);

    for (auto _ : state) {
        state.PauseTiming();
        scene->getPropLayer()->setTime(60);
        layer->setLevel(0);  // every iteration clears layout 0 and places layout 1
        layer->showBoard(board);
        layer->getReady()->showType(1);
        shoot(h, kStraightUp);
        h.step(frames - 1);
        if (layer->getBoard().count() != before) state.SkipWithError("the shot resolved early");
        state.ResumeTiming();

        h.step();

        state.PauseTiming();
        if (layer->getBoard().count() != expected) state.SkipWithError("the shot did not resolve in its frame");
        h.advance(2);  // the fades and falls end
        if (auto* recording = dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->getBackend()))
            recording->clearCalls();  // the test back end's record, not the game's
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BubblePopAndFallFrame)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_BubbleSceneDraw(benchmark::State& state) {
    engine::testing::Harness h;
    UserGData::resetInstance();
    GameScene* scene = GameScene::create();
    h.run(scene);
    h.advance(1.5f);
    h.touchDown(200, 600);
    h.touchMove(200, 600);  // the guide
    h.step();
    if (!scene->getBubbleLayer()->getChildByTag(100)) {
        state.SkipWithError("no guide");
        return;
    }
    bench::drawFrames(state, h);
}
BENCHMARK(BM_BubbleSceneDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
