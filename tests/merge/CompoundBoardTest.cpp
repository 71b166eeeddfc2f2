// The tap board: the deal, groups (two, an L of four, a lone tile), the
// merge into the tapped tile and its score, the refill, the end test and
// the bomb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/merge/CompoundBoard.h"
#include "tests/merge/TowRulesSupport.h"

namespace {

using merge::CompoundBoard;
using merge::TowCell;
using merge_test::Scripted;

// No two neighbours equal: 2, 4 and 8 in diagonal stripes.
const std::vector<std::string> kStripes = {
    "2 4 8 2 4",
    "8 2 4 8 2",
    "4 8 2 4 8",
    "2 4 8 2 4",
    "8 2 4 8 2",
};

// The deal turns a draw into a tile by its remainder: 0 gives 2, 1 gives 4 and 2 gives 8. Rows
// count up from the bottom, and a column is filled before the next starts, so (1,0) takes the
// sixth draw.
TEST(CompoundDeal, ColumnByColumnFromTheDrawsModuloThree) {
    CompoundBoard board;
    Scripted draws({0, 1, 2, 3, 4, 5, 6});
    board.deal(draws.draw());
    EXPECT_EQ(draws.used(), 25u);
    EXPECT_EQ(board.at(0, 0), 2);
    EXPECT_EQ(board.at(0, 1), 4);
    EXPECT_EQ(board.at(0, 2), 8);
    EXPECT_EQ(board.at(1, 0), 8) << "the 6th draw, 5 mod 3";
    EXPECT_EQ(board.emptyCount(), 0);
}

// The last string of a picture is row 0, so the three 2s sit in the bottom left corner.
TEST(CompoundGroups, TwoNeighboursMergeIntoTheTappedTile) {
    CompoundBoard board = CompoundBoard::fromPicture({
        "2 4 8 2 4",
        "8 2 4 8 2",
        "4 8 2 4 8",
        "2 4 8 2 4",
        "2 2 4 8 2",
    });
    ASSERT_EQ(board.findAllSame(1, 0), 3) << "(0,0), (1,0) and (0,1) are 2s";
    // The search leaves its marks on the board, and delSameStar works from them. They are cleared
    // before another search so that (0,1), no longer a 2, does not stay in the group.
    board.clearFlags();
    board.set(0, 1, 8);
    EXPECT_EQ(board.findAllSame(1, 0), 2);
    EXPECT_TRUE(board.isFlagged(0, 0));
    EXPECT_TRUE(board.isFlagged(1, 0));
    EXPECT_FALSE(board.isFlagged(1, 1));
    // The score is the value times one less than the group size, here 2 * (2 - 1) = 2, and the
    // tapped cell gets double the value.
    const merge::TapMerge merge = board.delSameStar(1, 0);
    EXPECT_EQ(merge.groupSize, 2);
    EXPECT_EQ(merge.score, 2);
    EXPECT_EQ(merge.newValue, 4);
    EXPECT_EQ(board.at(1, 0), 4);
    EXPECT_EQ(board.at(0, 0), 0);
    // The list holds the tapped tile as well, with the value it had before the merge.
    ASSERT_EQ(merge.removed.size(), 2u);
    EXPECT_EQ(merge.removed[0].cell, (TowCell{0, 0}));
    EXPECT_EQ(merge.removed[0].value, 2);
    EXPECT_EQ(merge.removed[1].cell, (TowCell{1, 0}));
}

TEST(CompoundGroups, AnLOfFourEightsScoresTwentyFour) {
    CompoundBoard board = CompoundBoard::fromPicture({
        "2 4 2 4 2",
        "4 2 4 2 4",
        "8 4 2 4 2",
        "8 2 4 2 4",
        "8 8 2 4 2",
    });
    board.clearFlags();
    // The search has to follow the column from (0,2) down to (0,0) and then turn to (1,0), which
    // does not touch the tapped tile.
    EXPECT_EQ(board.findAllSame(0, 2), 4);
    const merge::TapMerge merge = board.delSameStar(0, 2);
    EXPECT_EQ(merge.score, 24);
    EXPECT_EQ(merge.newValue, 16);
    EXPECT_EQ(board.at(0, 2), 16);
    // Three cells empty, not four, as the tapped one keeps the 16. Nothing falls into the holes:
    // the 4 above the tapped tile stays where it was.
    EXPECT_EQ(board.emptyCount(), 3);
    EXPECT_EQ(board.picture(), (std::vector<std::string>{
                                   "2 4 2 4 2",
                                   "4 2 4 2 4",
                                   "16 4 2 4 2",
                                   ". 2 4 2 4",
                                   ". . 2 4 2",
                               }));
}

TEST(CompoundGroups, ALoneTileIsAGroupOfOneAndAnEmptyCellNone) {
    CompoundBoard board = CompoundBoard::fromPicture(kStripes);
    EXPECT_EQ(board.findAllSame(2, 2), 1);
    board.set(3, 3, 0);
    board.clearFlags();
    EXPECT_EQ(board.findAllSame(3, 3), 0);
    // Column 7 is off the board, which counts as an empty group rather than an error.
    EXPECT_EQ(board.findAllSame(7, 0), 0);
}

TEST(CompoundGroups, AWholeBoardOfOneValueIsOneGroup) {
    CompoundBoard board;
    for (int i = 0; i < 25; ++i) board.set(board.cellAt(i), 4);
    board.clearFlags();
    EXPECT_EQ(board.findAllSame(2, 2), 25);
    const merge::TapMerge merge = board.delSameStar(2, 2);
    // 4 * (25 - 1) = 96, and the other 24 cells are left empty.
    EXPECT_EQ(merge.score, 96);
    EXPECT_EQ(board.tileCount(), 1);
}

// The refill maps its draws differently from the deal: here 5 gives 2, 6 gives 4 and 9 gives 8.
// The holes are chosen to show the order: (0,4) comes before (2,0) only when columns are scanned
// first.
TEST(CompoundRefill, EveryEmptyCellInScanOrderFromTheDrawsModuloTen) {
    CompoundBoard board = CompoundBoard::fromPicture(kStripes);
    board.set(0, 4, 0);
    board.set(2, 0, 0);
    board.set(4, 4, 0);
    Scripted draws({5, 6, 9});
    const auto filled = board.addGridNum(draws.draw());
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[0].cell, (TowCell{0, 4}));
    EXPECT_EQ(filled[0].value, 2);
    EXPECT_EQ(filled[1].cell, (TowCell{2, 0}));
    EXPECT_EQ(filled[1].value, 4);
    EXPECT_EQ(filled[2].cell, (TowCell{4, 4}));
    EXPECT_EQ(filled[2].value, 8);
    EXPECT_EQ(board.emptyCount(), 0);
}

TEST(CompoundEnd, OverOnlyWithoutEqualNeighbours) {
    CompoundBoard board = CompoundBoard::fromPicture(kStripes);
    EXPECT_TRUE(board.isFinish());
    board.set(4, 0, board.at(3, 0));  // a pair in the bottom row's corner
    EXPECT_FALSE(board.isFinish());
    CompoundBoard column = CompoundBoard::fromPicture(kStripes);
    column.set(0, 4, column.at(0, 3));  // a pair in the first column's top
    EXPECT_FALSE(column.isFinish());
    // Empty cells match nothing.
    CompoundBoard holes = CompoundBoard::fromPicture(kStripes);
    // Both holes hold 0 and lie side by side, so a plain comparison of neighbours would take them
    // for a pair.
    holes.set(0, 0, 0);
    holes.set(1, 0, 0);
    EXPECT_TRUE(holes.isFinish());
}

// The return value tells whether the tile changed, so a caller can keep the bomb when it hit
// nothing.
TEST(CompoundBomb, TurnsATileAboveThreeIntoATwo) {
    CompoundBoard board = CompoundBoard::fromPicture(kStripes);
    // The bottom row is 8 2 4 8 2.
    EXPECT_FALSE(board.runBoom(1, 0)) << "a 2 stays";
    EXPECT_EQ(board.at(1, 0), 2);
    EXPECT_TRUE(board.runBoom(0, 0)) << "an 8";
    EXPECT_EQ(board.at(0, 0), 2);
    EXPECT_TRUE(board.runBoom(2, 0)) << "a 4";
    EXPECT_EQ(board.at(2, 0), 2);
    board.set(3, 3, 0);
    EXPECT_FALSE(board.runBoom(3, 3)) << "an empty cell";
    // The columns just outside both edges, -1 and 5, are refused without a change.
    EXPECT_FALSE(board.runBoom(-1, 2)) << "off the board";
    EXPECT_FALSE(board.runBoom(5, 2)) << "off the board";
}

}  // namespace
