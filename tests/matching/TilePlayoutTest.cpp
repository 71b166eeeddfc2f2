/*
 * Plays tile boards through the playout tool and checks the totals and problems it reports.
 * Generated cases go to checkPlayouts for a summary, one hand-built case goes to playOut, and the
 * last test feeds TilePictures bad moves directly to prove that they are reported.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/matching/TilePictures.h"
#include "tools/matching_playout/TilePlayout.h"

namespace {

using matching::TileCell;
using matching::TileMoves;

// A sample of the full check (tools/matching_playout: matching_playout_check
// plays 200 seeds): two seeds, one taking its pairs by the hint.
TEST(TilePlayout, BoardsOfEveryGeometryMoveAndModeEmpty) {
    const auto cases = matching::playoutCases(2, 20240);
    std::set<int> modes;
    std::set<std::string> shapes;
    std::set<int> moveKinds;
    for (const auto& c : cases) {
        modes.insert(c.mode);
        if (c.forcedShape) shapes.insert(matching::shapeName(c.shape));
        moveKinds.insert(matching::moveKindOf(c.level));
    }
    // Coverage is checked before play: a case list that lost a mode, shape or move kind could
    // still finish without a failure.
    EXPECT_EQ(modes.size(), 4u);
    EXPECT_EQ(shapes.size(), 13u);
    EXPECT_EQ(moveKinds.size(), 11u) << "1 … 10 and none";

    const matching::PlayoutSummary s = matching::checkPlayouts(cases);
    for (const auto& p : s.problems) ADD_FAILURE() << p;
    EXPECT_EQ(s.failures, 0);
    // Equal counts rule out skipped cases, which would also show no failures.
    EXPECT_EQ(s.boards, static_cast<int>(cases.size()));
    EXPECT_GT(s.partners, 0) << "the sample gives lone tiles their partners";
}

TEST(TilePlayout, OneBoardNamesItsCase) {
    matching::PlayoutCase c;
    c.mode = matching::kMove;
    c.level = 53;
    c.forcedShape = true;
    c.shape = matching::HoleShape::HalfDown;
    c.seed = 9;
    EXPECT_EQ(c.name(), "move level 53 method_half_down seed 9");
    const matching::PlayoutResult r = matching::playOut(c);
    EXPECT_TRUE(r.ok) << r.problem;
    // HalfDown starts with 32 tiles and a pair takes two, so nothing added means 16 pairs and two
    // added tiles mean 17.
    EXPECT_EQ(r.pairs * 2, 32 + r.added);
}

TEST(TilePlayout, PicturesReportAMoveOntoAnotherPictureOrFromNothing) {
    // Two tiles jumping onto one cell, as a jump without distinct cells would.
    matching::TilePictures<int> pictures;
    pictures.place({1, 1}, 1);
    pictures.place({2, 1}, 2);
    TileMoves overwrite;
    overwrite.moves = {{{1, 1}, {3, 3}, {}, false}, {{2, 1}, {3, 3}, {}, false}, {{5, 5}, {6, 6}, {}, false}};
    std::vector<std::string> problems;
    pictures.play(overwrite, &problems);
    // The moves run in order: the first fills (3,3), the second finds it taken, the third has no
    // source. A problem does not stop the moves after it.
    EXPECT_EQ(problems, (std::vector<std::string>{"a picture moved onto another at (3,3)",
                                                  "no picture to move from (5,5)"}));
    EXPECT_EQ(pictures.at({2, 1}), 2) << "the refused move leaves the picture where it was";
    EXPECT_EQ(pictures.count(), 2u);
}

}  // namespace
