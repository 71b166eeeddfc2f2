// The board's moves: which tiles a touch shifts (the budget from the touched
// cell, the shift in the blank's row or column, stopping at the edge), the
// results 0, 2 and 3, the win test, the level-line order and the picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "games/sliding/HRBoard.h"

namespace {

using sliding::Direction;
using sliding::HRBoard;
using sliding::HRCell;

// Checks HRBoard without a screen: a board is built from text rows or a number list, changed or
// queried, and compared with what is expected. The table cases run through move(), which returns
// two budgets and the list of tile moves with a result code, while the plain tests call the row
// shifts, the blank search and the conversions directly. Drawn rows run from the top but cells
// count rows from the bottom, so the first drawn row of a 3 x 3 is row 2. A direction is the way
// the tiles travel, not the blank.
struct MoveCase {
    const char* name;
    std::vector<std::string> before;  // rows from the top
    HRCell touched;                   // column from the left, row from the bottom
    Direction direction;
    std::vector<std::string> after;
    int hBudget, vBudget, moved, result;
};

// GoogleTest picks this overload up by argument type, so a failing case is reported by its name
// and not as a dump of the struct's bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class HRBoardMove : public ::testing::TestWithParam<MoveCase> {};

// The budgets are the column and row distances from the touched cell to the blank, and they only
// cap how many tiles may move. With the blank at (0, 0), a touch at (2, 1) gives 2 and 1; going
// Down uses the 1, so one tile in the blank's own column drops, not one in column 2.
TEST_P(HRBoardMove, ShiftsTowardTheBlank) {
    const MoveCase& c = GetParam();
    HRBoard board = HRBoard::fromPicture(c.before);
    const sliding::MoveResult move = board.move(c.touched, c.direction);
    EXPECT_EQ(board.picture(), c.after) << board.pictureText();
    EXPECT_EQ(move.hBudget, c.hBudget);
    EXPECT_EQ(move.vBudget, c.vBudget);
    // The number of moved tiles may be below the budget: with the blank in column 2 of a 4 x 4 and
    // a touch in column 0, the budget is 2 but a left shift finds only the 15 to the right of the
    // blank.
    EXPECT_EQ(static_cast<int>(move.shift.moves.size()), c.moved);
    EXPECT_EQ(move.shift.result, c.result);
}

// Blank at the bottom left of a 3 x 3 unless said.
const std::vector<std::string> kBlankLow = {"1 2 3", "4 5 6", ". 7 8"};

// The lambda after the values turns each case name into part of the test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HRBoardMove,
    ::testing::Values(
        MoveCase{"tap_two_above_shifts_both_down", kBlankLow, {0, 2}, Direction::Down,
                 {". 2 3", "1 5 6", "4 7 8"}, 0, 2, 2, sliding::kShiftMoved},
        MoveCase{"tap_two_below_shifts_the_two_above_down",
                 {" 1  2  3  4  5", " 6  7  8  9 10", " . 12 13 14 15", "16 17 18 19 20", "21 22 23 24 11"},
                 {0, 0}, Direction::Down,
                 {" .  2  3  4  5", " 1  7  8  9 10", " 6 12 13 14 15", "16 17 18 19 20", "21 22 23 24 11"}, 0, 2,
                 2, sliding::kShiftMoved},
        MoveCase{"tap_below_a_middle_blank", {"1 2 3", ". 5 6", "4 7 8"}, {0, 0}, Direction::Down,
                 {". 2 3", "1 5 6", "4 7 8"}, 0, 1, 1, sliding::kShiftMoved},
        MoveCase{"tap_below_with_the_blank_on_top_moves_none", {". 2 3", "1 5 6", "4 7 8"}, {0, 0}, Direction::Down,
                 {". 2 3", "1 5 6", "4 7 8"}, 0, 2, 0, sliding::kShiftNone},
        MoveCase{"tap_in_another_column_uses_the_row_distance", kBlankLow, {2, 1}, Direction::Down,
                 {"1 2 3", ". 5 6", "4 7 8"}, 2, 1, 1, sliding::kShiftMoved},
        MoveCase{"swipe_left_in_the_blank_row", kBlankLow, {2, 0}, Direction::Left, {"1 2 3", "4 5 6", "7 8 ."},
                 2, 0, 2, sliding::kShiftOnGoal},
        MoveCase{"swipe_left_one_of_two", kBlankLow, {1, 0}, Direction::Left, {"1 2 3", "4 5 6", "7 . 8"}, 1, 0, 1,
                 sliding::kShiftOnGoal},
        MoveCase{"swipe_right_toward_the_blank", {"1 2 3", "4 5 6", "7 8 ."}, {0, 0}, Direction::Right,
                 {"1 2 3", "4 5 6", ". 7 8"}, 2, 0, 2, sliding::kShiftMoved},
        MoveCase{"swipe_up_from_below", {"1 2 .", "4 5 3", "7 8 6"}, {2, 0}, Direction::Up,
                 {"1 2 3", "4 5 6", "7 8 ."}, 0, 2, 2, sliding::kShiftOnGoal},
        MoveCase{"vertical_gesture_in_the_blank_row_moves_nothing", kBlankLow, {2, 0}, Direction::Up, kBlankLow, 2,
                 0, 0, sliding::kShiftNone},
        MoveCase{"left_from_column_0_with_the_blank_on_the_right_edge",
                 {" 1  2  3  4", " 5  6  7  8", " 9 10 11 12", "13 14 15  ."}, {0, 0}, Direction::Left,
                 {" 1  2  3  4", " 5  6  7  8", " 9 10 11 12", "13 14 15  ."}, 3, 0, 0, sliding::kShiftNone},
        MoveCase{"a_budget_past_the_edge_stops_there",
                 {" 1  2  3  4", " 5  6  7  8", " 9 10 11 12", "13 14  . 15"}, {0, 0}, Direction::Left,
                 {" 1  2  3  4", " 5  6  7  8", " 9 10 11 12", "13 14 15  ."}, 2, 0, 1, sliding::kShiftOnGoal},
        MoveCase{"last_tile_off_its_goal_gives_2", {"3 . 2", "1 5 6", "4 7 8"}, {0, 2}, Direction::Right,
                 {". 3 2", "1 5 6", "4 7 8"}, 1, 0, 1, sliding::kShiftMoved}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The tile next to the blank goes first, since each later tile enters the cell the one before it
// has just left. Here 7 goes from column 1 to 0, then 8 from column 2 to 1.
TEST(HRBoard, TheMovesComeInTheOrderTheTilesSlide) {
    HRBoard board = HRBoard::fromPicture(kBlankLow);
    const sliding::ShiftResult shift = board.leftRowAdd(2);
    ASSERT_EQ(shift.moves.size(), 2u);
    EXPECT_EQ(shift.moves[0].number, 7);
    EXPECT_EQ(shift.moves[0].from, (HRCell{1, 0}));
    EXPECT_EQ(shift.moves[0].to, (HRCell{0, 0}));
    EXPECT_EQ(shift.moves[1].number, 8);
    EXPECT_EQ(shift.moves[1].from, (HRCell{2, 0}));
    EXPECT_EQ(shift.moves[1].to, (HRCell{1, 0}));
}

// One slide right pulls the last tile into the blank's corner and breaks the win, and one slide
// left restores it, so the test covers a solved board, a near miss and a solved board reached by
// moving.
TEST(HRBoard, WinTest) {
    for (int n = 3; n <= 10; ++n) {
        HRBoard board = HRBoard::goal(n);
        EXPECT_TRUE(board.hadOver()) << n;
        board.rightRowAdd(1);
        EXPECT_FALSE(board.hadOver()) << n;
        board.leftRowAdd(1);
        EXPECT_TRUE(board.hadOver()) << n;
    }
    EXPECT_FALSE(HRBoard(3).hadOver()) << "an empty board is not solved";
}

// A board without a blank is made by writing 9 into the goal's empty corner. The search then
// answers (-1, -1), and move() has to give an empty move list for it and not use that as a cell.
TEST(HRBoard, BlankFoundLastInScanOrder) {
    EXPECT_EQ(HRBoard::fromPicture(kBlankLow).findBlank(), (HRCell{0, 0}));
    EXPECT_EQ(HRBoard(4).findBlank(), (HRCell{3, 3})) << "every cell blank: the last one scanned";
    HRBoard none = HRBoard::goal(3);
    none.set(2, 0, 9);
    EXPECT_EQ(none.findBlank(), (HRCell{-1, -1}));
    EXPECT_EQ(none.move({0, 0}, Direction::Left).shift.moves.size(), 0u);
}

// The index of a number is column times size plus row from the bottom. In the list below the 3 has
// index 7, so it sits in column 2, row 1, and the closing 0 puts the blank at the top right.
TEST(HRBoard, LevelLineOrderIsColumnsFromTheBottom) {
    // 4,5,1 is the left column from the bottom up.
    const HRBoard board = HRBoard::fromNumbers(3, {4, 5, 1, 7, 6, 2, 8, 3, 0});
    EXPECT_EQ(board.picture(), (std::vector<std::string>{"1 2 .", "5 6 3", "4 7 8"}));
    EXPECT_EQ(board.numbers(), (std::vector<int>{4, 5, 1, 7, 6, 2, 8, 3, 0}));
    EXPECT_EQ(HRBoard::fromPicture(board.picture()), board);
}

}  // namespace
