/*
 * Checks the saved player data of the bubble game and the day count behind its daily flag. The day
 * tests fix both the time zone and the wall clock, because the result depends on local midnight.
 * The other tests fill the harness's settings first, then fetch the player data, which reads them
 * when it is created, and compare what it holds with what reaches the store. That order matters:
 * settings written after the first getInstance() would come too late.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/HeadlessLoop.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/bubbles/BubbleKeys.h"
#include "games/bubbles/UserGData.h"

namespace {

namespace keys = bubbles::keys;
using Saved = UserGData::SavedValue;

// The local calendar of one test: TZ set, then put back.
class FixedZone {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned. tzset then makes the C library's local time functions take up the new zone.
    explicit FixedZone(const char* zone) {
        const char* old = std::getenv("TZ");
        _had = old != nullptr;
        if (_had) _old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was not set before is removed again, not left empty, because an empty TZ is
    // a setting of its own. The second tzset undoes the zone for the tests that follow.
    ~FixedZone() {
        if (_had) {
            setenv("TZ", _old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool _had = false;
    std::string _old;
};

// 2015-03-01 00:00:00 UTC.
constexpr double kMarchFirstUtc = 1425168000;

struct DayCase {
    const char* name;
    const char* zone;
    double now;
    int day;
};
void PrintTo(const DayCase& k, std::ostream* os) { *os << k.name; }

class BubbleGetTime : public ::testing::TestWithParam<DayCase> {};

TEST_P(BubbleGetTime, WholeDaysSinceTheFirstOfMarch2015LocalMidnight) {
    const DayCase& k = GetParam();
    // Zone and clock must both be in place before GetTime() is called, and both last until the end
    // of the test.
    FixedZone zone(k.zone);
    engine::HeadlessLoop clock(k.now);  // its clock is the engine's wall clock while it lives
    EXPECT_EQ(GetTime(), k.day);
}

// The day is the time since the start divided by 86400 and cut toward zero, so −86401 seconds give
// −1 while −1 second gives 0. In the summer cases the start is 1425164400, an hour before UTC
// midnight. 1435701600 is 10537200 seconds later, or 121.96 days, and one more hour makes exactly
// 122.
INSTANTIATE_TEST_SUITE_P(
    Samples, BubbleGetTime,
    ::testing::Values(DayCase{"utc_start", "UTC0", kMarchFirstUtc, 0},
                      DayCase{"utc_last_second_of_day_0", "UTC0", kMarchFirstUtc + 86399, 0},
                      DayCase{"utc_day_1", "UTC0", kMarchFirstUtc + 86400, 1},
                      // Truncation toward zero: the second before the start is still day 0.
                      DayCase{"utc_just_before", "UTC0", kMarchFirstUtc - 1, 0},
                      DayCase{"utc_day_minus_1", "UTC0", kMarchFirstUtc - 86401, -1},
                      DayCase{"utc_test_clock", "UTC0", engine::HeadlessLoop::kDefaultEpoch, 3180},
                      // Local midnight in UTC+8 is 16:00 the day before in UTC.
                      DayCase{"china_local_midnight", "CST-8", kMarchFirstUtc - 8 * 3600, 0},
                      DayCase{"china_test_clock", "CST-8", engine::HeadlessLoop::kDefaultEpoch, 3181},
                      // Summer time: local midnight of 1 July is 121 days and 23 hours on.
                      DayCase{"summer_midnight", "CET-1CEST,M3.5.0,M10.5.0/3", 1435701600, 121},
                      DayCase{"summer_one_am", "CET-1CEST,M3.5.0,M10.5.0/3", 1435701600 + 3600, 122}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

class UserGDataTest : public ::testing::Test {
protected:
    // The harness is a member and so already exists when this body runs. Dropping the old instance
    // lets a test write settings before the first getInstance() reads them.
    UserGDataTest() { UserGData::resetInstance(); }
    // Runs before the harness is destroyed, so the player data is dropped while its settings still
    // exist.
    ~UserGDataTest() override { UserGData::resetInstance(); }

    engine::testing::Harness h;
};

TEST_F(UserGDataTest, AFreshStoreAfterTheFirstFivePointsHoldsEveryKeyInTheSaveOrder) {
    UserGData* data = UserGData::getInstance();
    // Already false on a first start, so the flag is cleared when the data is created and not at
    // the end of a game.
    EXPECT_FALSE(data->getIsBeginner());
    data->setLevel(1);
    data->setScore(0);
    // Raises the best score from 0 to 5 and saves, which is why the store below has nothing
    // pending.
    data->addScore(5);
    const std::vector<Saved> expected = {
        {keys::kBeginner, true, 0},   {keys::kBomb, false, 0},       {keys::kColorBubble, false, 0},
        {keys::kHourglass, false, 0}, {keys::kGold, false, 0},       {keys::kBestScore, false, 5},
        {keys::kHaveRaffle, true, 0}, {keys::kRebirth, false, 0},    {keys::kMaxLevel, false, 1},
    };
    EXPECT_EQ(data->savedValues(), expected);
    auto* store = h.settings();
    EXPECT_FALSE(store->hasPendingWrites());
    // Reading the settings again shows that the values were really stored and not just held in
    // memory.
    h.reloadSettings();
    // The default is the opposite of the expected value, so a missing key would fail here. The
    // string checks serve the same end, telling a stored 0 from an absent one.
    EXPECT_FALSE(store->getBoolForKey(keys::kBeginner, true));
    EXPECT_EQ(store->getStringForKey(keys::kBeginner), "false");
    EXPECT_EQ(store->getStringForKey(keys::kHaveRaffle), "false");
    EXPECT_EQ(store->getIntegerForKey(keys::kBestScore), 5);
    EXPECT_EQ(store->getIntegerForKey(keys::kMaxLevel), 1);
    for (const char* key : {keys::kBomb, keys::kColorBubble, keys::kHourglass, keys::kGold, keys::kRebirth})
        EXPECT_EQ(store->getStringForKey(key), "0") << key;
    // The score itself and the day are not stored by the first start.
    EXPECT_FALSE(store->isKnownKey(keys::kTime));
    EXPECT_EQ(data->getScore(), 5);
}

TEST_F(UserGDataTest, TheBestScoreFollowsTheScoreOnlyUpward) {
    UserGData* data = UserGData::getInstance();
    data->setBestScore(12);
    data->addScore(5);
    EXPECT_EQ(data->getBestScore(), 12);
    // The score is now 5 + 10 = 15, which passes the 12 set above; the first 5 points did not.
    data->addScore(10);
    EXPECT_EQ(data->getBestScore(), 15);
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kBestScore), 15);
}

TEST_F(UserGDataTest, ALaterStartReadsTheStoredCountsAndLevel) {
    auto* store = h.settings();
    // A first start leaves this flag false, so the store looks like that of a returning player.
    store->setBoolForKey(keys::kBeginner, false);
    store->setIntegerForKey(keys::kBomb, 2);
    store->setIntegerForKey(keys::kColorBubble, 3);
    store->setIntegerForKey(keys::kHourglass, 4);
    store->setIntegerForKey(keys::kGold, 50);
    store->setIntegerForKey(keys::kRebirth, 1);
    store->setIntegerForKey(keys::kBestScore, 300);
    store->setIntegerForKey(keys::kMaxLevel, 7);
    UserGData* data = UserGData::getInstance();
    EXPECT_EQ(data->getBomb(), 2);
    EXPECT_EQ(data->getColorBubble(), 3);
    EXPECT_EQ(data->getHourglass(), 4);
    EXPECT_EQ(data->getGold(), 50);
    EXPECT_EQ(data->getRebirth(), 1);
    EXPECT_EQ(data->getBestScore(), 300);
    // The level is taken from the stored maximum level, whereas the score is not stored and begins
    // at 0.
    EXPECT_EQ(data->getLevel(), 7u);
    EXPECT_EQ(data->getScore(), 0);
    data->addBomb(-1);
    EXPECT_EQ(store->getIntegerForKey(keys::kBomb), 1);
}

// Later starts under UTC+8: "Time" and the daily flag stored and flushed
// before the player data is first used.
class UserGDataDayTest : public UserGDataTest {
protected:
    // Call it before the first getInstance(). The flush and the assertion leave nothing pending,
    // so a pending write seen later must come from the player data itself.
    void storeLastStart(int day) {
        auto* store = h.settings();
        store->setBoolForKey(keys::kBeginner, false);
        store->setIntegerForKey(keys::kTime, day);
        store->setBoolForKey(keys::kHaveRaffle, true);
        store->flush();
        h.step();
        ASSERT_FALSE(store->hasPendingWrites());
    }
    // Local midnight in UTC+8 falls 8 hours before the UTC one, and ten days are added to it. With
    // 3600 the clock reads 1426006800, which is 10.04 days after the start and counts as day 10.
    static double dayTen(int localSecond) { return kMarchFirstUtc - 8 * 3600 + 10 * 86400 + localSecond; }

    FixedZone _zone{"CST-8"};
};

TEST_F(UserGDataDayTest, TheFirstStartOfANewDayClearsTheDailyFlagAndStoresTheDayWithTheNextSave) {
    engine::HeadlessLoop clock(dayTen(3600));  // 01:00
    storeLastStart(9);
    auto* store = h.settings();
    UserGData* data = UserGData::getInstance();
    EXPECT_FALSE(data->getHaveRaffle());
    // The last start was on day 9 and today is 10, so the daily flag is cleared and the new day
    // replaces the old one.
    EXPECT_EQ(store->getIntegerForKey(keys::kTime), 10);
    EXPECT_TRUE(store->hasPendingWrites());  // written, flushed by the next save
    // Flushes the day written at the start together with the cleared flag.
    data->saveData();
    EXPECT_FALSE(store->hasPendingWrites());
    EXPECT_FALSE(store->getBoolForKey(keys::kHaveRaffle, true));
}

TEST_F(UserGDataDayTest, ALaterStartOnTheSameDayKeepsTheDailyFlag) {
    engine::HeadlessLoop clock(dayTen(86000));  // 23:53
    storeLastStart(10);
    EXPECT_TRUE(UserGData::getInstance()->getHaveRaffle());
    // 86000 seconds into the day is still day 10, equal to the stored one, so this start writes
    // nothing.
    EXPECT_FALSE(h.settings()->hasPendingWrites());
}

}  // namespace
