// One swipe game's steps: a new board, a handled touch (snapshot, move,
// spawn, end test), the bomb taking a touch, undo, and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/merge/TowPlay.h"
#include "tests/merge/TowRulesSupport.h"

namespace {

using merge::TowPlay;
using merge::TowPoint;
using merge_test::Scripted;

constexpr float kSide = 490;

// A point at the centre of a 4 x 4 cell on the screen.
TowPoint cellCentre(int column, int row) {
    // The board begins at (25, 200) and a cell is 490 / 4 = 122.5 wide, so cell (1, 0) has its
    // centre at (208.75, 261.25).
    const float cell = kSide / 4;
    return {25 + cell * (column + 0.5f), 200 + cell * (row + 0.5f)};
}

// The side is the number of rows. The board is set without start(), so nothing has spawned and no
// snapshot of these rows exists until the first touch.
TowPlay playOf(const std::vector<std::string>& rows, merge::TowProps props = merge::TowProps()) {
    TowPlay play(static_cast<int>(rows.size()), kSide, props);
    play.board() = merge::TowBoard::fromPicture(rows);
    return play;
}

TEST(TowPlay, ANewGameShowsOneTileAndItsUndoChangesNothing) {
    for (int side : {4, 5, 6}) {
        TowPlay play(side, kSide);
        Scripted picks({3});
        Scripted draws({merge_test::kDrawFour});
        const auto spawn = play.start(picks.pick(), draws.draw());
        ASSERT_TRUE(spawn.has_value());
        EXPECT_EQ(play.board().tileCount(), 1);
        EXPECT_EQ(play.board().at(spawn->cell), 4);
        EXPECT_EQ(play.getScore(), 0);
        // The snapshot after start() already holds the first tile; one taken before the spawn
        // would make undo empty the board.
        EXPECT_FALSE(play.undoWouldChange()) << side;
        EXPECT_FALSE(play.undo());
        EXPECT_EQ(play.board().tileCount(), 1) << "neither empty nor an earlier board";
    }
}

TEST(TowPlay, ASwipeTakesTheSnapshotMovesScoresAndSpawns) {
    TowPlay play = playOf({". . . .", ". . . .", ". . . .", "2 2 4 4"});
    const merge::TowGrid before = play.board();
    Scripted picks({0});
    Scripted draws({merge_test::kDrawTwo});
    const TowPlay::Touch touch = play.touchEnded(cellCentre(3, 0), cellCentre(0, 0), picks.pick(), draws.draw());
    EXPECT_TRUE(touch.swiped);
    // Only the two end points are given, and the direction comes from the way between them.
    EXPECT_EQ(touch.direction, merge::Direction::Left);
    EXPECT_EQ(touch.move.result, merge::MoveResult::kMerged);
    // 2 + 2 gives 4 and 4 + 4 gives 8, together 12. The fresh 4 does not merge again with a
    // neighbour in the same move.
    EXPECT_EQ(play.getScore(), 12);
    ASSERT_TRUE(touch.spawn.has_value());
    // The scan goes up column 0 before it turns to column 1. With (0, 0) and (1, 0) taken, pick 0
    // is the cell above the 4.
    EXPECT_EQ(touch.spawn->cell, (merge::TowCell{0, 1})) << "the first empty cell in scan order";
    EXPECT_EQ(play.board().picture(), (std::vector<std::string>{". . . .", ". . . .", "2 . . .", "4 8 . ."}));
    // The snapshot is taken before the move, so undo removes the spawn along with the merges.
    EXPECT_EQ(play.snapshot(), before);

    EXPECT_TRUE(play.undo());
    EXPECT_EQ(merge::TowGrid(play.board()), before);
    EXPECT_EQ(play.getScore(), 12) << "undo keeps the score";
}

TEST(TowPlay, ATapIsADownwardMove) {
    TowPlay play = playOf({". . . .", "2 . . .", ". . . .", ". . . ."});
    const TowPlay::Touch touch = play.touchEnded(cellCentre(1, 1), cellCentre(1, 1));
    EXPECT_EQ(touch.direction, merge::Direction::Down);
    EXPECT_EQ(touch.move.result, merge::MoveResult::kMoved);
    // The 2 falls from row 2 to row 0. The spawn is left to chance here, but it cannot take this
    // cell, which is already filled.
    EXPECT_EQ(play.board().at(0, 0), 2);
}

TEST(TowPlay, ASwipeThatChangesNothingSpawnsNothingAndEndsOnlyAFullBoard) {
    TowPlay open = playOf({". . . .", ". . . .", ". . . .", "2 4 2 4"});
    Scripted picks({0});
    const TowPlay::Touch still = open.touchEnded(cellCentre(3, 0), cellCentre(0, 0), picks.pick());
    EXPECT_EQ(still.move.result, merge::MoveResult::kNothing);
    EXPECT_FALSE(still.spawn.has_value());
    EXPECT_FALSE(still.gameOver);
    // The pick was never asked for, so a swipe without effect does not even begin a spawn.
    EXPECT_EQ(picks.used(), 0u);

    TowPlay full = playOf({"2 4 2 4", "4 2 4 2", "2 4 2 4", "4 2 4 2"});
    const TowPlay::Touch last = full.touchEnded(cellCentre(3, 0), cellCentre(0, 0));
    EXPECT_TRUE(last.gameOver);
    EXPECT_TRUE(full.isEnded());
    // An ended game no longer takes touches on its board, so neither a claim nor a touch end that
    // still arrives may act.
    EXPECT_FALSE(full.claims(cellCentre(1, 1)));
    const TowPlay::Touch after = full.touchEnded(cellCentre(0, 3), cellCentre(0, 0));
    EXPECT_FALSE(after.swiped) << "nothing after the end";
    EXPECT_FALSE(after.gameOver);
}

TEST(TowPlay, AnArmedBombTakesTheTouchAtItsEndPoint) {
    merge::TowProps props(1, 0, 0);
    TowPlay play = playOf({". . . .", ". . . .", ". . . .", "2 2 4 ."}, props);
    ASSERT_EQ(play.props().pressBomb(), merge::Press::Used);
    // A swipe to the left that ends on an empty cell: no move, the bomb waits.
    TowPlay::Touch touch = play.touchEnded(cellCentre(2, 0), cellCentre(3, 0));
    EXPECT_FALSE(touch.swiped);
    EXPECT_TRUE(touch.bombed);
    // bombed says that the bomb took the touch, boom.hit that it found a tile. A miss sets only
    // the first.
    EXPECT_FALSE(touch.boom.hit);
    EXPECT_TRUE(play.props().bombArmed());
    // Left of the board (its row 0 band): no cell, the bomb waits.
    touch = play.touchEnded(cellCentre(1, 0), {10, cellCentre(0, 0).y});
    EXPECT_FALSE(touch.boom.hit);
    // (10 - 25) / 122.5 is about -0.12, which plain truncation would turn into column 0. The 2 in
    // that column must therefore survive.
    EXPECT_EQ(play.board().at(0, 0), 2);
    // Right of the board: no cell either, and nothing past the board is read.
    touch = play.touchEnded(cellCentre(1, 0), {530, cellCentre(0, 0).y});
    // (530 - 25) / 122.5 is about 4.12, so column 4, one past the last.
    EXPECT_FALSE(touch.boom.hit);
    // On the 4: it goes, the bomb is spent.
    touch = play.touchEnded(cellCentre(1, 0), cellCentre(2, 0));
    EXPECT_TRUE(touch.boom.hit);
    EXPECT_FALSE(play.props().bombArmed());
    EXPECT_EQ(play.board().picture().back(), "2 2 . .");
    // A bombed tile earns nothing.
    EXPECT_EQ(play.getScore(), 0);
}

TEST(TowPlay, BombingTheLastTileSpawnsOne) {
    merge::TowProps props(1, 0, 0);
    TowPlay play = playOf({". . . .", ". . . .", ". 8 . .", ". . . ."}, props);
    play.props().pressBomb();
    // After the blast all 16 cells are free, so pick 5 means cell 5 of the scan, column 1 and row
    // 1: the place where the 8 stood.
    Scripted picks({5});
    Scripted draws({merge_test::kDrawTwo});
    const TowPlay::Touch touch = play.touchEnded(cellCentre(1, 1), cellCentre(1, 1), picks.pick(), draws.draw());
    EXPECT_TRUE(touch.boom.hit);
    ASSERT_TRUE(touch.boom.spawn.has_value());
    EXPECT_EQ(play.board().tileCount(), 1);
    EXPECT_EQ(play.board().at(play.board().cellAt(5)), 2);
}

TEST(TowPlay, ATouchLetsUndoActAgain) {
    merge::TowProps props(0, 0, 2);
    TowPlay play = playOf({". . . .", ". . . .", ". . . .", "2 . . 2"}, props);
    play.touchEnded(cellCentre(3, 0), cellCentre(0, 0));
    // The props do not know the board, so the caller tells them whether an undo would change it.
    // This has to be asked before undo() runs, since afterwards the answer is no.
    ASSERT_EQ(play.props().pressUndo(play.undoWouldChange()), merge::Press::Used);
    play.undo();
    EXPECT_EQ(play.props().pressUndo(play.undoWouldChange()), merge::Press::Ignored);
    EXPECT_EQ(play.props().count(merge::kUndo), 1);
    play.touchEnded(cellCentre(3, 0), cellCentre(0, 0));
    // The touch sets the press count back to 0, so the undo left in stock can be used on the new
    // move.
    EXPECT_EQ(play.props().undoPresses(), 0);
}

}  // namespace
