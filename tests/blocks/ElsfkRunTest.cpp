/*
 * Tests the scoring and step rules without a screen. A TaskGame is told of each new piece through
 * onSpawn, which counts the steps and says when to offer more, and of each lock through onLines,
 * which says whether the goal is met. Once it is, startBonus and then bonusTick, called until it
 * returns false, turn the steps left into points, and the stars and the victory follow from that
 * final score. The endless game needs only onLines, and the last test covers the level table and
 * the clamp of level numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "games/blocks/ElsfkRun.h"
#include "games/blocks/ElsfkLevelData.h"
#include "games/blocks/ElsfkRules.h"

namespace {

using blocks::TaskGame;

// Each further row in a lock is worth ten more than the one before: 10 + 20 + 30 + 40 makes 100
// for four rows, where four single rows bring 40.
TEST(ElsfkScoring, RowScoresTiersAndStars) {
    EXPECT_EQ(blocks::lineScore(0), 0);
    EXPECT_EQ(blocks::lineScore(1), 10);
    EXPECT_EQ(blocks::lineScore(2), 30);
    EXPECT_EQ(blocks::lineScore(3), 60);
    EXPECT_EQ(blocks::lineScore(4), 100);

    struct Tier {
        int score, tier;
        float interval;
    };
    // A tier begins exactly at its lower bound, so the scores come in pairs around it: 499 is
    // still tier 1 and 500 is tier 2. The last tier has no upper end.
    const Tier tiers[] = {{0, 1, 1.0f},     {10, 1, 1.0f},     {499, 1, 1.0f},    {500, 2, 0.75f},
                          {1199, 2, 0.75f}, {1200, 3, 0.5f},   {2000, 4, 0.4f},   {3000, 5, 0.35f},
                          {4500, 6, 0.3f},  {7000, 7, 0.25f},  {10000, 8, 0.2f},  {13000, 9, 0.15f},
                          {17999, 9, 0.15f}, {18000, 10, 0.1f}, {250000, 10, 0.1f}};
    for (const Tier& t : tiers) {
        EXPECT_EQ(blocks::speedTier(t.score).tier, t.tier) << t.score;
        EXPECT_FLOAT_EQ(blocks::speedTier(t.score).interval, t.interval) << t.score;
    }

    // Level 1's thresholds 20, 50, 100: equal scores count.
    EXPECT_EQ(blocks::starsFor(19, 20, 50, 100), 0);
    EXPECT_EQ(blocks::starsFor(20, 20, 50, 100), 1);
    EXPECT_EQ(blocks::starsFor(49, 20, 50, 100), 1);
    EXPECT_EQ(blocks::starsFor(50, 20, 50, 100), 2);
    EXPECT_EQ(blocks::starsFor(100, 20, 50, 100), 3);
}

TEST(ElsfkEndless, ScoreRowsAndTheSpeedUpNotice) {
    blocks::EndlessGame game;
    EXPECT_FALSE(game.onLines(0).tierUp);
    blocks::EndlessGame::Lines lines = game.onLines(1);
    EXPECT_EQ(lines.score, 10);
    EXPECT_EQ(lines.tier.tier, 1);
    EXPECT_FALSE(lines.tierUp);
    // The locks are chosen to land exactly on 500, where tier 2 begins: 10 + 300 + 60 + 100 + 30.
    // The notice must come with the very lock that reaches it.
    for (int i = 0; i < 3; ++i) lines = game.onLines(4);  // 310
    lines = game.onLines(3);                               // 370
    EXPECT_FALSE(lines.tierUp);
    lines = game.onLines(4);  // 470
    lines = game.onLines(2);  // 500
    EXPECT_EQ(lines.score, 500);
    EXPECT_EQ(lines.rowsTotal, 1 + 12 + 3 + 4 + 2);
    EXPECT_TRUE(lines.tierUp);
    EXPECT_EQ(lines.tier.tier, 2);
    EXPECT_FLOAT_EQ(lines.tier.interval, 0.75f);
    EXPECT_FALSE(game.onLines(1).tierUp);  // tier 2 again: no second notice
}

// Level 1 has ten steps and the first piece costs none, so piece 11 brings the count to 0 and
// piece 12 to -1, which is when the offer comes.
TEST(ElsfkTask, LevelOneGivesElevenPiecesThenTwoOffersThenTheEnd) {
    TaskGame game(*blocks::levelInfo(1));  // step limit 10
    std::vector<int> shown;
    for (int spawn = 1; spawn <= 11; ++spawn) {
        EXPECT_EQ(game.onSpawn(), TaskGame::StepOutcome::Continue) << spawn;
        shown.push_back(game.stepsLeft());
    }
    EXPECT_EQ(shown.front(), 10);  // the first piece is free
    EXPECT_EQ(shown.back(), 0);
    EXPECT_EQ(game.onSpawn(), TaskGame::StepOutcome::Offer);  // twelfth
    EXPECT_EQ(game.stepsLeft(), -1);
    game.offerOpened();
    // The piece that caused the offer is paid from the five new steps: -1 + 5 = 4.
    game.addOfferSteps();  // accepted: five more pieces, the current one in
    EXPECT_EQ(game.stepsLeft(), 4);
    // Four spawns take the count from 4 to 0, and the next one goes below zero again.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(game.onSpawn(), TaskGame::StepOutcome::Continue);
    EXPECT_EQ(game.onSpawn(), TaskGame::StepOutcome::Offer);
    game.offerOpened();  // declined or not answered: no steps
    // Two offers have been opened, so running out now ends the game instead of asking a third
    // time.
    EXPECT_EQ(game.onSpawn(), TaskGame::StepOutcome::OutOfSteps);
    EXPECT_EQ(game.offersMade(), 2);
}

TEST(ElsfkTask, GoalsBonusAndVictory) {
    struct Case {
        const char* what;
        int level;
        std::vector<std::pair<int, int>> locks;  // rows cleared, special cells so far
        int stepsUsed;                           // spawns after the first
        bool met;
        int finalScore;
        bool victory;
        int stars;
    };
    // Each step left pays 50 once the goal is met. In the first case 3 of 10 steps are used, so 7
    // x 50 = 350 joins the 20 points. The level 6 win uses all 20 steps and gets no bonus: its 30
    // points pass only the first threshold.
    const Case cases[] = {
        // Level 1: target 2 rows, stars 20 / 50 / 100, 10 steps.
        {"two singles, seven steps left", 1, {{1, 0}, {1, 0}}, 3, true, 20 + 350, true, 3},
        {"one row is not the goal", 1, {{1, 0}}, 3, false, 10, false, 0},
        // Level 6: special cells, target 2, stars 10 / 100 / 200, 20 steps.
        {"the last two special cells in one lock", 6, {{2, 2}}, 20, true, 30, true, 1},
        {"rows without special cells", 6, {{4, 0}}, 5, false, 100, false, 2},
        // Level 21: target 4 special cells but star 1 is 500.
        {"goal met below star 1 fails", 21, {{1, 4}}, 40, true, 10, false, 0},
    };
    for (const Case& c : cases) {
        TaskGame game(*blocks::levelInfo(c.level));
        // The free first piece; each spawn in the loop after it costs one step.
        game.onSpawn();
        for (int i = 0; i < c.stepsUsed; ++i) game.onSpawn();
        bool met = false;
        // The second argument is the running total of special cells, not those of this lock. The
        // answer to the last lock is the one that counts.
        for (const auto& lock : c.locks) met = game.onLines(lock.first, lock.second);
        EXPECT_EQ(met, c.met) << c.what;
        if (met) {
            // The bonus starts only after a met goal. With no steps left the loop ends at once and
            // the score stays as it was.
            game.startBonus();
            while (game.bonusTick()) {
            }
        }
        EXPECT_EQ(game.score(), c.finalScore) << c.what;
        // Victory needs both the goal and a first star: 100 points without the goal fail, and so
        // does the goal with 10 points where star 1 asks 500.
        EXPECT_EQ(game.isVictory(), c.victory) << c.what;
        EXPECT_EQ(game.stars(), c.stars) << c.what;
    }
}

TEST(ElsfkTask, ThreeStepsLeftPayThreeTicks) {
    TaskGame game(*blocks::levelInfo(1));
    // One free piece and seven paid ones: 10 - 7 = 3.
    for (int i = 0; i < 8; ++i) game.onSpawn();  // steps left 3
    ASSERT_EQ(game.stepsLeft(), 3);
    ASSERT_FALSE(game.onLines(1, 0));
    ASSERT_TRUE(game.onLines(1, 0));
    game.startBonus();
    EXPECT_EQ(game.bonusSteps(), 3);
    // Integer division: 160 / 3 is 53, so the value is 73.
    EXPECT_EQ(game.bonusDisplayValue(), 20 + (150 + 10) / 3);
    std::vector<int> shown;
    while (game.bonusTick()) shown.push_back(game.bonusStepsShown());
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
    // Three ticks of 50 on top of 20.
    EXPECT_EQ(game.score(), 170);
    EXPECT_FALSE(game.bonusTick());
    // The percentage is taken against star 3's 100 points and is not capped at 100.
    EXPECT_FLOAT_EQ(game.barPercent(game.score()), 170.0f);
}

TEST(ElsfkLevelTable, LookupsAndTheClamp) {
    // The table holds levels 1 to 80. Outside it levelInfo gives null and levelRows an empty list,
    // so a caller must check before using the pointer.
    EXPECT_EQ(blocks::levelInfo(0), nullptr);
    EXPECT_EQ(blocks::levelInfo(81), nullptr);
    const blocks::LevelInfo& level80 = *blocks::levelInfo(80);
    EXPECT_TRUE(level80.rowGoal);
    EXPECT_STREQ(level80.steps, "60");
    EXPECT_EQ(level80.target, 25);
    EXPECT_EQ(blocks::levelInfo(75)->specialCells, 14);
    EXPECT_EQ(blocks::levelType(26), 1);
    EXPECT_EQ(blocks::levelType(25), 0);
    EXPECT_TRUE(blocks::levelRows(81).empty());

    std::vector<std::string> lines;
    // The sink writes into the local list, so the previous one has to be put back before this test
    // returns. That is done ahead of the ASSERT below, which may leave early.
    const engine::LogSink previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(blocks::clampLevel(1), 1);
    EXPECT_EQ(blocks::clampLevel(80), 80);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(blocks::clampLevel(0), 1);
    EXPECT_EQ(blocks::clampLevel(-7), 1);
    EXPECT_EQ(blocks::clampLevel(81), 80);
    EXPECT_EQ(blocks::clampLevel(1 << 30), 80);
    engine::setLogSink(previous);
    // One line for each of the four numbers outside the table, none for 1 and 80.
    ASSERT_EQ(lines.size(), 4u);
    // The third line belongs to clampLevel(81) and names the level asked for, not the 80 it
    // became.
    EXPECT_NE(lines[2].find("level 81"), std::string::npos) << lines[2];
}

}  // namespace
