// The sliding puzzle's 10 x 10 play screen: its busiest frame without
// drawing (a swipe that shifts nine tiles, the win test and the colouring of
// the hundred cells, then the frame's timers and actions; goal: under
// 0.17 ms), the read and check of the 10 x 10 level file at screen open, the
// whole screen's making, and the drawing of the screen (goal: 240 frames a
// second or more).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/DrawFrames.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/sliding/HRBoard.h"
#include "games/sliding/HRGameLayer.h"
#include "games/sliding/HRGameScene.h"
#include "games/sliding/HRKeys.h"
#include "games/sliding/HRLevelFile.h"
#include "games/sliding/HRRules.h"

namespace {

constexpr int kSize = 10;

// Level 1 of a 10 x 10 file: the goal with its bottom row slid one cell to
// the right (the blank at the bottom left) and 1 and 2 swapped, so that no
// swipe along the bottom row ever solves it.
std::string benchLevelFile() {
    sliding::HRBoard board = sliding::HRBoard::goal(kSize);
    board.rightRowAdd(kSize - 1);
    board.set(0, kSize - 1, 2);
    board.set(1, kSize - 1, 1);
    std::string line;
    for (int number : board.numbers()) line += std::to_string(number) + ",";
    line += "\r\n";
    std::string file;
    for (int k = 0; k < sliding::kLevelCount; ++k) file += line;
    return file;
}

void useBenchFile(engine::testing::Harness& h) {
    const std::string root = h.writablePath() + "bench/";
    engine::FileUtils::getInstance()->createDirectory(root + "leltext");
    std::ofstream(root + sliding::levelFileName(kSize), std::ios::binary) << benchLevelFile();
    engine::FileUtils::getInstance()->addSearchPath(root, true);
}

HRGameLayer* openTen(engine::testing::Harness& h) {
    auto* store = h.settings();
    store->setIntegerForKey(sliding::keys::kHrWhichGame, kSize);
    store->setIntegerForKey(sliding::keys::kHrAtPresentLevel, 1);
    store->setIntegerForKey(sliding::keys::kYxIsSelect, 1);  // no sounds: the audio back end is not under test
    HRGameScene::clear();
    h.run(HRGameScene::createScene());
    return HRGameScene::getInstance()->getGameLayer();
}

void BM_SlidingNineTileShiftFrame(benchmark::State& state) {
    engine::testing::Harness h;
    useBenchFile(h);
    HRGameLayer* game = openTen(h);
    if (!game || !game->isLoaded()) {
        state.SkipWithError("the bench level did not load");
        return;
    }
    engine::Scheduler* scheduler = h.director()->getScheduler();
    const float cell = game->getCellSize();
    const float y = 220 + cell / 2;
    const float left = 25 + cell / 2;
    const float right = 25 + cell * (kSize - 0.5f);
    bool toLeft = true;
    for (auto _ : state) {
        // From the far end of the bottom row toward the blank: nine tiles.
        const float from = toLeft ? right : left;
        const float to = toLeft ? from - 60 : from + 60;
        h.touchDown(from, y);
        h.touchUp(to, y);
        scheduler->update(1.0f / 60);
        toLeft = !toLeft;
    }
    if (game->getSteps() != static_cast<int>(state.iterations())) state.SkipWithError("a swipe was not counted");
    if (game->getBoard().at(toLeft ? 0 : kSize - 1, 0) != 0) state.SkipWithError("the row did not shift");
    HRGameScene::clear();
}
BENCHMARK(BM_SlidingNineTileShiftFrame)->Unit(benchmark::kMicrosecond);

void BM_SlidingReadAndCheckTenFile(benchmark::State& state) {
    engine::testing::Harness h;
    auto* files = engine::FileUtils::getInstance();
    const std::string name = sliding::levelFileName(kSize);
    for (auto _ : state) {
        const std::string text = files->getStringFromFile(name);
        const sliding::LevelLine line = sliding::readLevelLine(text, kSize, 100);
        if (!line.ok()) state.SkipWithError("level 100 was refused");
        benchmark::DoNotOptimize(line.numbers.data());
    }
}
BENCHMARK(BM_SlidingReadAndCheckTenFile)->Unit(benchmark::kMicrosecond);

void BM_SlidingOpenTenScreen(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    h.settings()->setIntegerForKey(sliding::keys::kHrWhichGame, kSize);
    h.settings()->setIntegerForKey(sliding::keys::kHrAtPresentLevel, 100);
    for (auto _ : state) {
        HRGameScene::clear();
        engine::Scene* scene = HRGameScene::createScene();
        if (!scene || !HRGameScene::getInstance()->getGameLayer()->isLoaded()) state.SkipWithError("no screen");
        state.PauseTiming();
        HRGameScene::clear();
        engine::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SlidingOpenTenScreen)->Unit(benchmark::kMicrosecond);

void BM_SlidingDrawTenScreen(benchmark::State& state) {
    engine::testing::Harness h;
    HRGameLayer* game = openTen(h);
    if (!game || !game->isLoaded()) {
        state.SkipWithError("the level did not load");
        return;
    }
    h.step();
    bench::drawFrames(state, h);
    HRGameScene::clear();
}
BENCHMARK(BM_SlidingDrawTenScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
