/*
 * Gathers the song tables into one holder, made on first use, and finds a table by its song
 * number. Records are not in number order, so lookups go through recordOf; song 1, for example, is
 * record 3.
 */
#include "games/songs/DtwDefine.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "games/songs/DtwKeys.h"
#include "games/songs/DtwSongData.h"

namespace songs {

// A given table goes before the authored one; the result is null when neither exists.
const Song* builtInSong(int number) {
    if (const Song* song = givenSong(number)) return song;
    return authoredSong(number);
}

}  // namespace songs

namespace {
// Song number of each record, in record order.
constexpr int kRecordSongs[DtwDefine::kRecordCount] = {3, 4, 5, 1, 6, 2, 7, 8, 9, 10, 11};
}  // namespace

DtwDefine* DtwDefine::getInstance() {
    static DtwDefine* instance = [] {
        auto* made = new DtwDefine();
        made->init();
        setUserDefault(songs::keys::kProps, "3");
        setUserDefault(songs::keys::kSound, "1");
        setUserDefault(songs::keys::kMusic, "1");
        return made;
    }();
    return instance;
}

void DtwDefine::init() {
    for (int i = 0; i < kRecordCount; ++i) {
        if (const songs::Song* song = songs::builtInSong(kRecordSongs[i])) {
            _records[i] = *song;
        } else {
            // The record then stays a default Song, and getSong still returns a reference to it.
            engine::log("DtwDefine: song %d has no table", kRecordSongs[i]);
        }
    }
}

void DtwDefine::setUserDefault(const std::string& key, const std::string& text) {
    auto* store = engine::SettingsStore::getInstance();
    // Any stored text counts as set, even "0", so a player's value outlives later starts.
    if (!store->getStringForKey(key).empty()) return;
    store->setStringForKey(key, text);
    store->flush();
}

int DtwDefine::recordOf(int songNumber) {
    for (int i = 0; i < kRecordCount; ++i) {
        if (kRecordSongs[i] == songNumber) return i;
    }
    return 2;
}
