// The winnability check re-run over the level table with the built pin
// picture, its static model against the estimates it was sized by, and a
// checked run played through the scene, tap by tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczRules.h"
#include "games_asset_paths.h"
#include "tests/wheel/JfczScreenSupport.h"
#include "tools/wheel_check/WheelCheck.h"

namespace {

namespace check = wheel::check;

std::string failures(const check::Report& report) {
    std::string text;
    for (const check::LevelResult& r : report.levels)
        if (!r.passed) text += "level " + std::to_string(r.level) + ": " + r.problem + "\n";
    return text;
}

// The side of the pin picture the build drew.
float builtPinSide() {
    engine::testing::Harness h;
    engine::Sprite* pin = engine::Sprite::create(wheel::look::kPin);
    if (!pin || pin->getContentSize().width != pin->getContentSize().height) return 0;
    return pin->getContentSize().width;
}

TEST(JfczCheck, EveryLevelIsWinnableWithTheBuiltPin) {
    check::Options options;
    options.pinSide = builtPinSide();
    ASSERT_GT(options.pinSide, 0);
    EXPECT_EQ(check::pinSideFromManifest(std::string(GAMES_PICTURE_MANIFESTS) + "/wheel.txt"), options.pinSide);
    const check::Report report = check::checkLevels(1, wheel::kLevelCount, options);
    EXPECT_TRUE(report.ok()) << failures(report);
    ASSERT_EQ(report.levels.size(), 300u);
    for (const check::LevelResult& r : report.levels) {
        if (!r.passed) continue;
        EXPECT_EQ(static_cast<int>(r.ticks.size()), r.pins) << r.level;
    }
    // One pixel more and the crowded levels of 20 pins fail.
    options.pinSide += 1;
    EXPECT_FALSE(check::checkLevels(252, 252, options).ok());
}

TEST(JfczCheck, TheStaticModelAgreesWithTheEstimates) {
    check::Options options;
    options.pulse = false;
    options.pinSide = 28;
    EXPECT_TRUE(check::checkLevels(1, wheel::kLevelCount, options).ok());

    options.pinSide = 30;
    const check::Report at30 = check::checkLevels(1, wheel::kLevelCount, options);
    std::vector<int> expected;
    for (int level = 252; level <= 300; level += 3) expected.push_back(level);
    EXPECT_EQ(at30.failed, expected);
    const check::LevelResult& l252 = at30.levels[251];
    EXPECT_EQ(l252.positions, 30);
    EXPECT_EQ(l252.freePositions, 19);
    EXPECT_EQ(l252.mostPins, 19);
    EXPECT_EQ(l252.pins, 20);

    options.pinSide = 40;
    EXPECT_EQ(check::checkLevels(1, wheel::kLevelCount, options).failed.size(), 34u);
}

TEST(JfczCheck, AFoundRunIsCheckedByPlayingIt) {
    check::Options options;
    options.pinSide = 28;
    const check::LevelResult one = check::checkLevel(1, options);
    ASSERT_TRUE(one.passed);
    EXPECT_EQ(one.ticks, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(check::playRun(1, one.ticks, options), "");
    // Tick 7 puts a pin on the start pin at 0°; two pins at one tick touch.
    EXPECT_NE(check::playRun(1, {1, 2, 3, 4, 7}, options).find("touches wheel pin 0"), std::string::npos);
    EXPECT_EQ(check::playRun(1, {1, 2, 3, 3, 4}, options), "the attach ticks do not rise");
    EXPECT_NE(check::playRun(1, {1, 2, 3}, options).find("not won"), std::string::npos);
}

// The check's runs, tapped in the scene at their ticks, win: the check's
// model of the ticks and the pulse is the scene's.
class JfczCheckedRun : public ::testing::TestWithParam<int> {};

TEST_P(JfczCheckedRun, WinsInThePlayScene) {
    const int level = GetParam();
    engine::testing::Harness h;
    check::Options options;
    options.pinSide = engine::Sprite::create(wheel::look::kPin)->getContentSize().width;
    const check::LevelResult result = check::checkLevel(level, options);
    ASSERT_TRUE(result.passed) << result.problem;
    HelloWorld* play = wheel_test::openLevel(h, level);
    ASSERT_NE(play, nullptr);
    for (int tick : result.ticks) {
        wheel_test::launchFor(h, play, tick);
        ASSERT_NE(play->getPlay().state(), wheel::PlayState::Hit) << "before tick " << tick;
    }
    h.step(8);
    EXPECT_EQ(play->getPlay().state(), wheel::PlayState::Won) << play->getPlay().text();
}

INSTANTIATE_TEST_SUITE_P(Levels, JfczCheckedRun, ::testing::Values(1, 63, 64, 115, 208, 252, 300),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

}  // namespace
