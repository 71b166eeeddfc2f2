// What a settings flush costs the frame, and how long until it is on disk.
// Stores of 1,000 keys (several games' saved boards) and 22,000 keys (a
// sudoku player with a saved board on every level).
//   BM_FlushFrameCost: one changed key, flush(), the end of the frame (the
//     hand-over to the writer thread), on the frame's thread. Goals: under
//     0.2 ms at 1,000 keys, under 1 ms at 22,000.
//   BM_BoardSaveFrameCost: a sudoku board save (81 keys) and its flush.
//   BM_TwentyFlushesInOneFrame: the bubble shooter's fall of twenty bubbles.
//   BM_TimeUntilOnDisk: from flush() until the file holds the value (the
//     writer's whole write: serialising, fsync, rename). Goal: under 100 ms
//     at 22,000 keys.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace {

using engine::SettingsStore;

// A store of `keys` saved-board cells in a fresh folder, already on disk.
class Store {
public:
    explicit Store(benchmark::State& state, int keys) {
        _dir = (std::filesystem::temp_directory_path() / "games-bench-XXXXXX").string();
        if (!::mkdtemp(_dir.data())) {
            state.SkipWithError("no temporary folder");
            return;
        }
        engine::FileUtils::getInstance()->setWritablePath(_dir + "/");
        SettingsStore::resetInstance();
        store = SettingsStore::getInstance();
        for (int i = 0; i < keys; ++i) {
            if (i % 3 == 0) {
                store->setStringForKey(cellKey(i), "星星消除");
            } else {
                store->setIntegerForKey(cellKey(i), i);
            }
        }
        store->flush();
        if (!store->waitForWrites()) state.SkipWithError("the first write failed");
    }
    ~Store() {
        SettingsStore::resetInstance();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    static std::string cellKey(int i) {
        char key[40];
        std::snprintf(key, sizeof key, "nine_row%d_%d_col_%d", (i / 9) % 9, i % 9, i / 81);
        return key;
    }
    SettingsStore* store = nullptr;

private:
    std::string _dir;
};

// One frame that changes one key and flushes.
void frameWithOneFlush(SettingsStore* store, int n) {
    store->setIntegerForKey("present_level", n);
    store->flush();
    store->endFrame();
}

void BM_FlushFrameCost(benchmark::State& state) {
    Store s(state, static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) frameWithOneFlush(s.store, ++n);
    if (!s.store->waitForWrites()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_FlushFrameCost)->Arg(1000)->Arg(22000)->Unit(benchmark::kMicrosecond);

void BM_BoardSaveFrameCost(benchmark::State& state) {
    Store s(state, static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (int cell = 0; cell < 81; ++cell) s.store->setIntegerForKey(Store::cellKey(cell), (n + cell) % 10);
        s.store->flush();
        s.store->endFrame();
    }
    if (!s.store->waitForWrites()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_BoardSaveFrameCost)->Arg(1000)->Arg(22000)->Unit(benchmark::kMicrosecond);

void BM_TwentyFlushesInOneFrame(benchmark::State& state) {
    Store s(state, static_cast<int>(state.range(0)));
    int score = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            s.store->setIntegerForKey("history_max_point", score += 5);
            s.store->flush();
        }
        s.store->endFrame();
    }
    if (!s.store->waitForWrites()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_TwentyFlushesInOneFrame)->Arg(22000)->Unit(benchmark::kMicrosecond);

void BM_TimeUntilOnDisk(benchmark::State& state) {
    Store s(state, static_cast<int>(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        frameWithOneFlush(s.store, ++n);
        if (!s.store->waitForWrites()) state.SkipWithError("a write failed");
    }
}
BENCHMARK(BM_TimeUntilOnDisk)->Arg(1000)->Arg(22000)->Unit(benchmark::kMillisecond);

}  // namespace
