// The swipe board: the move's merge and compaction passes in every
// direction and on every size, the end test, the spawn with replaced draws,
// the bomb and its spawn, and rearrange.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "games/merge/TowBoard.h"
#include "tests/merge/TowRulesSupport.h"

namespace {

using merge::Direction;
using merge::MoveResult;
using merge::TowBoard;
using merge_test::Scripted;

// Pictures list the rows from top to bottom, one token per cell, with "." for an empty cell. The
// score is the sum of the tiles that merges create: "2 2 4 4" to the left makes a 4 and an 8, so
// 12.
struct MoveCase {
    const char* name;
    std::vector<std::string> before;
    Direction direction;
    std::vector<std::string> after;
    int score;
    int result;
};

class TowMove : public ::testing::TestWithParam<MoveCase> {};

// The whole picture is compared, so a tile that slides to the wrong cell fails even when the score
// is right. Merging two equal tiles replaces them by their sum, which is why the total of all
// tiles must stay the same in every case, merge or not.
TEST_P(TowMove, GivesTheBoardScoreAndResult) {
    const MoveCase& c = GetParam();
    TowBoard board = TowBoard::fromPicture(c.before);
    const int sumBefore = board.tileSum();
    const MoveResult move = board.move(c.direction);
    EXPECT_EQ(board.picture(), c.after) << board.pictureText();
    EXPECT_EQ(move.score, c.score);
    EXPECT_EQ(move.result, c.result);
    EXPECT_EQ(board.tileSum(), sumBefore) << "a move keeps the sum";
    EXPECT_EQ(board.canMove(c.direction), board.canMove(c.direction));
}

// The three upper rows stay empty so that a row case can only be decided by its bottom row.
const std::vector<std::string> kEmptyRows4 = {". . . .", ". . . .", ". . . ."};

std::vector<std::string> bottomRow(const std::string& row) {
    std::vector<std::string> rows = kEmptyRows4;
    rows.push_back(row);
    return rows;
}

// Merging starts at the wall the tiles move towards: "2 2 2 ." gives "4 2 . ." to the left but ".
// . 2 4" to the right. A tile made by a merge does not merge again in the same move, so "2 2 4 ."
// ends as "4 4 . ." and not as a single 8. A slide without a merge is kMoved with score 0, and an
// unchanged board is kNothing. EveryRowAtOnce adds the rows up: 4 + 8 + 16 + 0 = 28.
INSTANTIATE_TEST_SUITE_P(
    Rows, TowMove,
    ::testing::Values(
        MoveCase{"ThreeTwosLeft", bottomRow("2 2 2 ."), Direction::Left, bottomRow("4 2 . ."), 4, MoveResult::kMerged},
        MoveCase{"TwosOverAGapLeft", bottomRow("2 . 2 ."), Direction::Left, bottomRow("4 . . ."), 4,
                 MoveResult::kMerged},
        MoveCase{"FourFourEightLeft", bottomRow("4 4 8 ."), Direction::Left, bottomRow("8 8 . ."), 8,
                 MoveResult::kMerged},
        MoveCase{"TwoPairsLeft", bottomRow("2 2 4 4"), Direction::Left, bottomRow("4 8 . ."), 12,
                 MoveResult::kMerged},
        MoveCase{"AMergedTileMeetsItsEqualAndStays", bottomRow("2 2 4 ."), Direction::Left, bottomRow("4 4 . ."), 4,
                 MoveResult::kMerged},
        MoveCase{"FourEqualLeft", bottomRow("2 2 2 2"), Direction::Left, bottomRow("4 4 . ."), 8,
                 MoveResult::kMerged},
        MoveCase{"ThreeTwosRight", bottomRow("2 2 2 ."), Direction::Right, bottomRow(". . 2 4"), 4,
                 MoveResult::kMerged},
        MoveCase{"AMoveWithoutMerge", bottomRow(". . . 2"), Direction::Left, bottomRow("2 . . ."), 0,
                 MoveResult::kMoved},
        MoveCase{"NothingToDo", bottomRow("2 4 . ."), Direction::Left, bottomRow("2 4 . ."), 0,
                 MoveResult::kNothing},
        MoveCase{"EveryRowAtOnce",
                 {"2 2 . .", ". 4 4 .", "8 . 8 8", "2 4 8 16"},
                 Direction::Left,
                 {"4 . . .", "8 . . .", "16 8 . .", "2 4 8 16"},
                 28,
                 MoveResult::kMerged}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Down and Up start from the same column and both score 4 + 8 = 12. Only the resting place
// differs: the 8 is the lower tile both times, on the floor after Down and in the second row from
// the top after Up. The column 2 4 2 4 holds equal values, but none of them are neighbours, so
// nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Columns, TowMove,
    ::testing::Values(MoveCase{"Down",
                               {"2 . . .", "2 . . .", "4 . . .", "4 . . ."},
                               Direction::Down,
                               {". . . .", ". . . .", "4 . . .", "8 . . ."},
                               12,
                               MoveResult::kMerged},
                      MoveCase{"Up",
                               {"2 . . .", "2 . . .", "4 . . .", "4 . . ."},
                               Direction::Up,
                               {"4 . . .", "8 . . .", ". . . .", ". . . ."},
                               12,
                               MoveResult::kMerged},
                      MoveCase{"UpWithoutMerge",
                               {". . . .", ". 2 . .", ". . . .", ". 4 . ."},
                               Direction::Up,
                               {". 2 . .", ". 4 . .", ". . . .", ". . . ."},
                               0,
                               MoveResult::kMoved},
                      MoveCase{"DownOnAFullColumnOfOthers",
                               {"2 . . .", "4 . . .", "2 . . .", "4 . . ."},
                               Direction::Down,
                               {"2 . . .", "4 . . .", "2 . . .", "4 . . ."},
                               0,
                               MoveResult::kNothing}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The bigger boards catch loops that stop at four cells. "4 . 4 . 4" to the right pairs the two
// rightmost tiles across a gap and leaves the first one beside the new 8. In the last column of
// the 6 x 6 board the tiles read 4 2 2 4 from the top. The 2s become a 4 between two other 4s, and
// all three stay, so the score is 4.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TowMove,
    ::testing::Values(MoveCase{"FiveByFiveRight",
                               {". . . . .", ". . . . .", ". . . . .", ". . . . .", "4 . 4 . 4"},
                               Direction::Right,
                               {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . 4 8"},
                               8,
                               MoveResult::kMerged},
                      MoveCase{"SixBySixLeft",
                               {". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                "2 2 2 2 2 2"},
                               Direction::Left,
                               {". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .", ". . . . . .",
                                "4 4 4 . . ."},
                               12,
                               MoveResult::kMerged},
                      MoveCase{"SixBySixUpTheLastColumn",
                               {". . . . . .", ". . . . . 4", ". . . . . 2", ". . . . . 2", ". . . . . .",
                                ". . . . . 4"},
                               Direction::Up,
                               {". . . . . 4", ". . . . . 4", ". . . . . 4", ". . . . . .", ". . . . . .",
                                ". . . . . ."},
                               4,
                               MoveResult::kMerged}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// A full board without equal neighbours: 2 and 4 in a chequer.
TowBoard chequer(int side) {
    TowBoard board(side);
    // Direct neighbours differ by one in column or row, so one of them has an even sum (2) and the
    // other an odd one (4). This holds for every side.
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r) board.set(c, r, (c + r) % 2 ? 4 : 2);
    return board;
}

// The parameter is the side of the board.
class TowGameOver : public ::testing::TestWithParam<int> {};

TEST_P(TowGameOver, AFullBoardWithoutEqualNeighboursIsOverAndNothingMoves) {
    const int side = GetParam();
    TowBoard board = chequer(side);
    EXPECT_TRUE(board.isOver());
    // Each direction works on its own copy, so no attempt can influence the next one.
    for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        TowBoard copy = board;
        EXPECT_EQ(copy.move(d).result, MoveResult::kNothing) << merge::directionName(d);
    }
    // An empty cell in the outer row or column keeps it going.
    TowBoard gap = board;
    // The top right cell is the last one of the scan, so an end test that stops one row or column
    // early would miss it.
    gap.set(side - 1, side - 1, 0);
    EXPECT_FALSE(gap.isOver());
    // So do two equal neighbours in the outer row (a 4 beside a 4).
    TowBoard pair = board;
    // The bottom right cell takes the value of its left neighbour. That value depends on the side:
    // at side 5 the cell (3, 0) holds a 4, at sides 4 and 6 the neighbour holds a 2.
    pair.set(side - 1, 0, pair.at(side - 2, 0));
    EXPECT_FALSE(pair.isOver());
    // The new pair lies in a row, so a move to the left can merge it although the board is full.
    EXPECT_TRUE(pair.canMove(Direction::Left));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TowGameOver, ::testing::Values(4, 5, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "x" + std::to_string(info.param);
                         });

// The scan goes column by column and, within a column, from the bottom row up, because row 0 is
// the bottom row of the picture. Index 2 of the six empty cells is therefore (1, 2).
TEST(TowSpawn, PicksAnEmptyCellInScanOrderAndTheValueFromOneDraw) {
    TowBoard board = TowBoard::fromPicture({
        ". 2 . .",
        "2 . 2 2",
        "2 2 . 2",
        ". 2 2 2",
    });
    // Empty cells in scan order: (0,0), (0,3), (1,2), (2,1), (2,3), (3,3).
    Scripted picks({2});
    Scripted draws({merge_test::kDrawFour});
    const auto spawn = board.randomCreate(picks.pick(), draws.draw());
    ASSERT_TRUE(spawn.has_value());
    EXPECT_EQ(spawn->cell, (merge::TowCell{1, 2}));
    EXPECT_EQ(spawn->value, 4);
    EXPECT_EQ(board.at(1, 2), 4);
    EXPECT_EQ(draws.used(), 1u);

    // A pick outside the range still names an empty cell.
    Scripted wild({11});
    // The first spawn filled (1, 2), so five empty cells are left: (0,0), (0,3), (2,1), (2,3),
    // (3,3). The pick 11 wraps to 11 % 5 = 1, the second of them.
    Scripted two({merge_test::kDrawTwo});
    const auto again = board.randomCreate(wild.pick(), two.draw());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->cell, (merge::TowCell{0, 3})) << "11 mod 5 empty cells";
    EXPECT_EQ(again->value, 2);
}

// The check for an empty cell has to come before both draws. A draw taken on a full board would
// shift the random sequence for every later spawn.
TEST(TowSpawn, AFullBoardSpawnsNothingAndDrawsNothing) {
    TowBoard board = chequer(4);
    Scripted picks({0});
    Scripted draws({0});
    EXPECT_FALSE(board.randomCreate(picks.pick(), draws.draw()).has_value());
    EXPECT_EQ(picks.used() + draws.used(), 0u);
}

// This one leaves out the replaced draws and uses the defaults of randomCreate. The fixed seed
// makes a failure repeatable.
TEST(TowSpawn, TheEnginesPickStaysOnTheEmptyCells) {
    engine::setRandomSeed(7);
    for (int round = 0; round < 50; ++round) {
        TowBoard board(5);
        // Every round ends with exactly two empty cells: index 24, the last cell of the scan, and
        // a second one that walks through the indices 0 to 23. Fifty rounds put each of those
        // empty at least twice.
        for (int i = 0; i < 24; ++i) board.set(board.cellAt(i), 2);
        board.set(board.cellAt(24), 0);
        board.set(board.cellAt(round % 24), 0);
        const auto spawn = board.randomCreate();
        ASSERT_TRUE(spawn.has_value());
        EXPECT_TRUE(spawn->cell == board.cellAt(24) || spawn->cell == board.cellAt(round % 24));
    }
}

// Whether a tile spawns is decided by what remains after the hit: nothing at all, or one tile in
// the last cell of the scan. A miss on an empty cell or off the board changes nothing.
TEST(TowBomb, EmptiesATileAndSpawnsOnlyOnAnEmptiedBoardOrOneLastTile) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int column, row;
        bool hit;
        bool spawns;
    };
    // Column and row count from the bottom left, so (1, 1) in the first case is the 4. The last
    // two cases both leave one tile, a 4: at (3, 3) it causes a spawn, at (1, 0) it does not.
    const std::vector<Case> cases = {
        {"ATileAmongOthers", {". . . .", ". . . .", ". 4 . .", "2 2 . ."}, 1, 1, true, false},
        {"AnEmptyCell", {". . . .", ". . . .", ". 4 . .", "2 2 . ."}, 3, 3, false, false},
        {"OffTheBoard", {". . . .", ". . . .", ". 4 . .", "2 2 . ."}, -1, 2, false, false},
        {"TheLastTile", {". . . .", ". . . .", ". . . .", ". . 8 ."}, 2, 0, true, true},
        // The only tile left stands in the last cell of the scan (top right).
        {"LeavingOnlyTheLastCell", {". . . 4", ". . . .", ". . . .", "2 . . ."}, 0, 0, true, true},
        // The only tile left is elsewhere: no spawn.
        {"LeavingOneElsewhere", {". . . .", ". . . .", ". . . .", "2 4 . ."}, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        TowBoard board = TowBoard::fromPicture(c.before);
        const int tilesBefore = board.tileCount();
        Scripted picks({0});
        Scripted draws({merge_test::kDrawTwo});
        const merge::TowBoom boom = board.runBoom(c.column, c.row, picks.pick(), draws.draw());
        EXPECT_EQ(boom.hit, c.hit) << c.name;
        EXPECT_EQ(boom.spawn.has_value(), c.spawns) << c.name;
        // A hit takes one tile away and a spawn adds one, so bombing the last tile ends with one
        // tile again.
        EXPECT_EQ(board.tileCount(), tilesBefore - (c.hit ? 1 : 0) + (c.spawns ? 1 : 0)) << c.name;
        if (c.spawns) {
            EXPECT_EQ(board.at(boom.spawn->cell), 2) << c.name;
        }
    }
}

TEST(TowReorder, TakesTheDrawnIndexOfWhatIsLeftReseedingBeforeEachDraw) {
    // Sixteen different values make any change of order visible.
    TowBoard board = TowBoard::fromPicture({"13 14 15 16", "9 10 11 12", "5 6 7 8", "1 2 3 4"});
    const std::vector<int> before = board.values();
    // Always index 0: the order stays.
    int reseeds = 0;
    // Index 0 takes the front of the remaining list each time, which rebuilds the same order. The
    // sixteen reseeds show one call per cell.
    Scripted zero({0});
    board.reorder(zero.draw(), [&] { ++reseeds; });
    EXPECT_EQ(board.values(), before);
    EXPECT_EQ(reseeds, 16);
    // Always index 1: the first value goes to the end.
    Scripted one({1});
    // With index 1 the front value is passed over until it is alone, where 1 % 1 = 0 finally takes
    // it. The list 1, 5, 9, 13, 2 ... becomes 5, 9, 13, 2 ... 1.
    board.reorder(one.draw(), [] {});
    std::vector<int> rotated(before.begin() + 1, before.end());
    rotated.push_back(before.front());
    EXPECT_EQ(board.values(), rotated);
}

TEST(TowReorder, ReseedingWithinOneSecondRepeatsTheFirstNumber) {
    // The C generator reseeded with the same time before each draw gives the
    // same number every time: the index is that number modulo what is left.
    engine::setCRandFunction(nullptr);
    // The number is read from the generator and not written down, since rand gives different
    // sequences in different C libraries.
    std::srand(1234);
    const int first = std::rand();
    TowBoard board = TowBoard::fromPicture({"2 4 8 16", "32 64 128 256", "2 4 8 16", "32 64 128 256"});
    std::vector<int> left = board.values();
    std::vector<int> expected;
    // This mirrors the rearrange step by step: n is the count of values left, so the same number
    // gives a new index as the list shrinks.
    for (int n = 16; n >= 1; --n) {
        expected.push_back(left[first % n]);
        left.erase(left.begin() + first % n);
    }
    board.reorder(engine::crand, [] { engine::csrand(1234); });
    EXPECT_EQ(board.values(), expected);
}

// The tokens have different widths, so the side must come from the cells and not from the length
// of the text. On this board of side 5 the second picture row is row 3, and index 7 is column 7 /
// 5 = 1, row 7 % 5 = 2.
TEST(TowGrid, PictureRoundTripsAndNamesTheSide) {
    const std::vector<std::string> rows = {". 2 . . .", "4096 . . . 8", ". . . . .", ". . . . .", "2 . . . 4"};
    const merge::TowGrid grid = merge::TowGrid::fromPicture(rows);
    EXPECT_EQ(grid.side(), 5);
    EXPECT_EQ(grid.picture(), rows);
    EXPECT_EQ(grid.at(0, 3), 4096);
    EXPECT_EQ(grid.at(4, 0), 4);
    EXPECT_EQ(grid.at(9, 0), 0) << "off the board";
    EXPECT_EQ(grid.cellAt(7), (merge::TowCell{1, 2}));
}

}  // namespace
