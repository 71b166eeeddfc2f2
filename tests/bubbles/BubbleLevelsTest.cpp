/*
 * Checks the table of board layouts and how a layout is placed on a BubbleBoard. Some tests read
 * table values directly; the others place a layout with a draw function of their own, so that
 * random cells get known colours, and then look at the returned list, the cells, the picture or
 * the bubbles that do not hang.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "games/bubbles/BubbleBoard.h"
#include "games/bubbles/BubbleLevelData.h"
#include "tests/bubbles/BubbleShots.h"

namespace {

using bubbles::BubbleBoard;

TEST(BubbleLayouts, EveryRowHasItsRowsWidthAndOnlyColoursRandomOrEmpty) {
    for (int n = 0; n < bubbles::kLayoutCount; ++n) {
        for (int r = 0; r < bubbles::kLayoutRows; ++r) {
            const char* row = bubbles::kLevelLayouts[n][r];
            EXPECT_EQ(std::strlen(row), r % 2 == 0 ? 10u : 9u) << "layout " << n << " row " << r;
            // The span of allowed characters must equal the whole length, so one foreign character
            // anywhere in a row fails.
            EXPECT_EQ(std::strspn(row, "1234567R."), std::strlen(row)) << "layout " << n << " row " << r;
        }
    }
}

TEST(BubbleLayouts, PlacedLayoutsHoldTheirBubblesInRowsZeroToNine) {
    const int counts[bubbles::kLayoutCount] = {63, 23, 34, 26, 50, 30, 40, 45, 33, 35};
    for (int n = 0; n < bubbles::kLayoutCount; ++n) {
        BubbleBoard board;
        const auto placed = board.initTheBoard(n, [] { return 3; });
        EXPECT_EQ(static_cast<int>(placed.size()), counts[n]) << "layout " << n;
        EXPECT_EQ(board.count(), counts[n]) << "layout " << n;
        for (int c = 0; c < bubbles::kColumns; ++c) {
            EXPECT_EQ(board.at(10, c), bubbles::kNone);
            EXPECT_EQ(board.at(11, c), bubbles::kNone);
        }
        // Odd rows have nine cells, so column 9 there must stay empty.
        for (int r = 1; r < bubbles::kRows; r += 2) EXPECT_EQ(board.at(r, 9), bubbles::kNone) << n;
    }
}

TEST(BubbleLayouts, LayoutZeroAsPlaced) {
    BubbleBoard board;
    int draws = 0;
    // The counter shows that a layout without random cells does not call the draw function.
    board.initTheBoard(0, [&] { return ++draws; });
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(board.picture(), (std::vector<std::string>{
                                   "2223333222", " 223333322", "2253333222", " 252242222", "2522442222",
                                   " ..11111..", "...1111...", " ...111...", "....11....", " ....1....",
                                   "..........", " ........."}));
}

TEST(BubbleLayouts, RandomCellsDrawInRowOrderWhenPlaced) {
    BubbleBoard board;
    int next = 0;
    const auto placed = board.initTheBoard(5, [&] { return next++; });
    EXPECT_EQ(next, 29);  // layout 5: 29 random cells and one 4 at (0, 7)
    ASSERT_EQ(placed.size(), 30u);
    EXPECT_EQ(bubbles_test::cellsOf(std::vector<bubbles::PlacedBubble>(placed.begin(), placed.begin() + 3)),
              "(0,1)(0,7)(1,0)");
    EXPECT_EQ(placed[1].type, 4);
    int draw = 0;
    // A draw d gives colour d % 7 + 1: 0 gives 1, 6 gives 7, 7 gives 1 again. Index 1 is the fixed
    // 4, which uses no draw, so it is skipped without moving the counter.
    for (size_t i = 0; i < placed.size(); ++i) {
        if (i == 1) continue;
        EXPECT_EQ(placed[i].type, draw++ % 7 + 1) << i;
    }
    // Placing a layout clears what was there.
    board.initTheBoard(1, [] { return 0; });
    EXPECT_EQ(board.count(), 23);
}

TEST(BubbleLayouts, OnlyLayoutNineHasBubblesThatDoNotHang) {
    for (int n = 0; n < bubbles::kLayoutCount; ++n) {
        BubbleBoard board;
        board.initTheBoard(n, [] { return 0; });
        const std::string loose = bubbles_test::cellsOf(board.downBubble());
        EXPECT_EQ(loose, n == 9 ? "(5,7)(6,8)(6,9)(7,8)" : "") << "layout " << n;
    }
}

TEST(BubbleLayouts, OutsideTheTableIsEmpty) {
    EXPECT_EQ(bubbles::layoutValue(10, 0, 0), 0);
    EXPECT_EQ(bubbles::layoutValue(-1, 0, 0), 0);
    // Row 1 is odd and ends at column 8, while column 9 of row 0 is a real cell.
    EXPECT_EQ(bubbles::layoutValue(7, 1, 9), 0);
    EXPECT_EQ(bubbles::layoutValue(7, 0, 9), bubbles::kRandomColour);
    EXPECT_EQ(bubbles::layoutValue(0, 0, 3), 3);
    BubbleBoard board;
    // Level 10, reached after the last layout, therefore places nothing.
    EXPECT_TRUE(board.initTheBoard(10).empty());
}

}  // namespace
