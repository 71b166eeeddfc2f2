// The sudoku screens' busiest frames, on a settings store that holds every
// variant's saved boards (about 22,000 keys: a player with a saved board on
// every level).
//   BM_SudokuDigitEntryFrame: a digit entered on the 9x9 play screen with
//     conflicts and pencil digits on the board: the entry, the 81 cells
//     repainted, the 81 cell keys written and flushed, then the frame step
//     (the digit's pop), without drawing and without the flush's hand-over
//     to the store's writer. Goal: under 0.17 ms.
//   BM_SudokuBoardFlushFrameCost: that hand-over alone, after the 81 writes
//     of a board save: flush() and the end of the frame.
//   BM_SudokuDrawPlayScreen, BM_SudokuDrawFourMap: one 540 x 960 frame of
//     the 9x9 play screen (board, pencils, pad) and of the 4x4 level map
//     (160 buttons, best times). Goal: at least 240 frames a second each.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/DrawFrames.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/sudoku/SuduGame.h"
#include "games/sudoku/SuduGameScene.h"
#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLevel.h"

namespace {

namespace keys = sudoku::keys;

// Every level of every variant with a saved board, its clock and best time.
int fillSavedBoards(engine::SettingsStore* store) {
    int written = 0;
    for (int code : {sudoku::kFour, sudoku::kSix, sudoku::kNine, sudoku::kX}) {
        const sudoku::Variant& v = *sudoku::findVariant(code);
        for (int level = 1; level <= v.levelCount; ++level) {
            for (int r = 0; r < v.n; ++r)
                for (int c = 0; c < v.n; ++c) store->setIntegerForKey(keys::cellKey(v, r, c, level), (r + c) % v.n);
            store->setIntegerForKey(keys::continueKey(v, level), level);
            store->setIntegerForKey(keys::timeKey(v, level), 60 + level);
            store->setIntegerForKey(keys::bestTimeKey(v, level), 50 + level);
            written += v.cells() + 3;
        }
    }
    store->setIntegerForKey(keys::kYxIsSelect, 1);  // no sounds: the audio back end is not under test
    store->flush();
    store->endFrame();
    store->waitForWrites();
    return written;
}

// The 9x9 play screen of level 1 in sign mode, with pencil digits on the
// first twenty open cells and conflicts among them.
SuduGameScene* busyNineScreen(engine::testing::Harness& h) {
    registerSuduGame();
    auto* store = h.settings();
    fillSavedBoards(store);
    store->setIntegerForKey(keys::kSuWhichGame, sudoku::kNine);
    store->setIntegerForKey(keys::kPresentLevel, 1);
    h.run(SuduGameScene::createScene());
    h.step();
    SuduGameScene* screen = nullptr;
    for (engine::Node* node : h.findAll([](engine::Node* n) { return dynamic_cast<SuduGameScene*>(n) != nullptr; }))
        screen = static_cast<SuduGameScene*>(node);
    if (!screen) return nullptr;
    screen->signClick();
    const sudoku::SuduBoard& board = screen->getPlay().board();
    int pencils = 0;
    for (int i = 0; i < board.cellCount() && pencils < 20; ++i) {
        if (board.cell(i).given) continue;
        const sudoku::Variant& v = screen->getVariant();
        const engine::Vec2 p = sudoku::cellPosition(v, i / 9, i % 9, engine::testing::Harness::kDesignHeight);
        h.tap(p.x, p.y);
        screen->fillGrid(1 + pencils % 3);  // repeats in rows and boxes
        ++pencils;
    }
    h.step();
    return screen;
}

void BM_SudokuDigitEntryFrame(benchmark::State& state) {
    engine::testing::Harness h;
    SuduGameScene* screen = busyNineScreen(h);
    if (!screen) {
        state.SkipWithError("no play screen");
        return;
    }
    auto* store = h.settings();
    engine::Scheduler* scheduler = h.director()->getScheduler();
    int k = 0;
    for (auto _ : state) {
        screen->fillGrid(1 + k++ % 9);
        scheduler->update(1.0f / 60);
        state.PauseTiming();
        store->endFrame();  // the flush's hand-over, measured below
        state.ResumeTiming();
    }
    if (screen->getView().pencilCount() < 20) state.SkipWithError("the pencils went");
    store->waitForWrites();
}
BENCHMARK(BM_SudokuDigitEntryFrame)->Unit(benchmark::kMicrosecond);

void BM_SudokuBoardFlushFrameCost(benchmark::State& state) {
    engine::testing::Harness h;
    auto* store = h.settings();
    const int keysStored = fillSavedBoards(store);
    const sudoku::Variant& v = *sudoku::findVariant(sudoku::kNine);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++n;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) store->setIntegerForKey(keys::cellKey(v, r, c, 1), (r + c + n) % 10);
        state.ResumeTiming();
        store->flush();
        store->endFrame();
    }
    store->waitForWrites();
    state.counters["keys"] = keysStored;
}
BENCHMARK(BM_SudokuBoardFlushFrameCost)->Unit(benchmark::kMicrosecond);

void BM_SudokuDrawPlayScreen(benchmark::State& state) {
    engine::testing::Harness h;
    if (!busyNineScreen(h)) {
        state.SkipWithError("no play screen");
        return;
    }
    bench::drawFrames(state, h);
}
BENCHMARK(BM_SudokuDrawPlayScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SudokuDrawFourMap(benchmark::State& state) {
    engine::testing::Harness h;
    registerSuduGame();
    auto* store = h.settings();
    fillSavedBoards(store);
    store->setIntegerForKey(keys::kSuWhichGame, sudoku::kFour);
    store->setIntegerForKey(keys::currentLevelKey(*sudoku::findVariant(sudoku::kFour)), 80);
    h.run(SuduLevel::createScene());
    h.advance(1.1f);  // the opening scroll
    bench::drawFrames(state, h);
}
BENCHMARK(BM_SudokuDrawFourMap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
