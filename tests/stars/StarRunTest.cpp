// The run state both play screens drive: the score, the classic target,
// the end of a board with its bonus and sweep, and the result per mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/stars/StarLevelData.h"
#include "games/stars/StarRun.h"
#include "tests/stars/BoardPictures.h"

namespace {

using stars::RunResult;
using stars::StarBoard;
using stars::StarMode;
using stars::StarRun;

// A run on values of its own (in place of the game's process-wide ones).
struct Played {
    Played(StarMode mode, int level, int grade) : level(level), grade(grade), run(mode, this->level, this->grade) {}
    int level;
    int grade;
    StarRun run;
};

TEST(StarRunClassic, TapsScoreAndTheTargetIsReachedOnce) {
    Played r(StarMode::Classic, 1, 970);
    r.run.board() = StarBoard::fromPicture({
        "GG.",
        "BBR",
        "RRB",
    });
    const stars::RunTap single = r.run.tap(2, 1);  // a lone red star
    EXPECT_FALSE(single.board.removed);
    EXPECT_EQ(r.grade, 970);

    const stars::RunTap first = r.run.tap(0, 2);  // the greens: 20, the target of 1000 not yet
    EXPECT_TRUE(first.board.removed);
    EXPECT_EQ(r.grade, 990);
    EXPECT_FALSE(first.targetReached);

    const stars::RunTap second = r.run.tap(0, 1);  // the blues: 1010
    EXPECT_TRUE(second.targetReached);
    EXPECT_TRUE(r.run.isTargetReached());
    EXPECT_FALSE(second.ended);

    const stars::RunTap third = r.run.tap(0, 0);  // the reds: past the target again, not shown again
    EXPECT_FALSE(third.targetReached);
    EXPECT_TRUE(third.ended);  // a blue and a red star are left
    EXPECT_EQ(r.run.end().starsLeft, 2);
    EXPECT_EQ(r.run.end().bonus, 1920);
    EXPECT_EQ(r.grade, 1030 + 1920);

    // An ended board takes no more taps.
    const StarBoard ended = r.run.board();
    EXPECT_FALSE(r.run.tap(0, 0).board.removed);
    EXPECT_EQ(r.run.board(), ended);
    EXPECT_EQ(r.run.result(), RunResult::Passed);
    r.run.moveToNextLevel();
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.run.target(), 2500);
}

TEST(StarRunClassic, EndBonusBonusTimeAndTheSweepByStarsLeft) {
    struct Case {
        int left;
        int bonus;
        bool bonusTime;
        std::vector<int> sweep;  // stars on the board after each sweep step
        int labelValue;          // the bonus labels of the last step
        RunResult result;        // against the target of 1000
    };
    const Case cases[] = {
        {0, 2000, true, {0}, 2000, RunResult::Passed},
        {3, 1820, true, {0}, 1820, RunResult::Passed},
        {9, 380, true, {8, 7, 6, 5, 4, 0}, 380, RunResult::Failed},
        {10, 0, false, {9, 8, 7, 6, 5, 4, 0}, 0, RunResult::Failed},
        {15, 0, false, {14, 13, 12, 11, 10, 9, 0}, 0, RunResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Played r(StarMode::Classic, 1, 0);
        r.run.board() = stars_test::boardEndingWith(c.left);
        int top = 0;
        while (r.run.board().hasStar(0, top + 1)) ++top;
        const stars::RunTap tap = r.run.tap(0, top);
        ASSERT_TRUE(tap.ended);
        EXPECT_EQ(r.run.end().starsLeft, c.left);
        EXPECT_EQ(r.run.end().bonus, c.bonus);
        EXPECT_EQ(r.run.end().bonusTime, c.bonusTime);
        EXPECT_EQ(r.grade, 20 + c.bonus);

        std::vector<int> after;
        stars::SweepStep step;
        do {
            step = r.run.sweepStep();
            after.push_back(r.run.board().totalStarNum());
        } while (!step.finished && after.size() < 20);
        EXPECT_EQ(after, c.sweep);
        EXPECT_EQ(r.run.sweepBonus(), c.labelValue);
        EXPECT_EQ(r.run.result(), c.result);
    }
}

TEST(StarRunClassic, APropOrARestoreThatLeavesNoPairEndsTheBoard) {
    Played r(StarMode::Classic, 3, 500);
    r.run.board() = StarBoard::fromPicture({"BGB"});
    EXPECT_TRUE(r.run.endIfFinished());
    EXPECT_EQ(r.grade, 500 + 1820);
    EXPECT_FALSE(r.run.endIfFinished());  // once
    EXPECT_EQ(r.grade, 500 + 1820);

    Played going(StarMode::Classic, 3, 0);
    going.run.board() = StarBoard::fromPicture({"BBG"});
    EXPECT_FALSE(going.run.endIfFinished());
    EXPECT_FALSE(going.run.isEnded());
}

TEST(StarRunClassic, DealsFromTheDrawSourceItIsGiven) {
    Played r(StarMode::Classic, 2, 0);
    int next = 0;
    ASSERT_TRUE(r.run.deal([&next] { return next++; }));
    EXPECT_EQ(next, 100);
    // Level 2 draws modulo 4: 0 1 2 3 give yellow, blue, green, purple.
    EXPECT_EQ(r.run.board().picture().back(), "YGYGYGYGYG");
    EXPECT_EQ(r.run.board().colourAt(0, 1), stars::kBlue);
}

TEST(StarRunLevel, GroupsOfThreeOnlyAndTheResultByWhatIsLeft) {
    struct Case {
        const char* what;
        int level;
        std::vector<std::string> picture;
        RunResult result;
    };
    const Case cases[] = {
        {"cleared", 5, {"BBB"}, RunResult::Passed},
        {"stars left", 5, {"RR.", "BBB"}, RunResult::Failed},
        {"last level cleared", stars::kStarLevelCount, {"BBB"}, RunResult::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Played r(StarMode::Level, c.level, 0);
        r.run.board() = StarBoard::fromPicture(c.picture);
        if (c.picture.size() > 1) {
            EXPECT_FALSE(r.run.tap(0, 1).board.removed);  // a pair is not taken
        }
        const stars::RunTap tap = r.run.tap(0, 0);
        EXPECT_TRUE(tap.board.removed);
        EXPECT_TRUE(tap.ended);
        EXPECT_FALSE(tap.targetReached);
        EXPECT_EQ(r.grade, 45);
        EXPECT_EQ(r.run.end().bonus, 0);
        EXPECT_EQ(r.run.result(), c.result);
        EXPECT_EQ(r.level, c.level);
    }
}

TEST(StarRunLevel, DealsTheBuiltInBoardOfItsLevel) {
    Played r(StarMode::Level, 2, 0);
    ASSERT_TRUE(r.run.deal());
    StarBoard expected;
    ASSERT_TRUE(stars::createByTag(expected, 2));
    EXPECT_EQ(r.run.board().picture(), expected.picture());

    Played none(StarMode::Level, 76, 0);
    EXPECT_FALSE(none.run.deal());
    EXPECT_EQ(none.run.board().totalStarNum(), 0);
}

}  // namespace
