// The bubble shooter's busiest frame and its drawing.
//
// BM_BubblePopAndFallLogic/board and BM_BubblePopAndFallFrame/board: the
// frame in which a shot resolves on the harness, its logic alone and the
// whole frame (with the tree's visit, drawing nothing): the loaded bubble
// reaches its cell and pops a group of 13 or 14 (every one pops early and
// again in the pop pass, each time with its burst armature and sound), 26 or
// 25 bubbles that hung from the group fall (each +5 points, and so one save
// of the player data with its settings flush per bubble), the next bubble
// jumps on and both armatures play; timers, actions and the store's end of
// frame included. On board 1 row 0 empties, so the level-clear banner starts
// in the same frame.
//
// BM_BubbleSceneDraw: the scene with layout 0, the aiming guide and the HUD,
// drawn by the software renderer into a 540 x 960 frame.
#include <benchmark/benchmark.h>

#include "bench/DrawFrames.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/bubbles/BubbleLayer.h"
#include "games/bubbles/GameScene.h"
#include "games/bubbles/PropLayer.h"
#include "games/bubbles/UserGData.h"

namespace {

const engine::Vec2 kStraightUp(270, 600);

// The two boards of the busiest frame, both of colour 1 where the shot
// pops and of the other six colours elsewhere.
// Middle (0): rows 0 to 2 hang from the top; row 3 and a chain (4,4) …
// (6,4) are colour 1; rows 4 to 6 hang only from row 3. The shot pops 13
// and 26 fall.
// Top (1): row 0 and a chain (1,4) … (3,4) are colour 1; rows 1 to 3 hang
// from row 0 only. The shot pops 14, 25 fall and the board is clear.
bubbles::BubbleBoard popAndFallBoard(int which) {
    const int onesRow = which == 0 ? 3 : 0;
    const int lastRow = which == 0 ? 6 : 3;
    bubbles::BubbleBoard board;
    for (int r = 0; r <= lastRow; ++r) {
        for (int c = 0; c < bubbles::kColumns; ++c) {
            if (!bubbles::isUsableCell(r, c)) continue;
            const bool one = r == onesRow || (r > onesRow && c == 4);
            board.set(r, c, one ? 1 : 2 + (r + c) % 6);
        }
    }
    return board;
}

void shoot(engine::testing::Harness& h, engine::Vec2 at) {
    h.touchDown(at.x, at.y);
    h.touchUp(at.x, at.y);
}

// What one iteration times: the whole frame (drawing nothing), or only its
// logic.
enum class Part { Frame, Logic };

void popAndFall(benchmark::State& state, Part part) {
    engine::testing::Harness h;
    UserGData::resetInstance();
    GameScene* scene = GameScene::create();
    h.run(scene);
    h.advance(1.5f);
    BubbleLayer* layer = scene->getBubbleLayer();
    PropLayer* hud = scene->getPropLayer();
    engine::Director* director = h.director();
    const bool clears = state.range(0) == 1;
    const bubbles::BubbleBoard board = popAndFallBoard(static_cast<int>(state.range(0)));
    const int popped = clears ? 14 : 13;
    const int fallen = clears ? 25 : 26;
    const int before = board.count() + 1;
    const int expected = before - popped - fallen;
    state.counters["pops"] = popped;
    state.counters["falls"] = fallen;
    state.SetLabel(clears ? "top: the board clears" : "middle");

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
        hud->setTime(60);
        layer->setLevel(0);  // a clear places layout 1 each time
        layer->showBoard(board);
        layer->getReady()->showType(1);
        shoot(h, kStraightUp);
        h.step(frames - 1);
        if (layer->getBoard().count() != before) state.SkipWithError("the shot resolved early");
        state.ResumeTiming();

        if (part == Part::Frame) {
            h.step();
        } else {
            // The director's frame without its drawing: timers and updates,
            // actions (the snap's last one resolves the shot), the score
            // label laid out as the HUD is drawn, the store's end of frame.
            const float dt = static_cast<float>(director->getAnimationInterval());
            director->getScheduler()->update(dt);
            director->getActionManager()->update(dt * director->getScheduler()->getTimeScale());
            hud->visit(nullptr, engine::AffineTransform::IDENTITY, 0);
            engine::SettingsStore::getInstance()->endFrame();
        }

        state.PauseTiming();
        if (part == Part::Logic) {
            director->drawScene(nullptr);
            engine::AutoreleasePool::getInstance()->clear();
        }
        if (layer->getBoard().count() != expected) state.SkipWithError("the shot did not resolve in its frame");
        h.advance(2);  // the fades and falls end
        if (auto* recording = dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->getBackend()))
            recording->clearCalls();  // the test back end's record, not the game's
        state.ResumeTiming();
    }
}

void BM_BubblePopAndFallLogic(benchmark::State& state) { popAndFall(state, Part::Logic); }
BENCHMARK(BM_BubblePopAndFallLogic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BubblePopAndFallFrame(benchmark::State& state) { popAndFall(state, Part::Frame); }
BENCHMARK(BM_BubblePopAndFallFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
