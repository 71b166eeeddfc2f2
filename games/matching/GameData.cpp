/*
 * Loads the game's counters from the settings store once, when the holder is made, and serves them
 * from memory afterwards. On a first run the copying goes the other way, and the members' defaults
 * become the stored values.
 */
#include "games/matching/GameData.h"

#include <memory>

#include "engine/storage/SettingsStore.h"
#include "games/matching/TileKeys.h"

namespace matching {
namespace {
std::unique_ptr<GameData>& holder() {
    static std::unique_ptr<GameData> instance;
    return instance;
}
}  // namespace

GameData* GameData::getInstance() {
    auto& instance = holder();
    if (!instance) {
        instance.reset(new GameData());
        instance->data_Read();
    }
    return instance.get();
}

// Pointers from an earlier getInstance() dangle after this.
void GameData::resetInstance() { holder().reset(); }

void GameData::data_Read() {
    auto* store = engine::SettingsStore::getInstance();
    struct Field {
        const char* key;
        int* member;
    };
    // One table pairs each key with its member, so seeding and reading cannot cover different
    // sets.
    const Field fields[] = {
        {keys::kBoomNum, &_boomNum},         {keys::kTipNum, &_tipNum},
        {keys::kChangeNum, &_changeNum},     {keys::kDiamondNum, &_diamondNum},
        {keys::kCurScore, &_curScore},       {keys::kHighestScore, &_highestScore},
        {keys::kCurLevel, &_curLevel},       {keys::kHistoryLevel, &_historyLevel},
        {keys::kReliveLevel, &_reliveLevel}, {keys::kFastLevel, &_fastLevel},
        {keys::kMoveLevel, &_moveLevel},
    };
    if (!store->getBoolForKey(keys::kIsExist, false)) {
        store->setBoolForKey(keys::kIsExist, true);
        for (const Field& f : fields) store->setIntegerForKey(f.key, *f.member);
        store->flush();
        return;
    }
    // A key missing from the store replaces the member's default with 0.
    for (const Field& f : fields) *f.member = store->getIntegerForKey(f.key, 0);
}

// Changes memory only, and a negative level changes nothing. Level 7 sets a target of 14.
void GameData::setCurLevel(int level) {
    if (level < 0) return;
    _curLevel = level;
    _aimScore = getAimScoreByLevel(level);
}

int GameData::getProgress(int mode) const {
    switch (mode) {
        case 2: return _reliveLevel;
        case 3: return _fastLevel;
        case 4: return _moveLevel;
        // Mode 1 lands here, as does a mode outside 2 to 4.
        default: return _historyLevel;
    }
}

}  // namespace matching
