// One tap game's steps: a new board, taps (a pair, a lone tile, a band cell
// below the board), the refill and its end test, the bomb, the end test
// after props, and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/merge/CompoundPlay.h"
#include "tests/merge/TowRulesSupport.h"

namespace {

using merge::CompoundPlay;
using merge::TowPoint;
using merge_test::Scripted;

constexpr float kSide = 490;

// The centre of a drawn cell on the screen (98-point cells from (25, 200)).
TowPoint cellCentre(int column, int row) { return {25 + 98 * (column + 0.5f), 200 + 98 * (row + 0.5f)}; }

// No equal neighbours but the two 2s at the bottom left; the merged 4 at
// (1,0) meets none, and a refill of (0,0) ends the game unless it is a 4.
const std::vector<std::string> kOnePair = {
    "4 2 8 2 4",
    "2 8 4 8 2",
    "8 4 8 2 8",
    "4 8 2 8 4",
    "2 2 8 4 2",
};

CompoundPlay playOf(const std::vector<std::string>& rows, merge::TowProps props = merge::TowProps()) {
    CompoundPlay play(kSide, props);
    play.board() = merge::CompoundBoard::fromPicture(rows);
    return play;
}

TEST(CompoundPlay, ANewBoardIsFullAndItsUndoChangesNothing) {
    CompoundPlay play(kSide);
    Scripted draws({0, 1, 2});
    play.start(draws.draw());
    EXPECT_EQ(play.board().emptyCount(), 0);
    EXPECT_FALSE(play.undoWouldChange());
    EXPECT_FALSE(play.undo());
}

TEST(CompoundPlay, APairMergesIntoTheTappedTileAndTheRefillEndsABoardWithoutPairs) {
    CompoundPlay play = playOf(kOnePair);
    const merge::TowGrid before = play.board();
    const CompoundPlay::Tap tap = play.tap(cellCentre(1, 0));
    EXPECT_TRUE(tap.claimed);
    EXPECT_TRUE(tap.merged);
    EXPECT_EQ(tap.cell, (merge::TowCell{1, 0}));
    EXPECT_EQ(tap.groupSize, 2);
    EXPECT_EQ(play.getScore(), 2);
    EXPECT_EQ(play.board().at(1, 0), 4);
    EXPECT_EQ(play.board().at(0, 0), 0);
    EXPECT_TRUE(play.isRefillPending());
    EXPECT_EQ(play.snapshot(), before);
    // A 4 at (0,0), beside the new 4: the game goes on.
    Scripted six({6});
    CompoundPlay::Refill refill = play.refill(six.draw());
    ASSERT_EQ(refill.filled.size(), 1u);
    EXPECT_EQ(refill.filled[0].value, 4);
    EXPECT_FALSE(refill.ended);
    EXPECT_FALSE(play.isRefillPending());
}

TEST(CompoundPlay, ARefillThatLeavesNoPairEndsTheGame) {
    CompoundPlay play = playOf(kOnePair);
    play.tap(cellCentre(1, 0));
    Scripted six({6});  // a 4 at (0,0): beside the new 4
    Scripted two({0});  // a 2 at (0,0): beside nothing equal
    CompoundPlay copy = play;
    EXPECT_FALSE(copy.refill(six.draw()).ended);
    const CompoundPlay::Refill refill = play.refill(two.draw());
    EXPECT_TRUE(refill.ended);
    EXPECT_TRUE(play.isEnded());
    // The ended board takes no tap, on the board or on the bands beside it.
    const merge::TowGrid ended = play.board();
    EXPECT_FALSE(play.tap(cellCentre(3, 3)).acted);
    EXPECT_FALSE(play.tap({100, 120}).acted);
    EXPECT_EQ(merge::TowGrid(play.board()), ended);
    EXPECT_TRUE(play.refill(two.draw()).filled.empty()) << "no second refill";
}

TEST(CompoundPlay, ALoneTileChangesNothingButTheSnapshot) {
    merge::TowProps props(0, 0, 1);
    CompoundPlay play = playOf(kOnePair, props);
    play.props().pressUndo(true);  // an undo press since the last handled tap
    const CompoundPlay::Tap tap = play.tap(cellCentre(2, 2));
    EXPECT_FALSE(tap.acted);
    EXPECT_FALSE(tap.claimed);
    EXPECT_EQ(tap.groupSize, 1);
    EXPECT_EQ(play.getScore(), 0);
    EXPECT_FALSE(play.isRefillPending());
    EXPECT_EQ(play.snapshot(), merge::TowGrid(play.board()));
    EXPECT_EQ(play.props().undoPresses(), 1) << "nothing else is stored";
}

TEST(CompoundPlay, ATapBelowTheBoardActsOnRowZeroOfItsBand) {
    CompoundPlay play = playOf(kOnePair);
    const CompoundPlay::Tap tap = play.tap({160, 150});
    EXPECT_TRUE(tap.acted);
    EXPECT_FALSE(tap.claimed) << "not on the board square";
    EXPECT_EQ(tap.cell, (merge::TowCell{1, 0}));
    EXPECT_TRUE(tap.merged);
    EXPECT_EQ(play.getScore(), 2);
    EXPECT_FALSE(play.tap({300, 800}).merged) << "above the bands: no cell";
}

TEST(CompoundPlay, ATapDuringTheRefillKeepsTheSnapshotWhole) {
    CompoundPlay play = playOf(kOnePair);
    const merge::TowGrid before = play.board();
    play.tap(cellCentre(1, 0));
    const CompoundPlay::Tap onHole = play.tap(cellCentre(0, 0));
    EXPECT_TRUE(onHole.acted);
    EXPECT_FALSE(onHole.merged) << "the empty cell selects no tile";
    EXPECT_EQ(play.snapshot(), before) << "no snapshot with holes";
    EXPECT_TRUE(play.undo());
    EXPECT_EQ(play.board().emptyCount(), 0);
}

TEST(CompoundPlay, TheBombTakesTheTapAndItsEndTestRuns) {
    merge::TowProps props(1, 0, 0);
    CompoundPlay play = playOf(kOnePair, props);
    play.props().pressBomb();
    // Below the board: the band cell is not the bomb's; it waits.
    CompoundPlay::Tap tap = play.tap({160, 150});
    EXPECT_TRUE(tap.bombed);
    EXPECT_FALSE(tap.bombHit);
    EXPECT_FALSE(tap.merged) << "an armed bomb takes the tap instead of the group";
    EXPECT_TRUE(play.props().bombArmed());
    // On a 2: it waits.
    tap = play.tap(cellCentre(0, 0));
    EXPECT_FALSE(tap.bombHit);
    // On the 8 at (2,0): a 2 beside the pair of 2s, the game goes on.
    tap = play.tap(cellCentre(2, 0));
    EXPECT_TRUE(tap.bombHit);
    EXPECT_FALSE(tap.ended);
    EXPECT_FALSE(play.props().bombArmed());
    EXPECT_EQ(play.board().at(2, 0), 2);
}

TEST(CompoundPlay, ABombThatLeavesNoPairEndsTheGame) {
    merge::TowProps props(1, 0, 0);
    // The only pair is the 4s at (0,0) and (1,0); a 2 at (0,0) leaves none.
    CompoundPlay play = playOf({"2 4 8 2 4", "8 2 4 8 2", "2 8 2 4 8", "8 2 4 2 4", "4 4 8 4 2"}, props);
    play.props().pressBomb();
    const CompoundPlay::Tap tap = play.tap(cellCentre(0, 0));
    EXPECT_TRUE(tap.bombHit);
    EXPECT_TRUE(tap.ended);
    EXPECT_TRUE(play.isEnded());
}

TEST(CompoundPlay, PropsThatChangeTheBoardRunTheEndTestButNotDuringARefill) {
    CompoundPlay play = playOf(kOnePair);
    play.board().set(0, 0, 8);  // the pair is gone
    EXPECT_TRUE(play.endIfFinished());
    EXPECT_FALSE(play.endIfFinished()) << "once";

    CompoundPlay waiting = playOf(kOnePair);
    waiting.tap(cellCentre(1, 0));
    EXPECT_FALSE(waiting.endIfFinished()) << "the refill runs its own";
}

}  // namespace
