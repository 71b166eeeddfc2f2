// Fuzzes the pop-the-stars classic save as the screen reads it back: the
// input's lines are the stored texts of "level", "grade" and the hundred
// board cells, column by column (missing lines leave keys absent), with
// "isArchive" set. The classic screen is then opened to continue the saved
// game (a board without a group left ends at once) and runs a few frames.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "fuzz/FuzzClient.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarRules.h"

namespace {

const std::vector<std::string>& saveKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {stars::keys::kLevel, stars::keys::kGrade};
        for (int c = 0; c < stars::kColumns; ++c)
            for (int r = 0; r < stars::kRows; ++r) k.push_back(stars::keys::boardSaveKey(c, r));
        return k;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness& h = fuzz::client();
    engine::SettingsStore* store = h.settings();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (const std::string& key : saveKeys()) {
        store->deleteValueForKey(key);
        if (at > text.size()) continue;
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        store->setStringForKey(key, text.substr(at, end - at));
        at = end + 1;
    }
    store->setBoolForKey(stars::keys::kIsArchive, true);
    stars::level = 1;
    stars::grade = 0;

    engine::Scene* scene = StarGameLayer::createScene();
    if (!scene) std::abort();
    if (h.runningScene()) {
        h.director()->replaceScene(scene);
    } else {
        h.director()->runWithScene(scene);
    }
    h.step(3);
    if (store->getBoolForKey(stars::keys::kIsArchive)) std::abort();  // a continued game takes the save
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
