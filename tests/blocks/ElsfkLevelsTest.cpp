/*
 * Checks the built-in levels and the tool code that proves them playable. The level tests compare
 * rows with the given ones, run the check over the whole table and feed its shape rules broken
 * rows. The planner tests cover the places a piece can reach, a replay that must refuse an altered
 * plan, and the draw of piece kinds from a seed. Level rows run from the bottom up, while the
 * pictures in the planner tests are drawn top row first and turned over by levelRowsOf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/blocks/ElsfkLevelData.h"
#include "games/blocks/ElsfkWell.h"
#include "tests/blocks/WellPictures.h"
#include "tools/blocks_levels/ElsfkLevelAuthor.h"
#include "tools/blocks_levels/ElsfkLevelCheck.h"
#include "tools/blocks_levels/ElsfkPlanner.h"

namespace {

using blocks_test::levelRowsOf;

TEST(ElsfkLevels, TheGivenLevelsAreBuiltIn) {
    for (int level : {1, 6, 19, 52, 75, 80}) {
        EXPECT_TRUE(blocks::isGivenLevel(level));
        // The game's own lookup must give the given rows unchanged for each of these levels.
        EXPECT_EQ(blocks::levelRows(level), blocks::givenLevelRows(level)) << "level " << level;
    }
    EXPECT_EQ(blocks::levelRows(1), (std::vector<std::string>{"0000000000", "1111001111", "0000000000", "0001111000"}));
    // A level outside the given ones, so that isGivenLevel cannot pass by answering true to every
    // number.
    EXPECT_FALSE(blocks::isGivenLevel(2));
}

// The check re-run on every level with the first seeds of the full check
// (the tool plays more: blocks_levels check).
TEST(ElsfkLevels, EveryLevelPassesTheCheck) {
    // Problems are collected in one list, so a failing run prints all of them and not just the
    // first.
    std::vector<std::string> problems;
    blocks::checkRowGoalList(&problems);
    for (const blocks::LevelOutcome& outcome : blocks::checkAllLevels(blocks::checkSeeds(2), 4)) {
        problems.insert(problems.end(), outcome.problems.begin(), outcome.problems.end());
        for (const blocks::SeedOutcome& s : outcome.seeds) {
            // A seed passes only with a plan found and its replay accepted. The replay is looked
            // at only when there is a plan, so a failed search is reported once, as a missing
            // plan.
            if (!s.plan.success) problems.push_back("level " + std::to_string(outcome.level) + ": no plan for seed " + std::to_string(s.seed));
            else if (!s.replayed) problems.push_back("level " + std::to_string(outcome.level) + ": replay: " + s.why);
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(ElsfkLevels, TheShapeRulesCatchBrokenRows) {
    struct Case {
        const char* what;
        int level;
        std::vector<std::string> rows;
        std::string problem;
    };
    // Rows are listed from the bottom up, which is why the empty top row is the last string of its
    // case. In the level 6 case a single 2 stands against the two special cells of the table.
    const Case cases[] = {
        {"too few rows", 1, {"0000000000", "1111001111", "0001111000"}, "3 rows, the table says 4"},
        {"a full row", 1, {"0000000000", "1111111111", "0000000000", "0001111000"}, "starts full"},
        {"a short row", 1, {"0000000000", "111100111", "0000000000", "0001111000"}, "not ten characters"},
        {"a stray character", 1, {"0000000000", "1111001131", "0000000000", "0001111000"}, "more than 0, 1, 2"},
        {"a special cell on a row goal", 1, {"0000000000", "1111001111", "0000000000", "0002111000"}, "special cells on a row-goal level"},
        {"an empty top row", 1, {"0000000000", "1111001111", "0001111000", "0000000000"}, "top row is empty"},
        {"special cells missing", 6, {"0000000000", "1111001111", "0000000000", "0001111000", "0002001000"}, "1 special cells, the table says 2"},
        {"more special cells than the target", 7, {"1012002101", "0000000000", "0112002110"}, "differ from the target"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        blocks::checkLevelShape(*blocks::levelInfo(c.level), c.rows, &problems);
        bool found = false;
        // A search for part of the text in every problem: rows that break a second rule as well
        // still pass their case.
        for (const std::string& p : problems) found |= p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
    }
    // Level 75 keeps two spare special cells.
    std::vector<std::string> problems;
    // The rule that refused level 7's extra cells above must let this surplus through.
    blocks::checkLevelShape(*blocks::levelInfo(75), blocks::levelRows(75), &problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(ElsfkPlanner, PlacesAreOnlyThoseTheControlsReach) {
    // A cavity closed on top: no piece can lock inside it.
    const std::vector<std::string> picture = {"1111111111", "1111111111", "0000000000", "1111111111"};
    blocks::Rows rows{};
    const auto level = levelRowsOf(picture);
    // Only the bottom four rows are filled; the zeroed rest of the well stays open for the piece
    // to come down.
    for (size_t i = 0; i < level.size(); ++i) rows[i] = blocks::startBlock(level[i]);
    for (int kind = 0; kind < blocks::kKinds; ++kind)
        for (const blocks::Placement& p : blocks::reachablePlacements(kind, rows))
            EXPECT_GE(p.place.row, 4) << "kind " << kind << " inside the cavity";

    // A pocket under an overhang, open to the side: a flat I reaches it only
    // by a slide along the floor.
    const std::vector<std::string> pocket = {"1111110000", "0000000000"};
    // Emptied first, or the upper rows of the cavity would stay above the two-row pocket.
    rows = {};
    const auto pocketRows = levelRowsOf(pocket);
    for (size_t i = 0; i < pocketRows.size(); ++i) rows[i] = blocks::startBlock(pocketRows[i]);
    bool underTheOverhang = false;
    // The overhang covers the first six characters. Columns count from the other end, so those are
    // columns 9 down to 4, and a place at row 0 with column 4 or more lies below it.
    for (const blocks::Placement& p : blocks::reachablePlacements(2, rows))
        underTheOverhang |= p.place.row == 0 && p.place.rotation % 2 == 1 && p.place.column >= 4;
    EXPECT_TRUE(underTheOverhang);
    // An O is two rows high and the gap only one, so no slide can bring it in.
    for (const blocks::Placement& p : blocks::reachablePlacements(0, rows))
        EXPECT_FALSE(p.place.row == 0 && p.place.column >= 4) << "an O under the overhang";
}

TEST(ElsfkPlanner, AReplayRefusesAPlanTheGameDoesNotPlay) {
    const blocks::LevelInfo& info = *blocks::levelInfo(1);
    const std::vector<std::string>& rows = blocks::levelRows(1);
    const std::vector<int> kinds = blocks::gameKinds(1, 40);
    blocks::PlanResult plan = blocks::planLevel(info, rows, kinds);
    // The altered copies below change placements[0], so the test stops here when there is no plan.
    ASSERT_TRUE(plan.success);
    std::string why;
    EXPECT_TRUE(blocks::replayPlan(info, rows, kinds, plan, &why)) << why;
    // Another score than the game counts.
    blocks::PlanResult wrongScore = plan;
    // Only the score differs, so every piece still plays as planned and the refusal has to come
    // from the comparison at the end.
    wrongScore.finalScore += 50;
    EXPECT_FALSE(blocks::replayPlan(info, rows, kinds, wrongScore, &why));
    EXPECT_NE(why.find("final score"), std::string::npos) << why;
    // A piece that never reaches its lock.
    blocks::PlanResult cut = plan;
    // Drops the last control of the first piece, which leaves it short of its lock.
    cut.placements[0].controls.pop_back();
    EXPECT_FALSE(blocks::replayPlan(info, rows, kinds, cut, &why));
    EXPECT_NE(why.find("did not lock"), std::string::npos) << why;
}

TEST(ElsfkPlanner, KindsAreDrawnAsTheGameDrawsThem) {
    const std::vector<int> kinds = blocks::gameKinds(5, 30);
    ASSERT_EQ(kinds.size(), 30u);
    EXPECT_EQ(blocks::gameKinds(5, 30), kinds);
    // Seeded after both gameKinds calls, so that nothing they draw can shift this sequence. The
    // remainder by 7 gives kinds 0 to 6.
    std::srand(5);
    for (int k : kinds) EXPECT_EQ(k, std::rand() % 7);
}

}  // namespace
