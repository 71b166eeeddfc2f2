/*
 * Forwards level-table questions to the wheel rules and prepares the wheel game's stored settings.
 * The first getInstance call seeds three strings in the settings store and copies them into
 * process-wide values. Later calls return the same object without reading the store again, so a
 * later change in the store does not reach those values by itself.
 */
#include "games/wheel/JfczDefine.h"

#include "engine/storage/SettingsStore.h"
#include "games/wheel/JfczGame.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczRules.h"

JfczDefine* JfczDefine::getInstance() {
    static JfczDefine* instance = [] {
        auto* holder = new JfczDefine();
        holder->load();
        return holder;
    }();
    return instance;
}

int JfczDefine::launchBlackNum(int level) const { return wheel::launchBlackNum(level); }
int JfczDefine::speed(int level) const { return wheel::speed(level); }
int JfczDefine::direction(int level) const { return wheel::direction(level); }
int JfczDefine::startNums(int level) const { return wheel::startNums(level); }
int JfczDefine::BallType(int level) const { return wheel::BallType(level); }
float JfczDefine::blackScale(int level) const { return wheel::blackScale(level); }

void JfczDefine::setUserDefault(const std::string& key, const std::string& text) {
    auto* store = engine::SettingsStore::getInstance();
    // An empty result counts as absent, so a stored "0" survives and keeps its switch off.
    if (store->getStringForKey(key).empty()) store->setStringForKey(key, text);
    store->flush();
}

void JfczDefine::load() {
    namespace keys = wheel::keys;
    // The seeds must come before the reads below: on a fresh store the switches would otherwise
    // load as 0, which means off.
    setUserDefault(keys::kJfczProps, "3");
    setUserDefault(keys::kSetSound, "1");
    setUserDefault(keys::kSetMusic, "1");
    auto* store = engine::SettingsStore::getInstance();
    wheel::Jfcz_props = store->getStringForKey(keys::kJfczProps);
    // The store reads a numeric string as its value; anything else as 0 (off).
    wheel::Jfcz_getsound = store->getIntegerForKey(keys::kSetSound);
    wheel::Jfcz_getmusic = store->getIntegerForKey(keys::kSetMusic);
}
