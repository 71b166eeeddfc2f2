// The falling-block screen's logic in its busiest frames, without drawing:
//  - a lock that clears four rows in the endless mode and crosses a speed
//    tier (the notice starts), then the spawn and the preview's update;
//  - a tick of the task mode's end bonus with its 300-particle burst, and a
//    frame later with the bursts in flight.
// Goal: each under 0.17 ms on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/blocks/ElsfkBackgroundBoard.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkKeys.h"

namespace {

// Runs frames (the harness draws nothing) until `changed` holds after one,
// and gives the time of that frame in seconds; -1 when it never did.
double timeTheFrameThat(engine::testing::Harness& h, const std::function<bool()>& changed) {
    for (int frame = 0; frame < 600; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        h.step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (changed()) return seconds;
    }
    return -1;
}

// Kinds of the pieces the setup plays: a vertical I at the left wall, eight
// Os over columns 1 … 8 (two layers), and the I that clears the four rows.
const std::vector<int> kKinds = {2, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 3, 4};

void lockAt(ElsfkBackgroundBoard* well, int column) {
    for (int i = 0; i < column; ++i) well->left();
    while (well->well().piece() && !well->well().piece()->isLanded(well->well().rows())) well->tetrominoMove();
    well->setNextTetromino();
}

void BM_BlocksFourRowClearFrame(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    for (auto _ : state) {
        size_t next = 0;
        engine::setCRandFunction([&] { return kKinds[next++ % kKinds.size()]; });
        blocks::reset();
        blocks::selectGameType = 0;
        ElsfkGamesScence* game = ElsfkGamesScence::create();
        h.runningScene()->addChild(game);
        ElsfkBackgroundBoard* well = game->getWell();
        lockAt(well, 9);
        for (int layer = 0; layer < 2; ++layer)
            for (int column = 1; column <= 7; column += 2) lockAt(well, column);
        game->onAddScore(4);
        game->onAddScore(4);
        game->onAddScore(4);
        game->onAddScore(4);
        game->onAddScore(3);
        game->onAddScore(2);  // 490: the clear crosses into tier 2
        while (!well->well().piece()->isLanded(well->well().rows())) well->tetrominoMove();
        well->stopAllActions();
        well->tetrominoMove();  // it has landed: the landing wait begins

        // The frame the wait ends in: lock, clear, tier notice, spawn, preview.
        const double seconds = timeTheFrameThat(h, [&] { return game->getScore() == 590; });
        if (seconds < 0 || game->getRowsTotal() != 21 + 4) {
            state.SkipWithError("the four rows were not cleared");
            return;
        }
        state.SetIterationTime(seconds);
        game->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance()->clear();
        engine::setCRandFunction({});
    }
}
BENCHMARK(BM_BlocksFourRowClearFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The task screen of level 1 won with `steps` steps left, its count started.
ElsfkGamesScence* bonusScreen(engine::testing::Harness& h, int stepsLeft) {
    blocks::reset();
    blocks::selectGameType = 3;
    h.settings()->setIntegerForKey(blocks::keys::kAtPresentLevel, 1);
    ElsfkGamesScence* game = ElsfkGamesScence::create();
    h.runningScene()->addChild(game);
    for (int i = 0; i < 10 - stepsLeft; ++i) game->getWell()->addNewTetromino();
    game->onAddScore(1);
    game->onAddScore(1);
    h.advance(2.05f);  // the count is scheduled; its first tick is 0.3 s away
    return game;
}

void BM_BlocksBonusTickFrame(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    for (auto _ : state) {
        ElsfkGamesScence* game = bonusScreen(h, 10);
        // The frame of the first tick: score, steps, bar, stars, a burst of 300.
        const double seconds = timeTheFrameThat(h, [&] { return game->getScore() == 70; });
        if (seconds < 0) {
            state.SkipWithError("no bonus tick ran");
            return;
        }
        state.SetIterationTime(seconds);
        game->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_BlocksBonusTickFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The frames of the whole count of ten ticks, on average: the bursts of the
// ticks before in flight (their particles born, moving, fading).
void BM_BlocksBonusCountFrames(benchmark::State& state) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    constexpr int kFrames = 200;  // 3.3 s: ten ticks and the victory check
    for (auto _ : state) {
        ElsfkGamesScence* game = bonusScreen(h, 10);
        const auto start = std::chrono::steady_clock::now();
        h.step(kFrames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds / kFrames);
        if (game->getScore() != 520) {
            state.SkipWithError("the count did not pay ten ticks");
            return;
        }
        game->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_BlocksBonusCountFrames)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
