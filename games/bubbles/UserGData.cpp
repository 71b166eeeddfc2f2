/*
 * Holds one player's saved numbers in memory and mirrors them to the settings store. The first
 * getInstance() builds the object and init() fills it from the store, or with zeros while the
 * stored beginner flag is true or absent. After that the set methods in the header touch memory
 * alone, while each add method changes one value and then calls saveData(), which writes out
 * whatever savedValues() lists, earlier sets included.
 */
#include "games/bubbles/UserGData.h"

#include <ctime>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/storage/SettingsStore.h"
#include "games/bubbles/BubbleKeys.h"

namespace keys = bubbles::keys;

namespace {

engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

std::unique_ptr<UserGData>& instance() {
    static std::unique_ptr<UserGData> data;
    return data;
}

}  // namespace

int GetTime() {
    // 1 March 2015, 00:00, by the local calendar (summer time left to it).
    std::tm start = {};
    // std::tm counts years from 1900 and months from 0, so 115 and 2 stand for March 2015.
    start.tm_year = 2015 - 1900;
    start.tm_mon = 2;
    start.tm_mday = 1;
    start.tm_isdst = -1;
    const double from = static_cast<double>(std::mktime(&start));
    // The cast drops the fraction: 90,000 seconds after the start is 1.04 days and gives 1.
    return static_cast<int>((engine::wallTimeSeconds() - from) / 86400.0);
}

UserGData* UserGData::getInstance() {
    auto& data = instance();
    if (!data) {
        data.reset(new UserGData());
        data->init();
    }
    return data.get();
}

// Pointers handed out by getInstance() dangle after this, and values set but not yet saved are
// lost.
void UserGData::resetInstance() { instance().reset(); }

UserGData::UserGData() = default;

void UserGData::init() {
    auto* s = store();
    if (!s->getBoolForKey(keys::kBeginner, true)) {
        _score = 0;
        _level = static_cast<unsigned>(s->getIntegerForKey(keys::kMaxLevel));
        const int today = GetTime();
        // The raffle flag counts only for the day stored beside it: with day 100 stored and today
        // 101, it starts as false.
        if (s->getIntegerForKey(keys::kTime) == today) {
            _haveRaffle = s->getBoolForKey(keys::kHaveRaffle);
        } else {
            // The first start of a new day; the day goes out with the next save.
            _haveRaffle = false;
            s->setIntegerForKey(keys::kTime, today);
        }
        _bomb = s->getIntegerForKey(keys::kBomb);
        _colorBubble = s->getIntegerForKey(keys::kColorBubble);
        _hourglass = s->getIntegerForKey(keys::kHourglass);
        _gold = s->getIntegerForKey(keys::kGold);
        _bestScore = s->getIntegerForKey(keys::kBestScore);
        _rebirth = s->getIntegerForKey(keys::kRebirth);
    } else {
        _bomb = _colorBubble = _hourglass = _gold = _rebirth = 0;
        _score = _bestScore = 0;
        _haveRaffle = false;
        _isBeginner = false;
    }
}

// With a best of 50 and a score of 45, adding 10 makes both 55. A negative n lowers the score but
// leaves the best score alone.
void UserGData::addScore(int n) {
    _score += n;
    if (_score > _bestScore) _bestScore = _score;
    saveData();
}

void UserGData::addBomb(int n) {
    _bomb += n;
    saveData();
}

void UserGData::addColorBubble(int n) {
    _colorBubble += n;
    saveData();
}

void UserGData::addHourglass(int n) {
    _hourglass += n;
    saveData();
}

void UserGData::addGold(int n) {
    _gold += n;
    saveData();
}

void UserGData::addRebirth(int n) {
    _rebirth += n;
    saveData();
}

void UserGData::addBestScore(int n) {
    _bestScore += n;
    saveData();
}

void UserGData::addLevel(int n) {
    // Unsigned arithmetic wraps, so a negative n still steps back: level 5 with n = -1 gives 4.
    _level += static_cast<unsigned>(n);
    saveData();
}

// The running score is left out, so it does not outlast the object; the day is left out too,
// because init() stores it itself.
std::vector<UserGData::SavedValue> UserGData::savedValues() const {
    return {
        {keys::kBeginner, true, _isBeginner},
        {keys::kBomb, false, _bomb},
        {keys::kColorBubble, false, _colorBubble},
        {keys::kHourglass, false, _hourglass},
        {keys::kGold, false, _gold},
        {keys::kBestScore, false, _bestScore},
        {keys::kHaveRaffle, true, _haveRaffle},
        {keys::kRebirth, false, _rebirth},
        {keys::kMaxLevel, false, static_cast<int>(_level)},
    };
}

// The flush comes once, after the whole list, rather than after each value.
void UserGData::saveData() {
    auto* s = store();
    for (const SavedValue& v : savedValues()) {
        if (v.isBool) {
            s->setBoolForKey(v.key, v.value != 0);
        } else {
            s->setIntegerForKey(v.key, v.value);
        }
    }
    s->flush();
}
