/*
 * Tests the ten by ten star board: tapping groups, falling and closing up, dealing, the end of a
 * game, the boom and recolour props, and the final sweep. Boards are built from text pictures or
 * dealt from scripted draws, so the exact cells, colours and order of the results can be compared.
 * Order is part of what is checked, because removals and moves are returned as sequences. Moves
 * are replayed one at a time on a copy of the earlier board and must lead to the board's new
 * state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "games/stars/StarBoard.h"
#include "tests/stars/BoardPictures.h"
#include "tests/support/ScriptedDraws.h"

namespace {

using stars::StarBoard;
using stars::StarCell;
using stars::StarMode;
using stars_test::fullPicture;
using testsupport::ScriptedDraws;

// Used as a script for the draws, this makes draw i have the value i, so the expected colours can
// be worked out by hand.
std::vector<int> counting(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

// Applies the moves to the cells they were made from; the result must be the board.
void expectMovesReplay(StarBoard before, const std::vector<stars::StarMove>& moves, const StarBoard& after) {
    // The moves are applied strictly in list order. A star may only go to a cell that is empty by
    // then, so a move into a cell that another star leaves must come after that star's move.
    for (const auto& m : moves) {
        // These assertions end only the helper and not the test that called it.
        ASSERT_TRUE(before.hasStar(m.from.column, m.from.row)) << "a move from an empty cell";
        ASSERT_FALSE(before.hasStar(m.to.column, m.to.row)) << "a move onto a star";
        before.setStar(m.to.column, m.to.row, before.colourAt(m.from.column, m.from.row));
        before.clearCell(m.from.column, m.from.row);
    }
    EXPECT_EQ(before.picture(), after.picture());
}

TEST(StarBoardGroups, RemovalGoesColumnByColumnWithFallingValuesThenFallsAndCloses) {
    StarBoard board = StarBoard::fromPicture({
        "BB.P",
        "GBBP",
        "BBGP",
    });
    // The bottom row is the last string, so this taps the B in "BBGP". All six blue stars are
    // connected through edges, which is more than the three that Level mode asks for.
    const stars::TapResult tap = board.tap(0, 0, StarMode::Level);
    ASSERT_TRUE(tap.removed);
    EXPECT_EQ(tap.groupSize, 6);
    EXPECT_EQ(tap.score, 180);

    // The order is by column from the left and from bottom to top within a column, not the order
    // in which a search from the tapped cell would reach the stars.
    const std::vector<StarCell> order = {{0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 1}};
    // The values drop by 10 and end at 5 for the last star. Their sum is 55 + 45 + 35 + 25 + 15 +
    // 5 = 180, the score of the tap.
    const std::vector<int> values = {55, 45, 35, 25, 15, 5};
    ASSERT_EQ(tap.removal.stars.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(tap.removal.stars[i].cell, order[i]) << i;
        EXPECT_EQ(tap.removal.stars[i].value, values[i]) << i;
        EXPECT_EQ(tap.removal.stars[i].colour, stars::kBlue);
    }

    // The green star falls; the green column and the purple one close left.
    EXPECT_EQ(board.picture(), fullPicture({
                                    "..P",
                                    "..P",
                                    "GGP",
                                }));
    // Pairs are from and to. The fall inside column 0 comes first, then column 2 closes into the
    // emptied column 1, and column 3 moves into column 2. Closing keeps each star's row.
    const std::vector<std::pair<StarCell, StarCell>> moves = {
        {{0, 1}, {0, 0}}, {{2, 0}, {1, 0}}, {{3, 0}, {2, 0}}, {{3, 1}, {2, 1}}, {{3, 2}, {2, 2}}};
    ASSERT_EQ(tap.removal.moves.size(), moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(tap.removal.moves[i].from, moves[i].first) << i;
        EXPECT_EQ(tap.removal.moves[i].to, moves[i].second) << i;
    }
}

TEST(StarBoardGroups, TapsRemoveOnlyGroupsOfTheModesSize) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        StarCell tap;
        StarMode mode;
        int groupSize;
        bool removed;
    };
    // The group size is reported even when the group is too small to go: a pair in Level mode
    // gives 2 and stays. Stars that touch only at a corner are not connected. An empty cell or one
    // off the board, such as column 10, gives -1.
    const Case cases[] = {
        {"single star", {"BG"}, {0, 0}, StarMode::Classic, 1, false},
        {"corner touch only", {"GB", "BG"}, {0, 0}, StarMode::Classic, 1, false},
        {"pair, classic", {"BB"}, {1, 0}, StarMode::Classic, 2, true},
        {"pair, level", {"BB"}, {1, 0}, StarMode::Level, 2, false},
        {"bent three, level", {"B.", "BB"}, {0, 1}, StarMode::Level, 3, true},
        {"empty cell", {"B."}, {1, 0}, StarMode::Classic, -1, false},
        {"outside the board", {"BB"}, {10, 0}, StarMode::Classic, -1, false},
    };
    for (const Case& c : cases) {
        StarBoard board = StarBoard::fromPicture(c.picture);
        const StarBoard before = board;
        const stars::TapResult tap = board.tap(c.tap.column, c.tap.row, c.mode);
        EXPECT_EQ(tap.groupSize, c.groupSize) << c.what;
        EXPECT_EQ(tap.removed, c.removed) << c.what;
        if (c.removed) {
            EXPECT_EQ(tap.score, stars::groupScore(c.groupSize)) << c.what;
            EXPECT_EQ(board.totalStarNum(), before.totalStarNum() - c.groupSize) << c.what;
        } else {
            EXPECT_EQ(tap.score, 0) << c.what;
            // A refused tap leaves the whole board as it was, not just the number of stars.
            EXPECT_EQ(board, before) << c.what;
        }
    }
}

TEST(StarBoardFall, ClosingKeepsColumnOrderAndLeavesTheRightEdgeEmpty) {
    // Emptying a middle column moves every column to its right one to the left.
    StarBoard board = StarBoard::fromPicture({
        "G.R..",
        "GBRBY",
        "GBRBY",
    });
    // The two blues in column 1 form a group of only 2, and the red column keeps them apart from
    // the blues in column 3.
    board.tap(1, 0, StarMode::Level);  // nothing: the blues are not connected
    EXPECT_EQ(board.totalStarNum(), 12);
    board.tap(2, 0, StarMode::Level);  // the red column
    EXPECT_EQ(board.picture(), fullPicture({
                                    "G....",
                                    "GBBY.",
                                    "GBBY.",
                                }));
    // This empties columns 1 and 2 at once, so the yellow column has to move two places, from
    // column 3 to column 1.
    board.tap(1, 1, StarMode::Level);  // the four blues, now joined
    EXPECT_EQ(board.picture(), fullPicture({
                                    "G.",
                                    "GY",
                                    "GY",
                                }));
}

// Random boards, holes anywhere, then random taps: after every fall the
// board keeps its invariant, each column keeps its stars in order, the
// non-empty columns keep their order, and the moves replay the change.
TEST(StarBoardFall, InvariantHoldsOverRandomBoardsAndTaps) {
    // The seed is fixed, so each run plays the same boards and a failing trial number can be
    // repeated.
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        StarBoard board;
        const int holes = static_cast<int>(rng() % 60);
        // Each cell stays empty with a chance of `holes` percent, from 0 to 59. Stars get colours
        // 0 to 3, so gaps can occur below stars and whole columns can be empty.
        for (int c = 0; c < stars::kColumns; ++c)
            for (int r = 0; r < stars::kRows; ++r)
                if (static_cast<int>(rng() % 100) >= holes) board.setStar(c, r, static_cast<int>(rng() % 4));

        // starDown straight on an unsettled board.
        std::vector<std::vector<int>> columns;
        // Collects the expected result before the fall: the stars of each column from bottom to
        // top without the gaps, and no entry for an empty column. Entry c is then what column c
        // must hold after starDown().
        for (int c = 0; c < stars::kColumns; ++c) {
            std::vector<int> stack;
            for (int r = 0; r < stars::kRows; ++r)
                if (board.hasStar(c, r)) stack.push_back(board.colourAt(c, r));
            if (!stack.empty()) columns.push_back(stack);
        }
        const StarBoard raw = board;
        const auto moves = board.starDown();
        ASSERT_TRUE(board.isSettled()) << trial;
        expectMovesReplay(raw, moves, board);
        for (int c = 0; c < stars::kColumns; ++c) {
            std::vector<int> stack;
            for (int r = 0; r < stars::kRows; ++r)
                if (board.hasStar(c, r)) stack.push_back(board.colourAt(c, r));
            // Columns beyond the number of stacks must be empty, since closing leaves the free
            // columns on the right.
            if (c < static_cast<int>(columns.size())) {
                EXPECT_EQ(stack, columns[static_cast<size_t>(c)]) << trial;
            } else {
                EXPECT_TRUE(stack.empty()) << trial;
            }
        }

        // Then play it out.
        const StarMode mode = trial % 2 ? StarMode::Classic : StarMode::Level;
        // The loop ends because an unfinished board still has a group that can go, random taps hit
        // it sooner or later, and each removal leaves fewer stars.
        while (!board.isFinish(mode)) {
            const int c = static_cast<int>(rng() % stars::kColumns), r = static_cast<int>(rng() % stars::kRows);
            StarBoard before = board;
            const stars::TapResult tap = board.tap(c, r, mode);
            if (!tap.removed) continue;
            ASSERT_TRUE(board.isSettled()) << trial;
            ASSERT_EQ(board.totalStarNum(), before.totalStarNum() - tap.groupSize);
            // Clearing the removed stars from the earlier board gives the state between removal
            // and fall, which is where the listed moves begin.
            for (const auto& s : tap.removal.stars) before.clearCell(s.cell.column, s.cell.row);
            expectMovesReplay(before, tap.removal.moves, board);
        }
    }
}

TEST(StarBoardPicture, ReadsAndWritesTheTextPicture) {
    // A small picture fills the bottom-left corner; a letter of no colour is
    // an empty cell; a colour outside 0 … 4 is written '?'.
    StarBoard board = StarBoard::fromPicture({
        "RY",
        "BGx",
    });
    EXPECT_EQ(board.colourAt(0, 0), stars::kBlue);
    EXPECT_EQ(board.colourAt(1, 0), stars::kGreen);
    EXPECT_FALSE(board.hasStar(2, 0));
    EXPECT_EQ(board.colourAt(0, 1), stars::kRed);
    EXPECT_EQ(board.colourAt(1, 1), stars::kYellow);
    EXPECT_EQ(StarBoard::fromPicture(board.picture()), board);

    // setStar() keeps a colour outside the known range instead of refusing it. Cell (9, 9) is the
    // top right corner, so it shows as the last character of the first row.
    board.setStar(9, 9, 7);
    const std::vector<std::string> picture = board.picture();
    ASSERT_EQ(picture.size(), 10u);
    EXPECT_EQ(picture.front(), ".........?");
    EXPECT_EQ(picture[8], "RY........");
    EXPECT_EQ(picture.back(), "BG........");
    // For logs: the same rows, one per line.
    const std::string text = board.pictureText();
    // Ten rows of ten characters and nine line breaks make 109, so no line break follows the last
    // row.
    EXPECT_EQ(text.size(), 10u * 10u + 9u);
    EXPECT_EQ(text.substr(0, 11), ".........?\n");
    EXPECT_EQ(text.substr(text.size() - 10), "BG........");
}

TEST(StarBoardDeal, ScriptedDrawsGiveKnownColoursColumnByColumn) {
    // Draw i for the i-th cell: column 0 takes draws 0-9, column 1 draws 10-19.
    struct Case {
        int level;
        std::string column0, column1;  // bottom to top
    };
    // Levels 1 and 3 take the draw modulo 4, levels 4 and 12 modulo 5. Remainders 0, 1, 2, 3 and 4
    // give Y, B, G, P and R. Draw 10 opens column 1: 10 modulo 4 is 2, a G, while 10 modulo 5 is
    // 0, a Y, which is why both columns look alike from level 4 on.
    const Case cases[] = {
        {1, "YBGPYBGPYB", "GPYBGPYBGP"},
        {3, "YBGPYBGPYB", "GPYBGPYBGP"},
        {4, "YBGPRYBGPR", "YBGPRYBGPR"},
        {12, "YBGPRYBGPR", "YBGPRYBGPR"},
    };
    for (const Case& c : cases) {
        ScriptedDraws script(counting(100));
        StarBoard board;
        board.createStar(c.level, script.source());
        EXPECT_EQ(script.drawn(), 100u);
        EXPECT_EQ(board.totalStarNum(), 100);
        std::string column0, column1;
        for (int r = 0; r < stars::kRows; ++r) {
            // The colour number is used as an index into the letters, so this depends on blue,
            // green, purple, red and yellow being 0 to 4 in that order.
            column0 += "BGPRY"[board.colourAt(0, r)];
            column1 += "BGPRY"[board.colourAt(1, r)];
        }
        EXPECT_EQ(column0, c.column0) << c.level;
        EXPECT_EQ(column1, c.column1) << c.level;
    }
    {
        // Large and odd draws: 2^31 − 1 is 3 modulo 4 and 2 modulo 5; a
        // source's negative value still gives a colour.
        ScriptedDraws script({2147483647, -3});
        StarBoard board;
        board.createStar(2, script.source());
        // In C++, -3 % 4 is -3, which is no colour. The expected values come from the remainder
        // brought into range: -3 + 4 = 1 gives blue, and at level 5 -3 + 5 = 2 gives green.
        EXPECT_EQ(board.colourAt(0, 0), stars::kPurple);
        EXPECT_EQ(board.colourAt(0, 1), stars::kBlue);
        board.createStar(5, script.source());
        EXPECT_EQ(board.colourAt(0, 0), stars::kGreen);
        EXPECT_EQ(board.colourAt(0, 1), stars::kGreen);
    }
}

TEST(StarBoardDeal, EarlyClassicLevelsNeverDealRed) {
    // The default source: the C library's generator.
    engine::csrand(99);
    // Twenty deals of 100 cells are counted for each level. At level 4 red is one remainder in
    // five, about 400 of the 2000 cells, so finding none would mean that red is not dealt.
    for (int level = 1; level <= 4; ++level) {
        int red = 0;
        for (int deal = 0; deal < 20; ++deal) {
            StarBoard board;
            board.createStar(level);
            for (int c = 0; c < stars::kColumns; ++c)
                for (int r = 0; r < stars::kRows; ++r) red += board.colourAt(c, r) == stars::kRed ? 1 : 0;
        }
        if (level <= 3) {
            EXPECT_EQ(red, 0) << level;
        } else {
            EXPECT_GT(red, 0) << level;
        }
    }
}

TEST(StarBoardEnd, FinishedBoardsPerMode) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        bool classicFinished, levelFinished, cleared;
    };
    // A Classic board is finished when no pair is left, a Level board when no group of three is
    // left, so boards with only pairs differ between the modes. Cleared means no stars at all,
    // which a finished board need not be. The last case has its only group in columns 8 and 9, so
    // a search that stops short of the right edge would miss it.
    const Case cases[] = {
        {"empty", {}, true, true, true},
        {"one star", {"B"}, true, true, false},
        {"checkerboard", {"BGB", "GBG"}, true, true, false},
        {"one pair", {"BGY", "GBB"}, false, true, false},
        {"pairs only", {"BBGG", "GGBB"}, false, true, false},
        {"a group of three", {"G..", "BBB"}, false, false, false},
        {"three at the top right", {"YGRBYGRBGG", "BYGRBYGRBG"}, false, false, false},
    };
    for (const Case& c : cases) {
        StarBoard board = StarBoard::fromPicture(c.picture);
        EXPECT_EQ(board.isFinish(StarMode::Classic), c.classicFinished) << c.what;
        EXPECT_EQ(board.isFinish(StarMode::Level), c.levelFinished) << c.what;
        EXPECT_EQ(board.isCleared(), c.cleared) << c.what;
    }
}

TEST(StarBoardProps, BoomTakesTheNeighboursInOffsetOrderThenTheStar) {
    struct Case {
        const char* what;
        StarCell at;
        std::vector<StarCell> pops;  // the last one without a burst
    };
    // Neighbours go by column and then by row, including the diagonal ones, and cells off the
    // board are skipped. A corner therefore gives 3 neighbours and the star itself, an inside cell
    // 8 and itself. The chosen star comes last.
    const Case cases[] = {
        {"corner", {0, 0}, {{0, 1}, {1, 0}, {1, 1}, {0, 0}}},
        {"inside",
         {4, 5},
         {{3, 4}, {3, 5}, {3, 6}, {4, 4}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {4, 5}}},
        {"top edge", {9, 9}, {{8, 8}, {8, 9}, {9, 8}, {9, 9}}},
    };
    for (const Case& c : cases) {
        ScriptedDraws script(counting(100));
        StarBoard board;
        // The board is dealt full, so each neighbour on the board has a star, and the colours play
        // no part in what is removed.
        board.createStar(8, script.source());
        const stars::BoomResult boom = board.runBoom(c.at.column, c.at.row);
        ASSERT_EQ(boom.pops.size(), c.pops.size()) << c.what;
        for (size_t i = 0; i < c.pops.size(); ++i) {
            EXPECT_EQ(boom.pops[i].cell, c.pops[i]) << c.what << " " << i;
            EXPECT_EQ(boom.pops[i].particles, i + 1 < c.pops.size() ? 9 : 0) << c.what << " " << i;
        }
        EXPECT_EQ(board.totalStarNum(), 100 - static_cast<int>(c.pops.size())) << c.what;
        EXPECT_TRUE(board.isSettled()) << c.what;
    }

    // On an empty cell nothing goes, but the fall still runs.
    StarBoard board = StarBoard::fromPicture({"B.", "..", "BB"});
    // The empty cell (1, 1) has stars around it, yet none of them is removed. The one move is the
    // star at the top of column 0 falling from row 2 to row 1.
    const stars::BoomResult boom = board.runBoom(1, 1);
    EXPECT_TRUE(boom.pops.empty());
    EXPECT_EQ(boom.moves.size(), 1u);
    EXPECT_EQ(board.picture(), fullPicture({"B.", "BB"}));
}

TEST(StarBoardProps, RecolourDrawsModuloFiveForEveryStarColumnByColumn) {
    StarBoard board = StarBoard::fromPicture({
        "B..",
        "BB.",
        "BBB",
    });
    // The script holds ten values, more than the six stars need, so the number drawn shows that
    // the empty cells were passed over.
    ScriptedDraws script(counting(10));
    board.runStick(script.source());
    EXPECT_EQ(script.drawn(), 6u) << "one draw per star, none for empty cells";
    // Draws 0 … 5 modulo 5: Y B G | P R | Y — red appears whatever the level.
    EXPECT_EQ(board.picture(), fullPicture({
                                    "G..",
                                    "BR.",
                                    "YPY",
                                }));
}

TEST(StarBoardSweep, SinglePopsFromTheRightThenTheRestTogether) {
    // 15 stars: countdown 10 … 5 takes six one at a time, 4 takes the nine left.
    StarBoard board = StarBoard::fromPicture({
        "B.G.R",
        "BYG.R",
        "BYGBR",
    });
    ASSERT_EQ(board.totalStarNum(), 12);
    board.setStar(5, 0, stars::kPurple);
    board.setStar(6, 0, stars::kPurple);
    board.setStar(7, 0, stars::kGreen);
    ASSERT_EQ(board.totalStarNum(), 15);

    // The sweep starts at the rightmost column and goes from bottom to top within it. The stars of
    // column 4 keep rows 0, 1 and 2 from step to step, so nothing falls between the pops.
    const std::vector<StarCell> singles = {{7, 0}, {6, 0}, {5, 0}, {4, 0}, {4, 1}, {4, 2}};
    // Here `a` is the countdown and `i` the index of the expected cell. Values 10 to 5 make six
    // steps with one star each, leaving 15 - 6 = 9 for the call with 4.
    for (int a = 10, i = 0; a >= 5; --a, ++i) {
        const stars::SweepStep step = board.popFinishStar(a);
        ASSERT_EQ(step.pops.size(), 1u) << a;
        EXPECT_EQ(step.pops[0].cell, singles[static_cast<size_t>(i)]) << a;
        EXPECT_EQ(step.pops[0].particles, 5);
        EXPECT_FALSE(step.together);
        EXPECT_FALSE(step.finished);
    }
    const stars::SweepStep last = board.popFinishStar(4);
    EXPECT_TRUE(last.together);
    EXPECT_TRUE(last.finished);
    const std::vector<StarCell> rest = {{3, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {0, 0}, {0, 1}, {0, 2}};
    ASSERT_EQ(last.pops.size(), 9u);
    // The particles shrink along the list: 36 for the first of nine stars and 4 for the last,
    // which fits four for each star not yet popped, 9 * 4 and 1 * 4.
    EXPECT_EQ(last.pops[0].particles, 36);
    EXPECT_EQ(last.pops[8].particles, 4);
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(last.pops[i].cell, rest[i]) << i;
    EXPECT_EQ(board.totalStarNum(), 0);

    // Nothing left: the first step ends the sweep.
    const stars::SweepStep none = board.popFinishStar(0);
    EXPECT_TRUE(none.pops.empty());
    EXPECT_TRUE(none.finished);
}

}  // namespace
