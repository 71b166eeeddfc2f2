// A flush of a settings store holding 1,000 keys, the size a player's store
// reaches with several games' saved boards. Goal: under 5 ms per flush.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"

namespace {

void BM_FlushThousandKeys(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "games-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::FileUtils::getInstance()->setWritablePath(dir);
    engine::SettingsStore::resetInstance();
    auto* store = engine::SettingsStore::getInstance();
    for (int i = 0; i < 1000; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "nine_row%d_%d_col_%d", i / 81, (i / 9) % 9, i % 9);
        if (i % 3 == 0) {
            store->setStringForKey(key, "星星消除");
        } else {
            store->setIntegerForKey(key, i);
        }
    }
    int n = 0;
    for (auto _ : state) {
        store->setIntegerForKey("present_level", ++n);  // something to write
        if (!store->flush()) state.SkipWithError("flush failed");
    }
    engine::SettingsStore::resetInstance();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FlushThousandKeys)->Unit(benchmark::kMillisecond);

}  // namespace
