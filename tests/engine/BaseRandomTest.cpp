/*
 * Checks the seeded generator behind random, rand_0_1 and randomFloat, and apart from it the
 * replaceable C-style source behind crand and crandFraction. Seeding fixes the whole sequence, and
 * each draw moves it on, so the tests seed again wherever they compare. The C-style source is
 * process-wide state: a test that replaces it has to put the default back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/base/Random.h"

namespace {

TEST(BaseRandom, SeededSequencesRepeatAndFollowTheTwister) {
    // The 32-bit Mersenne Twister's first output for its standard seed 5489 is
    // 3499211612; the full int range maps it one to one, and ten equal buckets
    // of 429496729 put it in bucket 8.
    engine::setRandomSeed(5489);
    // The smallest int is added to the raw output: 3499211612 - 2147483648 = 1351727964.
    EXPECT_EQ(engine::random(INT_MIN, INT_MAX), static_cast<int>(3499211612u - 2147483648u));
    // The draw above used up the first output, so the seed is set again to get the same one.
    engine::setRandomSeed(5489);
    EXPECT_EQ(engine::random(0, 9), 8);

    // Mixes fifty integers with one float, so the repeat covers both kinds of draw in one
    // sequence.
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(engine::random(1, 7));
        v.push_back(static_cast<int>(engine::rand_0_1() * 1e6f));
        return v;
    };
    engine::setRandomSeed(20240601);
    auto first = draw();
    engine::setRandomSeed(20240601);
    EXPECT_EQ(draw(), first);
}

TEST(BaseRandom, RangesIncludeBothEnds) {
    engine::setRandomSeed(7);
    struct Case {
        int min, max;
    };
    // {5, 5} has a single possible value, and {9, 2} gives its bounds in reverse: it must behave
    // as 2..9 and produce 8 different values. The fixed seed makes the 2000 draws repeatable.
    for (Case c : {Case{1, 7}, Case{0, 1}, Case{-3, 3}, Case{5, 5}, Case{9, 2}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = engine::random(c.min, c.max);
            seen.insert(r);
        }
        int lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        EXPECT_EQ(*seen.begin(), lo) << c.min << ".." << c.max;
        EXPECT_EQ(*seen.rbegin(), hi) << c.min << ".." << c.max;
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << "every value in between appears";
    }
    // Unlike the integer ranges, the float ranges leave out their upper end.
    for (int i = 0; i < 2000; ++i) {
        float f = engine::rand_0_1();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float g = engine::randomFloat(-2.0f, 3.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LT(g, 3.0f);
    }
}

TEST(BaseRandom, CRandCanBeReplacedByAScriptedSequence) {
    std::vector<int> script = {0, 5, 2147483647, 1073741824};
    size_t next = 0;
    // The script wraps around. The loop below uses all four entries, so crandFraction starts at
    // the first one again: 0, 5, 2147483647, then 1073741824 / 2^31 = 0.5.
    engine::setCRandFunction([&] { return script[next++ % script.size()]; });
    for (int expected : script) EXPECT_EQ(engine::crand(), expected);
    EXPECT_EQ(engine::crandFraction(), 0.0);
    EXPECT_EQ(engine::crandFraction(), 5 / 2147483648.0);
    EXPECT_LT(engine::crandFraction(), 1.0) << "RAND_MAX / 2^31 stays below 1";
    EXPECT_EQ(engine::crandFraction(), 0.5);

    // The lambda refers to local variables, so it must be removed before they go out of scope.
    engine::setCRandFunction(nullptr);
    engine::csrand(12345);
    // All five values are collected before std::srand, because both sides draw from the same C
    // library generator.
    std::vector<int> ours;
    for (int i = 0; i < 5; ++i) ours.push_back(engine::crand());
    std::srand(12345);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ours[static_cast<size_t>(i)], std::rand()) << "the default is std::rand";
    EXPECT_EQ(RAND_MAX, 2147483647);
}

}  // namespace
