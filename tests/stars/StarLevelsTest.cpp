/*
 * Checks the built-in level boards and the solver on plain board objects, without a screen or
 * harness. Raw tables come from starLevelTable, createByTag turns them into a StarBoard, and the
 * solver returns an outcome with a list of taps. Those taps count as proof only when replayed in
 * order on a copy of the starting board, because each refers to the board left by the one before.
 * The first tests pin the table data and its shape, the middle ones single taps and their scores,
 * and the last ones the solver's verdicts on all levels and on small hand-made boards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "games/stars/StarLevelData.h"
#include "games/stars/StarLook.h"
#include "tests/stars/BoardPictures.h"
#include "tools/star_levels/StarSolver.h"

namespace {

using stars::StarBoard;
using stars::StarMode;
using stars_test::fullPicture;

// Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value; after a
// failure the caller goes on with whatever board it gets.
StarBoard level(int n) {
    StarBoard board;
    EXPECT_TRUE(stars::createByTag(board, n)) << n;
    return board;
}

// Dereferences the table without a check, so n must be a level that exists; outside the range
// starLevelTable returns null.
int emptyCells(int n) {
    int empty = 0;
    for (const auto& column : *stars::starLevelTable(n))
        for (int v : column) empty += v == stars::kStarLevelEmptyCell ? 1 : 0;
    return empty;
}

TEST(StarLevels, OpeningBoardsAreTheFixedOnes) {
    // Each column from row 0 up; 6 is empty.
    const int one[10][10] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 3, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 2, 1, 3, 2, 2, 2, 2, 2, 2}, {1, 2, 1, 2, 1, 1, 1, 1, 1, 1}, {1, 2, 1, 2, 1, 3, 2, 2, 2, 2},
        {1, 2, 1, 2, 1, 2, 1, 1, 1, 1}, {1, 2, 1, 2, 1, 2, 1, 3, 3, 3}, {1, 2, 1, 2, 1, 2, 1, 3, 1, 1},
        {1, 2, 1, 2, 1, 2, 1, 3, 1, 3},
    };
    // Each inner list is a column read upwards, so the first and last lists are empty columns at
    // the sides, and {2, 2, 2, 2, 2, 2, 2, 0, 6, 6} is a column of eight stars with two free cells
    // on top.
    const int two[10][10] = {
        {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {2, 2, 2, 2, 2, 2, 2, 0, 6, 6}, {2, 2, 4, 4, 4, 4, 4, 0, 0, 0},
        {2, 2, 4, 4, 4, 0, 4, 0, 0, 0}, {3, 3, 3, 0, 4, 4, 4, 0, 0, 0}, {3, 3, 3, 4, 4, 4, 4, 0, 0, 0},
        {2, 2, 4, 4, 4, 0, 4, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 0, 0, 0}, {2, 2, 2, 2, 2, 2, 2, 0, 6, 6},
        {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    };
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
            EXPECT_EQ((*stars::starLevelTable(1))[c][r], one[c][r]) << c << "," << r;
            EXPECT_EQ((*stars::starLevelTable(2))[c][r], two[c][r]) << c << "," << r;
        }
}

TEST(StarLevels, TableKeepsItsShapeRules) {
    // The levels that fill all 100 cells; every other level must have at least one empty cell.
    const std::set<int> full = {1, 18, 22, 25, 33, 45, 50, 56, 59};
    for (int n = 1; n <= stars::kStarLevelCount; ++n) {
        const stars::StarLevelTable& table = *stars::starLevelTable(n);
        std::set<int> colours;
        for (int c = 0; c < stars::kColumns; ++c) {
            // Starts anew for each column and stays true once an empty cell is met on the way up,
            // so any star found after that would be floating.
            bool above = false;  // an empty cell below: no star may rest over it
            for (int r = 0; r < stars::kRows; ++r) {
                const int v = table[c][r];
                ASSERT_TRUE((v >= 0 && v <= 4) || v == stars::kStarLevelEmptyCell) << "level " << n;
                if (v == stars::kStarLevelEmptyCell) {
                    above = true;
                } else {
                    EXPECT_FALSE(above) << "level " << n << " column " << c << " has a floating star";
                    colours.insert(v);
                }
            }
        }
        const int empty = emptyCells(n);
        if (full.count(n)) {
            EXPECT_EQ(empty, 0) << "level " << n;
        } else if (n == 41) {
            // Level 41 is the sparsest board, with 32 stars; the branch below keeps all other
            // boards under 68 empty cells.
            EXPECT_EQ(empty, 68);
        } else {
            EXPECT_GT(empty, 0) << "level " << n;
            EXPECT_LT(empty, 68) << "level " << n;
        }
        // The set holds every colour met in the table, so equality means that both colours occur
        // and no third one does.
        if (n == 45) {
            EXPECT_EQ(colours, (std::set<int>{stars::kPurple, stars::kYellow}));
        }
    }
    EXPECT_EQ(stars::starLevelTable(0), nullptr);
    EXPECT_EQ(stars::starLevelTable(76), nullptr);
}

TEST(StarLevels, LevelsOutsideTheTableHaveNoBoard) {
    std::vector<std::string> lines;
    const engine::LogSink previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (int n : {0, -1, 76, 1000}) {
        // Starts from a filled board, so a failed call that cleared or partly overwrote it would
        // be noticed.
        StarBoard board = StarBoard::fromTable(*stars::starLevelTable(3), stars::kStarLevelEmptyCell);
        const StarBoard before = board;
        EXPECT_FALSE(stars::createByTag(board, n)) << n;
        EXPECT_EQ(board, before) << n;
    }
    // The sink refers to the local vector, so the old one must be back before the test can end.
    // That is why this stands ahead of the first ASSERT.
    engine::setLogSink(previous);
    // One line is expected for each rejected number, and the size check protects the index below:
    // lines[2] belongs to 76, the third number tried.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[2].find("level 76 has no board"), std::string::npos) << lines[2];
}

TEST(StarLevels, FirstTapOnLevelOneTakesTheGreenFrame) {
    StarBoard board = level(1);
    // The left column and the bottom row are one green group of 19.
    const stars::TapResult tap = board.tap(0, 0, StarMode::Level);
    ASSERT_TRUE(tap.removed);
    EXPECT_EQ(tap.groupSize, 19);
    EXPECT_EQ(tap.score, 1805);
    EXPECT_EQ(stars::removalMessage(StarMode::Level, tap.groupSize, tap.score), "消除19颗星星,得分:1805 ");
    // 185 is 5 x 37, the last of the 19 steps 5, 15, 25 and so on, which together add up to 1805.
    EXPECT_EQ(tap.removal.stars.front().value, 185);
    // Rows are listed from the top. The old column 1 has moved to the left edge and dropped by
    // one, so its red star from row 1 is now the R at the bottom left; 9 x 9 stars remain.
    EXPECT_EQ(board.picture(), fullPicture({
                                    "PGPGPGRGR",
                                    "PGPGPGRGG",
                                    "PGPGPGRRR",
                                    "PGPGPGGGG",
                                    "PGPGRPPPP",
                                    "PGPGGGGGG",
                                    "PGRPPPPPP",
                                    "PGGGGGGGG",
                                    "RPPPPPPPP",
                                }));
    EXPECT_FALSE(board.isFinish(StarMode::Level));
}

TEST(StarLevels, SolverClearsLevelOneStepByStep) {
    const StarBoard start = level(1);
    const stars::SolveResult solved = stars::solveLevelBoard(start);
    ASSERT_EQ(solved.outcome, stars::SolveResult::Cleared);

    StarBoard board = start;
    int removed = 0;
    for (const stars::StarCell& cell : solved.taps) {
        // The board must not count as finished while the solver still has taps to make.
        ASSERT_FALSE(board.isFinish(StarMode::Level));
        const stars::TapResult tap = board.tap(cell.column, cell.row, StarMode::Level);
        ASSERT_TRUE(tap.removed) << cell.column << "," << cell.row;
        ASSERT_GE(tap.groupSize, 3);
        removed += tap.groupSize;
    }
    // Level 1 has no empty cell, so the groups must add up to all 100 stars.
    EXPECT_EQ(removed, 100);
    EXPECT_TRUE(board.isFinish(StarMode::Level));
    // A finished board may still hold stars, which is a loss, so being cleared is checked
    // separately.
    EXPECT_TRUE(board.isCleared());
}

TEST(StarLevels, LevelTwoClosesItsEmptyColumnOnTheFirstTap) {
    StarBoard board = level(2);
    EXPECT_FALSE(board.hasStar(0, 0));
    // Columns 4 and 5 both start with three reds and have other stars above them, so this tap
    // empties no column; the gap that closes is the one at column 0.
    const stars::TapResult tap = board.tap(4, 0, StarMode::Level);  // the six reds
    ASSERT_TRUE(tap.removed);
    EXPECT_EQ(tap.groupSize, 6);
    EXPECT_TRUE(board.isSettled());
    // The old columns 1 to 8 now stand at 0 to 7: the purple foot of column 1 is at column 0, and
    // column 8 is empty.
    EXPECT_EQ(board.colourAt(0, 0), stars::kPurple);
    EXPECT_FALSE(board.hasStar(8, 0));
}

// Every built-in board is proven clearable, and its clearing taps replay.
TEST(StarLevels, SolverClearsEveryBuiltInBoard) {
    // Collected instead of failing at once, so one run names all such levels.
    std::vector<int> unclearable;
    for (int n = 1; n <= stars::kStarLevelCount; ++n) {
        const StarBoard board = level(n);
        const stars::SolveResult solved = stars::solveLevelBoard(board);
        if (solved.outcome == stars::SolveResult::Unclearable) unclearable.push_back(n);
        // Giving up is no verdict on the board, so it ends the test instead of passing as either
        // result.
        ASSERT_NE(solved.outcome, stars::SolveResult::GaveUp) << "level " << n;
        if (solved.outcome == stars::SolveResult::Cleared) {
            EXPECT_TRUE(stars::replayClears(board, solved.taps)) << "level " << n;
        }
    }
    EXPECT_EQ(unclearable, std::vector<int>{}) << "levels known to be unclearable";
}

TEST(StarLevels, SolverProvesABoardUnclearable) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        stars::SolveResult::Outcome outcome;
    };
    // In the first board no colour has three stars except blue; in the second each colour has
    // four, but only in pairs that touch at corners, so no first tap exists. In the fourth, order
    // decides: taking the three greens first strands the last green, while taking the upper five
    // blues, then the lower three, brings four greens together. The empty board counts as cleared
    // with no taps at all.
    const Case cases[] = {
        {"colours of one and two", {"BBB", "GGY"}, stars::SolveResult::Unclearable},
        {"only pairs", {"BBGG", "GGBB"}, stars::SolveResult::Unclearable},
        {"greens join after a fall", {"G..", "BBB", "GG."}, stars::SolveResult::Cleared},
        {"a blue left alone", {"BBBB", "GGGB", "BBBG"}, stars::SolveResult::Cleared},
        {"empty", {}, stars::SolveResult::Cleared},
    };
    for (const Case& c : cases) {
        const StarBoard board = StarBoard::fromPicture(c.picture);
        const stars::SolveResult solved = stars::solveLevelBoard(board);
        EXPECT_EQ(solved.outcome, c.outcome) << c.what;
        if (c.outcome == stars::SolveResult::Cleared) {
            EXPECT_TRUE(stars::replayClears(board, solved.taps)) << c.what;
        }
    }
    // Colours the level table never holds are not judged.
    StarBoard odd;
    // Three equal neighbours would be a removable group, but 7 lies outside the table's colours 0
    // to 4, so the solver gives up instead of answering Cleared.
    for (int c = 0; c < 3; ++c) odd.setStar(c, 0, 7);
    EXPECT_EQ(stars::solveLevelBoard(odd).outcome, stars::SolveResult::GaveUp);
}

}  // namespace
