// The level table on both sides of every range edge (and 0 and 301), the
// start-pin angles per layout kind, the pulse, the tick's attach point, the
// box test, the pin colours and the fan's polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/wheel/JfczDefine.h"
#include "games/wheel/JfczGame.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczRules.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// One row of a table: the level passed in and the exact integer expected back.
struct IntCase {
    int level;
    int value;
};

// Labels a failure with the function and its argument, such as speed(151), since the loops share
// one expectation line.
std::string name(const char* what, int level) { return std::string(what) + "(" + std::to_string(level) + ")"; }

TEST(JfczTable, IntegerFunctionsOnBothSidesOfEveryEdge) {
    // Pairs a table function with its rows. The pointer type takes int results only, so the float
    // scale and the fan have their own test.
    struct Function {
        const char* name;
        int (*f)(int);
        std::vector<IntCase> cases;
    };
    // Each range is pinned by its last level and the next one's first: speed is 10 at 150 and 11
    // at 151. Levels 0 and 301 show what lies outside the table, where launches fall back to 15,
    // speed to 10 and start pins to 1. Direction must be 0 for -1, where a bare remainder by 2
    // would give -1. From level 6 on, BallType cycles through 2, 3, 4 with the remainder by 3, so
    // 63 gives 2 and 64 gives 3.
    const Function functions[] = {
        {"launchBlackNum",
         wheel::launchBlackNum,
         {{0, 15},
          {1, 5},
          {2, 5},
          {3, 7},
          {6, 7},
          {7, 10},
          {75, 10},
          {76, 12},
          {120, 12},
          {121, 15},
          {200, 15},
          {201, 18},
          {250, 18},
          {251, 20},
          {300, 20},
          {301, 15}}},
        {"speed", wheel::speed, {{0, 10}, {150, 10}, {151, 11}, {250, 11}, {251, 12}, {300, 12}, {301, 10}}},
        {"direction", wheel::direction, {{-1, 0}, {0, 0}, {1, 1}, {2, 0}, {63, 1}, {64, 0}, {300, 0}, {301, 1}}},
        {"startNums",
         wheel::startNums,
         {{0, 1},
          {1, 1},
          {2, 2},
          {4, 2},
          {5, 4},
          {20, 4},
          {21, 6},
          {50, 6},
          {51, 8},
          {75, 8},
          {76, 10},
          {300, 10},
          {301, 1}}},
        {"BallType",
         wheel::BallType,
         {{-3, 1}, {0, 1}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {63, 2}, {64, 3}, {65, 4}, {300, 2}, {301, 3}}},
    };
    for (const Function& fn : functions)
        for (const IntCase& c : fn.cases) EXPECT_EQ(fn.f(c.level), c.value) << name(fn.name, c.level);
}

TEST(JfczTable, PulseScaleAndFan) {
    struct ScaleCase {
        int level;
        float scale;
    };
    // The first element names its type so that the loop can deduce the list; the others may then
    // be bare braces. From 101 to 200 the listed multiples of five give 2.0 and their neighbours
    // 1.9, so 105 and 106 differ within one range.
    for (ScaleCase c : {ScaleCase{0, 0},
                        {60, 0},
                        {61, 1.5f},
                        {65, 1.5f},
                        {66, 1.8f},
                        {100, 1.8f},
                        {101, 1.9f},
                        {105, 2.0f},
                        {106, 1.9f},
                        {115, 2.0f},
                        {199, 1.9f},
                        {200, 2.0f},
                        {201, 1.8f},
                        {300, 1.8f},
                        {301, 0}})
        EXPECT_FLOAT_EQ(wheel::blackScale(c.level), c.scale) << name("blackScale", c.level);

    struct FanCase {
        int level;
        float start, sweep;
    };
    // Inside a range the fan may come and go by level: 80 has one and 81 has none, 153 has one and
    // 151 has none, 248 has one and 250 has none. Past 300 a fan of 10 and 60 remains, although
    // the scale there is back to 0.
    for (FanCase c :
         {FanCase{0, 0, 0}, {50, 0, 0},   {51, 0, 30},   {55, 0, 30},   {56, 0, 40},   {60, 0, 40},   {61, 0, 0},
          {62, 10, 50},     {80, 10, 50}, {81, 0, 0},    {82, 10, 60},  {100, 10, 60}, {101, 0, 0},   {102, 20, 70},
          {150, 20, 70},    {151, 0, 0},  {153, 10, 80}, {198, 10, 80}, {200, 0, 0},   {201, 0, 0},   {204, 20, 90},
          {248, 20, 90},    {250, 0, 0},  {251, 0, 0},   {252, 45, 90}, {300, 45, 90}, {301, 10, 60}, {1000, 10, 60}}) {
        const wheel::FanAngles fan = wheel::fanOf(c.level);
        EXPECT_EQ(fan.start, c.start) << name("fan", c.level);
        EXPECT_EQ(fan.sweep, c.sweep) << name("fan", c.level);
    }
}

TEST(JfczTable, TheHolderAnswersFromTheTable) {
    engine::testing::Harness h;
    const JfczDefine* holder = JfczDefine::getInstance();
    // The expected values come from the free functions, so this checks only that the holder passes
    // them on. The numbers themselves are pinned by the two table tests.
    for (int level : {0, 1, 63, 64, 208, 300, 301}) {
        EXPECT_EQ(holder->launchBlackNum(level), wheel::launchBlackNum(level));
        EXPECT_EQ(holder->speed(level), wheel::speed(level));
        EXPECT_EQ(holder->direction(level), wheel::direction(level));
        EXPECT_EQ(holder->startNums(level), wheel::startNums(level));
        EXPECT_EQ(holder->BallType(level), wheel::BallType(level));
        EXPECT_EQ(holder->blackScale(level), wheel::blackScale(level));
    }
}

TEST(JfczDefine, SeedsItsStringsOnceAndReadsTheSwitches) {
    engine::testing::Harness h;
    namespace keys = wheel::keys;
    // With nothing stored yet, load writes the three defaults and sets the globals from them.
    JfczDefine::getInstance()->load();
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getStringForKey(keys::kJfczProps), "3");
    EXPECT_EQ(h.settings()->getStringForKey(keys::kSetSound), "1");
    EXPECT_EQ(h.settings()->getStringForKey(keys::kSetMusic), "1");
    EXPECT_EQ(wheel::Jfcz_props, "3");
    EXPECT_EQ(wheel::Jfcz_getsound, 1);
    EXPECT_EQ(wheel::Jfcz_getmusic, 1);

    // Stored values stay; a text that is no number switches off.
    h.settings()->setStringForKey(keys::kJfczProps, "7");
    h.settings()->setStringForKey(keys::kSetSound, "0");
    // Present but not a number, so the switch must come out as 0 and not as the default 1.
    h.settings()->setStringForKey(keys::kSetMusic, "loud");
    JfczDefine::getInstance()->load();
    EXPECT_EQ(wheel::Jfcz_props, "7");
    EXPECT_EQ(wheel::Jfcz_getsound, 0);
    EXPECT_EQ(wheel::Jfcz_getmusic, 0);
    EXPECT_EQ(h.settings()->getStringForKey(keys::kSetSound), "0");
    // These are globals that outlive the harness, so they are switched on again. Left at 0, they
    // would carry over into later tests in the same process.
    wheel::Jfcz_getsound = wheel::Jfcz_getmusic = 1;
}

TEST(JfczSetup, TheSamplesOfTheTable) {
    const wheel::LevelSetup one = wheel::setupLevel(1);
    EXPECT_EQ(one.launches, 5);
    EXPECT_EQ(one.startCount, 1);
    EXPECT_EQ(one.speed, 10);
    // With no second argument the angle is 30; a given one replaces it and takes the same sign
    // rule, as level 64 with 250 shows.
    EXPECT_EQ(one.angle, 30);
    EXPECT_EQ(one.kind, 1);
    EXPECT_EQ(one.pulse, 0);
    EXPECT_TRUE(one.fan.none());

    // Even levels turn the other way, from the angle negated.
    const wheel::LevelSetup l64 = wheel::setupLevel(64);
    EXPECT_EQ(l64.kind, 3);
    EXPECT_EQ(l64.startCount, 8);
    EXPECT_FLOAT_EQ(l64.pulse, 1.5f);
    EXPECT_EQ(l64.speed, -10);
    EXPECT_EQ(l64.angle, -30);
    EXPECT_EQ(l64.fan.start, 10);
    EXPECT_EQ(l64.fan.sweep, 50);
    EXPECT_EQ(wheel::setupLevel(64, 250).angle, -250);
    EXPECT_EQ(wheel::setupLevel(63, 250).angle, 250);

    // Only layout kind 3 pulses: 105 has 2.0 in the table but kind 2.
    EXPECT_FLOAT_EQ(wheel::setupLevel(115).pulse, 2.0f);
    EXPECT_FLOAT_EQ(wheel::setupLevel(106).pulse, 1.9f);
    EXPECT_EQ(wheel::setupLevel(105).kind, 2);
    EXPECT_EQ(wheel::setupLevel(105).pulse, 0);

    // Level 208 draws on several rules at once: 208 leaves 1 by 3, so it is kind 3 and may pulse
    // at 1.8, and as a multiple of four between 201 and 250 it has a fan.
    const wheel::LevelSetup l208 = wheel::setupLevel(208);
    EXPECT_EQ(l208.launches, 18);
    EXPECT_EQ(l208.startCount, 10);
    EXPECT_FLOAT_EQ(l208.pulse, 1.8f);
    EXPECT_FALSE(l208.fan.none());
}

// Kind 1 steps by 60 degrees, kind 4 by 13, and kind 3 divides 360 by the count, so 8 pins stand
// 45 apart. Kind 2 splits the pins into two halves stepping by 13; the second starts at 180 with
// one pin, 192 with four and 196 with five.
TEST(JfczStartPins, AnglesPerLayoutKind) {
    struct Case {
        int level;
        std::vector<float> angles;
    };
    const Case cases[] = {
        {1, {0}},
        {3, {0, 60}},
        {5, {0, 60, 120, 180}},                      // kind 1
        {8, {0, 13, 26, 39}},                        // kind 4: one cluster
        {63, {0, 13, 26, 39, 192, 205, 218, 231}},   // kind 2: two clusters opposite
        {64, {0, 45, 90, 135, 180, 225, 270, 315}},  // kind 3: even
        {252, {0, 13, 26, 39, 52, 196, 209, 222, 235, 248}},
    };
    // Kind and count come from the level's setup, so a change in the table also shows up here.
    // Order matters, because the vectors are compared element by element.
    for (const Case& c : cases) {
        const wheel::LevelSetup s = wheel::setupLevel(c.level);
        EXPECT_EQ(wheel::startPinAngles(s.kind, s.startCount), c.angles) << "level " << c.level;
    }
    EXPECT_EQ(wheel::startPinAngles(2, 2), (std::vector<float>{0, 180}));
    // A single pin cannot be split in two, so it stays at 0 with no partner opposite.
    EXPECT_EQ(wheel::startPinAngles(2, 1), (std::vector<float>{0}));
}

TEST(JfczPulse, SevenEighthsInAndBackOverSixSeconds) {
    const Vec2 centre(172, 172), place(332, 172);
    // The place is 160 from the centre; seven eighths of that is 140, which gives x = 172 + 140 =
    // 312.
    EXPECT_EQ(wheel::pulseInnerPoint(place, centre), Vec2(312, 172));
    EXPECT_EQ(wheel::pulseInnerPoint(Vec2(172, 332), centre), Vec2(172, 312));
    struct Case {
        float seconds, fraction;
    };
    // The fraction is a triangle wave with a period of 6: it rises to 1 at 3 seconds, is back at 0
    // at 6, and 7.5 reads like 1.5.
    for (Case c : {Case{0, 0}, {1.5f, 0.5f}, {3, 1}, {4.5f, 0.5f}, {6, 0}, {7.5f, 0.5f}, {0.1f, 0.1f / 3}})
        EXPECT_NEAR(wheel::pulseFraction(c.seconds), c.fraction, 1e-6) << c.seconds << " s";
    EXPECT_EQ(wheel::pulsePosition(place, centre, 0.5f), Vec2(322, 172));
    // The scale runs from 0.5 at fraction 0 to half the pulse value at fraction 1. For 1.5 the far
    // end is 0.75, so halfway gives 0.625.
    EXPECT_FLOAT_EQ(wheel::pulsePinScale(2.0f, 1), 1.0f);
    EXPECT_FLOAT_EQ(wheel::pulsePinScale(1.5f, 0.5f), 0.625f);
    EXPECT_FLOAT_EQ(wheel::pulsePinScale(1.8f, 0), 0.5f);
}

TEST(JfczWheel, TheAttachPointIsTheBottomAtTheRotation) {
    EXPECT_FLOAT_EQ(wheel::wheelRadius(960), 160);
    const Vec2 centre(172, 172);
    struct Case {
        float rotation;
        Vec2 point;
    };
    // Turned clockwise by r, the wheel shows its angle 270 + r at the bottom.
    for (Case c : {Case{0, Vec2(172, 12)},
                   {90, Vec2(332, 172)},
                   {-90, Vec2(12, 172)},
                   {30, Vec2(252, 33.4359f)},
                   {-270, Vec2(332, 172)},
                   {180, Vec2(172, 332)}}) {
        // For rotation 30 the angle is 300, so x = 172 + 160 * 0.5 = 252 and y = 172 - 160 * 0.866
        // = 33.436. The tolerance absorbs the rounding of sine and cosine.
        EXPECT_TRUE(wheel::attachPoint(centre, 160, c.rotation).fuzzyEquals(c.point, 1e-3f)) << c.rotation;
    }
    EXPECT_EQ(wheel::attachAngle(30), 300);
    // The layout's wheel: the stick point lies R below its centre.
    const engine::Size visible(wheel::look::kDesignWidth, wheel::look::kDesignHeight);
    EXPECT_EQ(wheel::look::stickPoint(visible), Vec2(270, 380));
    EXPECT_EQ(wheel::look::flightTarget(visible), Vec2(270, 320));
    // Queued pins hang 35 points apart, the front one highest: 156 - 4 * 35 = 16 for the fifth.
    EXPECT_EQ(wheel::look::queuePosition(0, visible), Vec2(270, 156));
    EXPECT_EQ(wheel::look::queuePosition(4, visible), Vec2(270, 16));
}

TEST(JfczBoxes, EdgesThatTouchAreAHit) {
    const Size picture(28, 28);
    // The box is centred on the position: 28 * 0.4 = 11.2 wide, thus from -5.6 to 5.6.
    EXPECT_EQ(wheel::pinBox(Vec2(0, 0), picture, 0.4f), Rect(-5.6f, -5.6f, 11.2f, 11.2f));
    const Rect newPin = wheel::pinBox(Vec2(0, 0), picture, wheel::kNewPinScale);
    // Half sizes 5.6 and 7: edges meet at 12.6 apart.
    EXPECT_EQ(wheel::firstHit(newPin, {wheel::pinBox(Vec2(12.5f, 0), picture, wheel::kPinScale)}), 0);
    EXPECT_EQ(wheel::firstHit(newPin, {wheel::pinBox(Vec2(12.7f, 12.7f), picture, wheel::kPinScale)}), -1);
    // Boxes 1 and 2 both overlap the new pin. The answer is the first in list order, not the
    // closest, so callers get the lowest index.
    EXPECT_EQ(wheel::firstHit(newPin, {wheel::pinBox(Vec2(30, 0), picture, wheel::kPinScale),
                                       wheel::pinBox(Vec2(0, -12), picture, wheel::kPinScale),
                                       wheel::pinBox(Vec2(0, 0), picture, wheel::kPinScale)}),
              1);
    EXPECT_EQ(wheel::firstHit(newPin, {}), -1);
}

TEST(JfczLook, PinColoursAndNumberPlaces) {
    const engine::Color3B expected[] = {engine::Color3B::WHITE,  engine::Color3B::MAGENTA, engine::Color3B::BLUE,
                                        engine::Color3B::YELLOW, engine::Color3B::GREEN,   engine::Color3B::RED,
                                        engine::Color3B::ORANGE, engine::Color3B::GRAY,    engine::Color3B::WHITE};
    // Only 1 to 7 have colours of their own here; 0 and 8 on either side both come out white.
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(wheel::look::pinColour(n), expected[n]) << n;
    const Size pin(28, 28);
    EXPECT_EQ(wheel::look::numberPlace(9, pin).position, Vec2(1, -3));
    EXPECT_FLOAT_EQ(wheel::look::numberPlace(9, pin).scale, 1.15f);
    // A second digit makes the label wider, so from 9 to 10 it moves 7 points left and shrinks
    // slightly.
    EXPECT_EQ(wheel::look::numberPlace(10, pin).position, Vec2(-6, -3));
    EXPECT_FLOAT_EQ(wheel::look::numberPlace(10, pin).scale, 1.1f);
}

TEST(JfczFan, OneCentreAndNinetyNineArcPointsSpanningNinetyEightSegments) {
    const Vec2 centre(270, 480);
    // The sweep is negative, which turns the arc clockwise in a space where y grows upwards.
    const float start = 10 * wheel::kDegreesToRadians, sweep = -50 * wheel::kDegreesToRadians;
    const std::vector<Vec2> points = wheel::fanPolygon(centre, 180, start, sweep, 100);
    // Must hold before the indexing below, which reads up to points[99].
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points[0], centre);
    EXPECT_TRUE(points[1].fuzzyEquals(Vec2(270 + 180 * std::cos(start), 480 + 180 * std::sin(start)), 1e-3f));
    // Point i lies at start + (i - 1) * sweep / 100, so the last one stops at 98 hundredths, 49 of
    // the 50 degrees.
    const float last = start + 98 * sweep / 100;
    EXPECT_TRUE(points[99].fuzzyEquals(Vec2(270 + 180 * std::cos(last), 480 + 180 * std::sin(last)), 1e-3f));
    // Clockwise: the arc goes down from 10° to 10° − 49°.
    EXPECT_LT(points[99].y, points[1].y);
    // The last two arguments stretch x and y separately. At angle 0 the first arc point is 270 +
    // 100 * 2 = 470, and y stays at 480 because the sine is 0.
    const std::vector<Vec2> stretched = wheel::fanPolygon(centre, 100, 0, 1, 10, 2, 0.5f);
    EXPECT_TRUE(stretched[1].fuzzyEquals(Vec2(470, 480), 1e-3f));
    // Zero segments must give no points at all, not even the centre, since there is no step to
    // divide the sweep by.
    EXPECT_TRUE(wheel::fanPolygon(centre, 100, 0, 1, 0).empty());
}

}  // namespace
