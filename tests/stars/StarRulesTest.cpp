/*
 * Checks the scoring, level targets, messages, sounds, colours and layout of the stars game by
 * calling free functions and comparing the results with literal values. The tables concentrate on
 * the points where a rule changes, such as the level at which the target grows faster or the x at
 * which a menu switches sides. No screen, harness or stored state is involved, so the tests do not
 * depend on their order.
 */
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "games/stars/StarKeys.h"
#include "games/stars/StarLook.h"
#include "games/stars/StarRules.h"

namespace {

using stars::StarMode;

TEST(StarRules, GroupScoreIsFiveTimesTheSquareAndTheFloatingValuesAddUpToIt) {
    struct Case {
        int n, score;
    };
    for (Case c : {Case{1, 5}, Case{2, 20}, Case{3, 45}, Case{10, 500}, Case{19, 1805}, Case{100, 50000}})
        EXPECT_EQ(stars::groupScore(c.n), c.score) << c.n;

    // The values floating up from the stars must add up to the group's score: for 3 stars, 25 + 15
    // + 5 = 45 = 5 * 3 * 3.
    for (int n = 1; n <= stars::kCells; ++n) {
        int sum = 0;
        for (int k = 1; k <= n; ++k) sum += stars::starValueLabel(n, k);
        ASSERT_EQ(sum, 5 * n * n) << n;
    }
    // The first star of a group shows the largest value, the last one 5.
    EXPECT_EQ(stars::starValueLabel(40, 1), 395);
    EXPECT_EQ(stars::starValueLabel(40, 40), 5);
    EXPECT_EQ(stars::starValueLabel(3, 2), 15);
}

TEST(StarRules, SmallestGroupPerMode) {
    EXPECT_EQ(stars::minGroupSize(StarMode::Classic), 2);
    EXPECT_EQ(stars::minGroupSize(StarMode::Level), 3);
}

// From level 3 to 10 the listed targets lie 2500 a level apart, from 11 on 4000: level 20 is 31000
// + 9 * 4000 = 67000. Level 536875 would come to 2147487000, above INT_MAX, so the target stops at
// INT_MAX instead of wrapping. Levels below 1 get level 1's target.
TEST(StarRules, ScoreTargetsByLevel) {
    struct Case {
        int level, target;
    };
    for (Case c : {Case{1, 1000}, Case{2, 2500}, Case{3, 5500}, Case{4, 8000}, Case{10, 23000}, Case{11, 31000},
                   Case{12, 35000}, Case{20, 67000}, Case{0, 1000}, Case{-4, 1000}, Case{536861, 2147431000},
                   Case{536875, INT_MAX}, Case{INT_MAX, INT_MAX}})
        EXPECT_EQ(stars::getScoreByLevel(c.level), c.target) << c.level;
}

TEST(StarRules, EndBonusAndItsMessage) {
    // The bonus is 2000 - 20 * left * left, so 9 stars give 2000 - 1620 = 380. Ten reach 0
    // exactly, and larger or negative counts stay at 0.
    const int expected[] = {2000, 1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380, 0, 0, 0};
    for (int left = 0; left <= 12; ++left) EXPECT_EQ(stars::endBonus(left), expected[left]) << left;
    EXPECT_EQ(stars::endBonus(-1), 0);

    EXPECT_EQ(stars::bonusMessage(9, stars::endBonus(9)), "剩余9颗星星,奖励:380");
    EXPECT_EQ(stars::bonusMessage(15, stars::endBonus(15)), "剩余15颗星星,奖励:0");
    EXPECT_EQ(stars::bonusMessage(0, stars::endBonus(0)), "剩余0颗星星,奖励:2000");
}

TEST(StarLook, RemovalMessagesDifferByATrailingBlank) {
    EXPECT_EQ(stars::removalMessage(StarMode::Classic, 4, 80), "消除4颗星星,得分:80");
    EXPECT_EQ(stars::removalMessage(StarMode::Level, 19, 1805), "消除19颗星星,得分:1805 ");
}

TEST(StarLook, PopSoundsAndPraiseGrowWithTheGroup) {
    struct Case {
        int n;
        std::vector<int> ticks;
        int praise;
    };
    // Praise starts at 5 stars and changes at 7; beyond that a group of 40 gets the same ticks and
    // praise as one of 7.
    const Case cases[] = {
        {2, {}, 0},        {3, {}, 0},           {4, {2}, 0},          {5, {2, 3}, 1},
        {6, {2, 3, 5}, 1}, {7, {2, 3, 4, 6}, 2}, {40, {2, 3, 4, 6}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stars::popSoundTicks(c.n), c.ticks) << c.n;
        EXPECT_EQ(stars::praiseKind(c.n), c.praise) << c.n;
    }
}

TEST(StarRules, DrawsMapToColoursAndUnknownColoursShowAsYellow) {
    // Draw 0 is yellow, the others shift down by one: modulo 4 never gives red.
    const int colours[] = {stars::kYellow, stars::kBlue, stars::kGreen, stars::kPurple, stars::kRed};
    for (int d = 0; d < 5; ++d) EXPECT_EQ(stars::colourFromDraw(d), colours[d]) << d;

    EXPECT_STREQ(stars::starPicture(stars::kRed), "game/star_red.png");
    EXPECT_STREQ(stars::starPicture(7), "game/star_yellow.png");
    // An unknown colour differs by function: the picture falls back to yellow, while the
    // particle-style colour value is fully transparent.
    EXPECT_EQ(stars::getColor4F(9).a, 0.0f);
    EXPECT_EQ(stars::getColor4F(stars::kBlue), engine::Color4F(123 / 255.0f, 164 / 255.0f, 1.0f, 1.0f));
    EXPECT_EQ(stars::positionOfItem(3, 2), engine::Vec2(162, 213));
}

TEST(StarLook, ColourMenuStaysOnScreenAndSaveKeysNameTheCell) {
    struct Case {
        float x, menuX;
    };
    // The offset depends on where the cell lies: 170 to the right up to x 162, 27 from 170 to 370,
    // and 170 to the left from 432, as in 432 - 170 = 262.
    for (Case c : {Case{0, 170}, Case{162, 332}, Case{170, 197}, Case{370, 397}, Case{432, 262}, Case{486, 316}}) {
        const engine::Vec2 menu = stars::colourMenuPosition(engine::Vec2(c.x, 213));
        EXPECT_EQ(menu, engine::Vec2(c.menuX, 295)) << c.x;
    }
    EXPECT_EQ(stars::keys::boardSaveKey(0, 0), "row00_col");
    // The column comes first in the key, then the row; swapping them would load saved boards
    // transposed.
    EXPECT_EQ(stars::keys::boardSaveKey(3, 9), "row39_col");
    EXPECT_EQ(stars::keys::levelGradeKey(75), "level_75_grade");
}

}  // namespace
