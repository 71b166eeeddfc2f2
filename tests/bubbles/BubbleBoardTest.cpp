/*
 * Checks a bubble board against exact cells, frames and offsets, from the flight of a shot to the
 * bubbles that fall after it. Some tests fire through shoot, which runs the flight, the snap and,
 * when the snap does not end the game, the resolution, and records what came out of those stages.
 * Others skip the flight and call the snap, readyAction or downBubble on a board written as a
 * picture or filled by rows. Cells are (row,column), and lists of them are compared as text, so
 * the order in which the board reports them is part of the expectation. The pop delay is state of
 * the board, so tests build their own boards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "games/bubbles/BubbleBoard.h"
#include "tests/bubbles/BubbleShots.h"

namespace {

using bubbles::BubbleBoard;
using bubbles::BubbleCell;
using bubbles::BubbleShot;
using bubbles_test::cellsOf;
using bubbles_test::filledTo;
using bubbles_test::cellText;
using bubbles_test::shoot;
using engine::Vec2;

// The generator handed to initTheBoard returns 0 on every call, so whatever the layout draws from
// it is the same on each run and exact cells can be expected.
BubbleBoard layout(int n) {
    BubbleBoard board;
    board.initTheBoard(n, [] { return 0; });
    return board;
}


// --- flight ------------------------------------------------------------------

TEST(BubbleFlight, StraightUpOnLayoutZeroTouchesAtFrameSixAndTakesTheFirstOfTwoEqualCells) {
    BubbleBoard board = layout(0);
    const auto shot = shoot(board, Vec2(270, 600), 1);
    EXPECT_EQ(shot.contactFrame, 6);
    // A step is 30 long, so a straight shot rises 30 per frame. Contact at frame 6 is at y 373;
    // one frame earlier it would be 343, as in the row eleven test below.
    EXPECT_EQ(shot.contactPosition, Vec2(270, 373));
    EXPECT_TRUE(shot.bounceFrames.empty());
    // (10, 4) and (10, 5) lie at the same distance; the scan meets (10, 4) first.
    EXPECT_FLOAT_EQ(bubbles::cellCentre(10, 4).distance(shot.contactPosition),
                    bubbles::cellCentre(10, 5).distance(shot.contactPosition));
    EXPECT_EQ(cellText(shot.snap.cell), "(10,4)");
    EXPECT_FALSE(shot.snap.gameOver);
}

// The push depends on the depth at which the search first reaches a bubble, not on its shortest
// distance. (8,5) touches (9,4) and would get 10 in a breadth-first walk, but it is reached
// through (8,4) one level deeper and gets 5.
TEST(BubbleFlight, NudgesGoDepthFirstFromTheSnappedCellWithPushesOfTwentyFifteenTenFive) {
    BubbleBoard board = layout(0);
    const auto shot = shoot(board, Vec2(270, 600), 5);
    const std::vector<std::pair<std::string, float>> expected = {
        {"(10,4)", 20}, {"(9,4)", 15}, {"(8,4)", 10}, {"(7,3)", 5}, {"(7,4)", 5}, {"(8,5)", 5}};
    ASSERT_EQ(shot.snap.nudges.size(), expected.size()) << cellsOf(shot.snap.nudges);
    for (size_t i = 0; i < expected.size(); ++i) {
        const bubbles::BubbleNudge& n = shot.snap.nudges[i];
        EXPECT_EQ(cellText(n.cell), expected[i].first);
        EXPECT_NEAR(n.offset.length(), expected[i].second, 1e-4);
        // Each push points from where the shot stopped to the bubble's cell.
        const Vec2 away = (bubbles::cellCentre(n.cell) - shot.contactPosition).getNormalized();
        EXPECT_NEAR(n.offset.x, away.x * expected[i].second, 1e-4);
        EXPECT_NEAR(n.offset.y, away.y * expected[i].second, 1e-4);
    }
}

// One step from height 400 on an empty board, so only the walls can change the path. directionX is
// the horizontal part of a unit vector whose vertical part is 0.6.
struct BounceCase {
    const char* name;
    float x;
    float directionX;
    bool bounces;
};
// GoogleTest finds PrintTo by argument-dependent lookup and prints the case name on a failure,
// instead of the raw bytes of the struct.
void PrintTo(const BounceCase& k, std::ostream* os) { *os << k.name; }

class BubbleWalls : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BubbleWalls, LeftWallAtThirteenRightWallAtTwentySixFromTheEdge) {
    const BounceCase& k = GetParam();
    BubbleBoard board;
    BubbleShot shot;
    shot.position = Vec2(k.x, 400);
    shot.real = Vec2(k.directionX, 0.6f);
    shot.type = 1;
    const bubbles::FlightStep step = board.update(shot);
    EXPECT_EQ(step.bounced, k.bounces);
    // The flip comes before the move, so the bouncing step already travels the new way. From 12.9
    // with direction -0.8 the shot ends at 12.9 + 24 = 36.9; from exactly 13 there is no flip and
    // it ends at -11.
    EXPECT_FLOAT_EQ(shot.position.x, k.x + (k.bounces ? -k.directionX : k.directionX) * 30);
}

// The last argument turns the case names into test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Positions, BubbleWalls,
    ::testing::Values(BounceCase{"left_at_13", 13, -0.8f, false}, BounceCase{"left_below_13", 12.9f, -0.8f, true},
                      BounceCase{"right_at_514", 514, 0.8f, false},
                      BounceCase{"right_past_514", 514.1f, 0.8f, true},
                      // The test is on the position alone: moving away from the wall flips too.
                      BounceCase{"left_zone_moving_right", 10, 0.8f, true}),
    [](const ::testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

TEST(BubbleFlight, ABankShotBouncesOffBothWallsAndSticksToTheCeiling) {
    struct Case {
        float touchX;
        int column;
    };
    for (const Case& k : {Case{20, 3}, Case{520, 6}}) {
        BubbleBoard board;
        const auto shot = shoot(board, Vec2(k.touchX, 330), 2);
        // The two touches mirror each other around x 270, so the frames are equal and only the
        // column differs. Going left at about 26.3 per frame, the shot is at 6.9 after ten frames
        // and flips in the eleventh; twenty steps later it is at 533.1 and flips in the
        // thirty-first.
        EXPECT_EQ(shot.bounceFrames, (std::vector<int>{11, 31})) << k.touchX;
        EXPECT_EQ(shot.contactFrame, 44) << k.touchX;
        EXPECT_GT(shot.contactPosition.y, bubbles::ceilingY());
        EXPECT_EQ(cellText(shot.snap.cell), "(0," + std::to_string(k.column) + ")");
        EXPECT_EQ(board.at(0, k.column), 2);
    }
}

// The shot rises along x 270, midway between columns 4 and 5. The tie goes to column 4, the one
// that touches the pair of fours; column 5 would leave the group at one.
TEST(BubbleFlight, AColourBubbleTakesAColourAtTheCeilingAndCompletesAGroup) {
    BubbleBoard board = BubbleBoard::fromPicture({"..44......"});
    int fractions = 0;
    const auto shot = shoot(board, Vec2(270, 600), bubbles::kColorBubble, [&] {
        ++fractions;
        return 0.5;  // trunc(0.5 · 7 + 1) = 4
    });
    // The colour is drawn once for the whole flight, and typeAtContact shows it is settled by the
    // time of contact, before the group search compares types.
    EXPECT_EQ(fractions, 1);
    EXPECT_EQ(shot.contactFrame, 21);
    EXPECT_EQ(shot.typeAtContact, 4);
    EXPECT_EQ(cellText(shot.snap.cell), "(0,4)");
    EXPECT_EQ(shot.result.groupSize, 3);
    EXPECT_EQ(cellsOf(shot.result.pops), "(0,2)(0,3)(0,4)");
    EXPECT_TRUE(shot.result.cleared);
}

// The board is full down to row 11, so there are bubbles close by at both heights. One unit in y
// alone decides whether the collision test looks at them.
TEST(BubbleFlight, BelowTheDeadLineNothingTouches) {
    BubbleBoard board = filledTo(11);
    BubbleShot shot;
    shot.position = Vec2(270, 316);
    shot.type = 1;
    EXPECT_FALSE(board.checCollideBoard(shot));
    shot.position = Vec2(270, 317);
    EXPECT_TRUE(board.checCollideBoard(shot));
}

// --- the guide ---------------------------------------------------------------

TEST(BubbleGuide, DotsThirtyApartStopNextToABubble) {
    const BubbleBoard board = layout(0);
    const Vec2 direction = bubbles::aimToward(Vec2(100, 700)).direction;
    const std::vector<Vec2> dots = board.auxiliaryLine(direction);
    ASSERT_EQ(dots.size(), 11u);
    // The first dot is two steps of 30 ahead of the ready position, so dot i marks where a shot
    // with the same aim is after i + 2 frames.
    EXPECT_TRUE(dots[0].fuzzyEquals(bubbles::kReadyPosition + direction * 60, 1e-3f));
    for (size_t i = 1; i < dots.size(); ++i) EXPECT_NEAR(dots[i].distance(dots[i - 1]), 30, 1e-3);
    // Distance from a point to the closest occupied cell, found by a full scan. It stays at 1e9
    // when the board holds no bubble.
    auto nearest = [&](Vec2 p) {
        float best = 1e9f;
        for (int r = 0; r < bubbles::kRows; ++r)
            for (int c = 0; c < bubbles::kColumns; ++c)
                if (board.at(r, c) != bubbles::kNone) best = std::min(best, bubbles::cellCentre(r, c).distance(p));
        return best;
    };
    EXPECT_LE(nearest(dots[10]), 39);  // the dot the loop stopped at...
    EXPECT_GT(nearest(dots[9]), 39);   // ...and the free one before it
}

TEST(BubbleGuide, ReflectsAtTwentySixFromTheEdgeAndEndsAtTheCeiling) {
    const BubbleBoard board;
    const std::vector<Vec2> dots = board.auxiliaryLine(bubbles::aimToward(Vec2(20, 330)).direction);
    // The same aim as the bank shot above, which touches the ceiling at frame 44. The last dot has
    // index 42, and 42 + 2 = 44, so guide and flight agree on the path. Changing the step or the
    // walls in only one of them breaks this match.
    ASSERT_EQ(dots.size(), 43u);
    EXPECT_NEAR(dots[8].x, 6.9f, 0.05f);  // past the 26 line: the next step goes right
    EXPECT_GT(dots[9].x, dots[8].x);
    EXPECT_NEAR(dots[28].x, 533.1f, 0.05f);
    EXPECT_LT(dots[29].x, dots[28].x);
    EXPECT_GE(dots.back().y, bubbles::ceilingY());
    EXPECT_LT(dots[dots.size() - 2].y, bubbles::ceilingY());
    // A level direction never gains height, so it could not reach the ceiling that ends the loop;
    // it gets no dots at all.
    EXPECT_TRUE(board.auxiliaryLine(Vec2(1, 0)).empty());
}

// --- the snap ----------------------------------------------------------------

TEST(BubbleSnap, ARowElevenCellEndsTheGameWithoutNudgesOrResolve) {
    BubbleBoard board = filledTo(10);
    const auto shot = shoot(board, Vec2(270, 600), 1);
    EXPECT_EQ(shot.contactFrame, 5);
    EXPECT_EQ(cellText(shot.snap.cell), "(11,4)");
    EXPECT_TRUE(shot.snap.placed);
    // Placed and game over hold together here: the bubble is written to its cell first, and
    // reaching row 11 then ends the game. Callers must check gameOver even when placed is true.
    EXPECT_TRUE(shot.snap.gameOver);
    EXPECT_TRUE(shot.snap.nudges.empty());
    EXPECT_FALSE(shot.resolved);
    EXPECT_EQ(board.at(11, 4), 1);
}

TEST(BubbleSnap, AFullWindowTakesTheNearestEmptyCellOfTheBoardInsteadOfOverwritingTheCorner) {
    BubbleBoard board = filledTo(11);
    // The single hole is two rows and five columns from the shot, outside the cells around it, so
    // finding it takes the search over the whole board.
    board.set(3, 0, bubbles::kNone);
    const BubbleBoard before = board;
    BubbleShot shot;
    shot.position = bubbles::cellCentre(5, 5);
    shot.type = 7;
    const bubbles::SnapResult snap = board.correctReadyPosition(shot);
    EXPECT_TRUE(snap.placed);
    EXPECT_FALSE(snap.gameOver);
    EXPECT_EQ(cellText(snap.cell), "(3,0)");
    EXPECT_EQ(board.at(3, 0), 7);
    EXPECT_EQ(board.at(0, 0), before.at(0, 0));
}

TEST(BubbleSnap, ABoardWithoutAnEmptyCellEndsTheGameAndKeepsEveryBubble) {
    BubbleBoard board = filledTo(11);
    const BubbleBoard before = board;
    BubbleShot shot;
    shot.position = Vec2(270, 500);
    shot.type = 7;
    const bubbles::SnapResult snap = board.correctReadyPosition(shot);
    // With no cell to take, placed is false and the board must stay untouched. This pair of flags
    // differs from a row 11 landing, where placed is true.
    EXPECT_FALSE(snap.placed);
    EXPECT_TRUE(snap.gameOver);
    EXPECT_EQ(board, before);
}

TEST(BubbleSnap, NeverChoosesAnOddRowsTenthCell) {
    BubbleBoard board;
    BubbleShot shot;
    // The shot stands exactly on that centre, so a search by distance alone would pick (1,9). Odd
    // rows are shifted and hold nine bubbles, so the next nearest valid cell wins.
    shot.position = Vec2(539, 771.8f);  // the centre of (1, 9)
    shot.type = 3;
    const bubbles::SnapResult snap = board.correctReadyPosition(shot);
    EXPECT_EQ(cellText(snap.cell), "(0,9)");
}

// --- resolving a shot ----------------------------------------------------------

TEST(BubbleGroups, APopOfSixteenOnLayoutZeroPopsEveryBubbleTwice) {
    BubbleBoard board = layout(0);
    const auto shot = shoot(board, Vec2(270, 600), 1);
    ASSERT_TRUE(shot.resolved);
    EXPECT_EQ(shot.result.groupSize, 16);
    // Depth first, every search here ends after the fifth find: all sixteen pop early...
    ASSERT_EQ(shot.result.earlyPops.size(), 16u);
    // A bubble pops early when the search leaves it, not when it enters. The starting cell (10,4)
    // is therefore left last and closes the list.
    EXPECT_EQ(cellText(shot.result.earlyPops.front().cell), "(5,6)");
    EXPECT_EQ(cellText(shot.result.earlyPops.back().cell), "(10,4)");
    // ...and again in the pop pass, row by row, the fades growing by 0.05.
    EXPECT_EQ(cellsOf(shot.result.pops),
              "(5,2)(5,3)(5,4)(5,5)(5,6)(6,3)(6,4)(6,5)(6,6)(7,3)(7,4)(7,5)(8,4)(8,5)(9,4)(10,4)");
    // Both passes share one running delay. Sixteen early pops take 0.15 to 0.90, the pop pass goes
    // on at 0.95, and its sixteenth bubble gets 0.95 + 15 · 0.05 = 1.70.
    EXPECT_NEAR(shot.result.earlyPops.front().fade, 0.15f, 1e-5);
    EXPECT_NEAR(shot.result.pops.front().fade, 0.95f, 1e-5);
    EXPECT_NEAR(shot.result.pops.back().fade, 1.70f, 1e-4);
    EXPECT_TRUE(shot.result.falls.empty());
    EXPECT_FALSE(shot.result.cleared);
    const std::vector<std::string> top = layout(0).picture();
    const std::vector<std::string> after = board.picture();
    for (int r = 0; r < 5; ++r) EXPECT_EQ(after[r], top[r]);
    // Odd rows start with a space in a picture, so an empty row may hold spaces as well as dots.
    for (int r = 5; r < bubbles::kRows; ++r) EXPECT_EQ(after[r].find_first_not_of(" ."), std::string::npos) << r;
}

// The board picture already contains the shot's bubble at the cell named by shot, because
// readyAction starts from a placed bubble. The two strings list cells in the order reported.
struct GroupCase {
    const char* name;
    std::vector<std::string> board;
    BubbleCell shot;
    int groupSize;
    const char* earlyPops;
    const char* pops;
};
void PrintTo(const GroupCase& k, std::ostream* os) { *os << k.name; }

class BubbleGroupSearch : public ::testing::TestWithParam<GroupCase> {};

TEST_P(BubbleGroupSearch, PopsThreeOrMoreOfExactlyTheSameType) {
    const GroupCase& k = GetParam();
    BubbleBoard board = BubbleBoard::fromPicture(k.board);
    const BubbleBoard before = board;
    const bubbles::ShotResult result = board.readyAction(k.shot);
    EXPECT_EQ(result.groupSize, k.groupSize);
    EXPECT_EQ(cellsOf(result.earlyPops), k.earlyPops);
    EXPECT_EQ(cellsOf(result.pops), k.pops);
    EXPECT_TRUE(result.blasts.empty());
    // A group below three must leave the board exactly as it was, the shot's own bubble included.
    if (result.pops.empty()) {
        EXPECT_EQ(board, before);
    }
    for (const bubbles::BubblePop& p : result.pops) EXPECT_FALSE(board.hasBubble(p.cell));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BubbleGroupSearch,
    ::testing::Values(
        GroupCase{"two_stay", {"11........"}, {0, 1}, 2, "", ""},
        GroupCase{"three_pop", {"111......."}, {0, 2}, 3, "", "(0,0)(0,1)(0,2)"},
        // From the middle: the left branch ends at three finds, the right one
        // passes five, so only the bubbles finished after it pop early.
        GroupCase{"five_from_the_middle", {"11111....."}, {0, 2}, 5, "(0,4)(0,3)(0,2)",
                  "(0,0)(0,1)(0,2)(0,3)(0,4)"},
        GroupCase{"across_rows", {"1.........", " 1........", "1........."}, {2, 0}, 3, "", "(0,0)(1,0)(2,0)"},
        // A colour bubble on the board is its own type.
        GroupCase{"colour_bubble_alone", {"11C......."}, {0, 2}, 1, "", ""},
        GroupCase{"colour_bubbles_together", {"CCC......."}, {0, 0}, 3, "", "(0,0)(0,1)(0,2)"}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(BubbleGroups, ThreeThatPopEmptyRowZeroAndClearTheBoard) {
    BubbleBoard board = BubbleBoard::fromPicture({"111.......", " 2........"});
    const bubbles::ShotResult result = board.readyAction(BubbleCell{0, 0});
    // The 2 in row 1 hung from (0,0) and (0,1). Once both pop it has no support, and cleared is
    // judged after this fall, not after the pops.
    EXPECT_EQ(cellsOf(result.falls), "(1,0)");
    EXPECT_TRUE(result.cleared);
    EXPECT_EQ(board.count(), 0);
}

TEST(BubbleBomb, InACornerTakesItsTwoNeighboursAtTheFadeTheLastSearchLeft) {
    BubbleBoard board = BubbleBoard::fromPicture({"B1........", " 2........"});
    // Sets the delay an earlier search would have left. A blast reads it without advancing it, so
    // the three bubbles share 0.9 and the delay is unchanged afterwards.
    board.setPopDelay(0.9f);
    const bubbles::ShotResult result = board.readyAction(BubbleCell{0, 0});
    EXPECT_EQ(cellsOf(result.blasts), "(0,0)(1,0)(0,1)");
    EXPECT_EQ(result.blasts[0].type, bubbles::kBomb);
    EXPECT_EQ(result.blasts[1].type, 2);
    for (const bubbles::BubblePop& p : result.blasts) EXPECT_FLOAT_EQ(p.fade, 0.9f);
    EXPECT_FLOAT_EQ(board.popDelay(), 0.9f);
    EXPECT_TRUE(result.pops.empty());
    EXPECT_TRUE(result.cleared);
}

TEST(BubbleBomb, InsideTakesAllSixNeighboursAndWhatHungFromThemFalls) {
    BubbleBoard board = BubbleBoard::fromPicture({
        "1111111111",
        " 222222222",
        "3333333333",
        " 444444444",
        "5555B55555",
        " 666666666",
        "....7.....",
    });
    const bubbles::ShotResult result = board.readyAction(BubbleCell{4, 4});
    // The bomb comes first, then the row above, the row below and the two sides. In an even row
    // the neighbours above and below are columns c - 1 and c, here 3 and 4.
    EXPECT_EQ(cellsOf(result.blasts), "(4,4)(3,3)(3,4)(5,3)(5,4)(4,3)(4,5)");
    EXPECT_EQ(cellsOf(result.falls), "(6,4)");
    EXPECT_EQ(result.falls[0].type, 7);
    EXPECT_FALSE(result.cleared);
    // Full rows hold 10 and 9 bubbles in turn, so six rows give 57 and the lone 7 makes 58. Seven
    // go in the blast and one falls.
    EXPECT_EQ(board.count(), 58 - 7 - 1);
}

// --- the fall ----------------------------------------------------------------

TEST(BubbleFall, ABubbleJoinedToTheTopOnlyThroughALowerRowFalls) {
    BubbleBoard board = BubbleBoard::fromPicture({
        "5.........",
        " 5.2......",
        "3434......",
    });
    // (1,2) has nothing above or beside it and only touches (2,2) and (2,3). Those two are held
    // through their own row from (1,0), but support is passed down and sideways, never up.
    EXPECT_EQ(cellsOf(board.downBubble()), "(1,2)");
    EXPECT_EQ(board.count(), 6);
}

TEST(BubbleFall, TheRowSpreadsRightToLeftToo) {
    BubbleBoard board = BubbleBoard::fromPicture({
        ".........5",
        " ........5",
        "3434343434",
        " 12121212.",
    });
    // Row 2 touches row 1 only at its right end, (2,9) under (1,8). The other nine hold only if
    // support also travels leftwards, and row 3 in turn depends on them.
    EXPECT_TRUE(board.downBubble().empty());
}

TEST(BubbleFall, LayoutNinesFourLooseBubblesFallAtTheFirstShot) {
    BubbleBoard board = layout(9);
    const auto shot = shoot(board, Vec2(270, 600), 2);
    ASSERT_TRUE(shot.resolved);
    // A group of one pops nothing, yet the loose bubbles still come down: the fall pass runs after
    // a shot whether or not anything popped.
    EXPECT_EQ(shot.result.groupSize, 1);
    EXPECT_EQ(cellsOf(shot.result.falls), "(5,7)(6,8)(6,9)(7,8)");
    EXPECT_FALSE(shot.result.cleared);
}

}  // namespace
