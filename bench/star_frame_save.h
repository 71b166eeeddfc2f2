#pragma once
// A whole board of blue stars, stored as a saved classic game, so that the
// classic screen restores it and one tap removes all 100 stars. Sounds off:
// the audio back end is not what the benchmarks measure.
#include "engine/storage/SettingsStore.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarRules.h"

namespace bench {

inline void saveFullBlueBoard(engine::SettingsStore* store) {
    store->setBoolForKey("isArchive", true);
    store->setIntegerForKey("level", 1);
    store->setIntegerForKey("grade", 0);
    for (int c = 0; c < stars::kColumns; ++c)
        for (int r = 0; r < stars::kRows; ++r) store->setIntegerForKey(stars::keys::boardSaveKey(c, r), stars::kBlue);
    store->setIntegerForKey("yx_isSelect", 1);
}

}  // namespace bench
