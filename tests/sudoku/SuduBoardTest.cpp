/*
 * Exercises the sudoku board on its own: entering and erasing digits, pencil flags, loading,
 * restoring, the starting cell and how a cell is to be drawn. Boards are built from rows of text,
 * and cells are numbered row by row from 0, so a 4×4 board ends at 15. A cell's digit and its
 * pencil flag are separate state, and the tests follow how the two change together or apart.
 * Givens must survive each operation except loading a new level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/sudoku/SuduBoard.h"
#include "tests/sudoku/BoardText.h"

namespace {

using namespace sudoku;
using sudoku_test::boardOf;
using sudoku_test::kFourAnswerOne;
using sudoku_test::kFourQuestionOne;

// Returns a fresh board by value, so tests may change it freely. Its open cells are 0, 3, 5, 6,
// 10, 12 and 15; the rest are givens.
SuduBoard levelOne() { return boardOf(sudoku_test::four(), kFourQuestionOne, kFourAnswerOne); }

TEST(SuduBoard, PictureShowsGivensPencilsAndBlanks) {
    SuduBoard board = levelOne();
    board.fill(0, 3, true);
    board.fill(3, 1, false);
    // Brackets mark a given, a star a pencil digit, a bare digit an ordinary entry and a dot an
    // empty cell.
    EXPECT_EQ(board.picture(),
              "3* [2] [1] 1\n"
              "[4] . . [3]\n"
              "[2] [3] . [1]\n"
              ". [4] [3] .\n");
}

TEST(SuduBoard, FillEntersErasesAndRefusesGivens) {
    SuduBoard board = levelOne();
    EXPECT_TRUE(board.fill(0, 3, false));
    EXPECT_EQ(board.cell(0).value, 3);
    EXPECT_FALSE(board.cell(0).sign);
    EXPECT_TRUE(board.fill(0, 2, true));  // sign mode: a pencil digit
    EXPECT_TRUE(board.cell(0).sign);
    EXPECT_TRUE(board.fill(0, 0, false));  // erasing keeps the flag
    EXPECT_EQ(board.cell(0).value, 0);
    EXPECT_TRUE(board.cell(0).sign);

    const SuduBoard before = board;
    struct Refused {
        const char* what;
        int index, k;
    };
    // Cell 5 is open, so there it is the digit that gets refused; 16 is one past the last cell.
    // Comparing whole pictures also catches a refused call that wrote to some other cell.
    for (const Refused& r : {Refused{"given", 1, 3}, Refused{"digit above n", 5, 5}, Refused{"negative digit", 5, -1},
                             Refused{"outside", 16, 1}, Refused{"negative index", -1, 1}}) {
        EXPECT_FALSE(board.fill(r.index, r.k, true)) << r.what;
        EXPECT_EQ(board.picture(), before.picture()) << r.what;
    }
}

TEST(SuduBoard, CancelEmptiesPencilsButNeverAGiven) {
    SuduBoard board = levelOne();
    board.fill(0, 3, true);
    board.fill(5, 1, false);
    board.fill(6, 2, true);
    EXPECT_FALSE(board.markSign(1));  // a given takes no pencil flag
    // The emptied cells come back in ascending order. Cell 5 is missing because its digit was
    // entered without the pencil flag.
    EXPECT_EQ(board.cancelSigns(), (std::vector<int>{0, 6}));
    EXPECT_FALSE(board.hasSigns());
    EXPECT_EQ(board.cell(5).value, 1);  // an ordinary digit stays
    for (int i = 0; i < board.cellCount(); ++i)
        if (board.cell(i).given) {
            EXPECT_NE(board.cell(i).value, 0) << i;
        }
}

TEST(SuduBoard, AcceptKeepsPencilDigitsAsOrdinaryOnes) {
    SuduBoard board = levelOne();
    board.fill(0, 3, true);
    // Flags a cell that has no digit, so accepting must clear bare flags as well as those on
    // digits.
    board.markSign(5);
    board.acceptSigns();
    EXPECT_FALSE(board.hasSigns());
    EXPECT_EQ(board.cell(0).value, 3);
}

TEST(SuduBoard, LoadingALevelClearsEveryPencilFlag) {
    SuduBoard board = levelOne();
    board.fill(0, 3, true);
    board.markSign(15);
    ASSERT_TRUE(board.hasSigns());
    const std::vector<int> q = sudoku_test::gridOf(kFourQuestionOne);
    const std::vector<int> a = sudoku_test::gridOf(kFourAnswerOne);
    // Reloads the same object: both the pencilled 3 in cell 0 and the bare flag on the empty cell
    // 15 have to go.
    board.load(q.data(), a.data());
    EXPECT_FALSE(board.hasSigns());
    EXPECT_EQ(board.cell(0).value, 0);
}

TEST(SuduBoard, StartSelectionIsNeverAGiven) {
    SuduBoard board = levelOne();
    EXPECT_EQ(board.startSelection(), 15);  // the last empty cell
    const std::vector<int> answer = sudoku_test::gridOf(kFourAnswerOne);
    // The loop can run over all cells because fill() refuses the givens, which already hold their
    // answer.
    for (int i = 0; i < board.cellCount(); ++i) board.fill(i, answer[i], false);
    board.fill(0, 4, false);                // full but wrong: no empty cell is left
    EXPECT_EQ(board.startSelection(), 15);  // the last cell that is not given
    EXPECT_TRUE(board.markSign(board.startSelection()));
    EXPECT_EQ(board.cancelSigns(), std::vector<int>{15});

    // Without an answer argument the question doubles as the answer, so this full grid consists of
    // givens only. The selection is then -1, and isOpen() has to accept that index and say no.
    const SuduBoard allGiven = boardOf(sudoku_test::four(), kFourAnswerOne);
    EXPECT_EQ(allGiven.startSelection(), -1);
    EXPECT_FALSE(allGiven.isOpen(allGiven.startSelection()));
}

TEST(SuduBoard, RestoreTakesOnlyOpenCellsAndDigitsOfTheBoard) {
    SuduBoard board = levelOne();
    struct Row {
        const char* what;
        int index, value;
        bool taken;
        int after;
    };
    // The rows share one board and run in order, so cell 0 goes to 3 and back to 0. An after of -1
    // means the index is outside the board and the cell must not be read.
    const Row rows[] = {
        {"digit", 0, 3, true, 3},
        {"empty", 0, 0, true, 0},
        {"largest digit", 5, 4, true, 4},
        {"above n", 6, 5, false, 0},
        {"negative", 6, -3, false, 0},
        {"over a given", 1, 4, false, 2},
        {"blank over a given", 2, 0, false, 1},
        {"outside", 16, 1, false, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(board.restoreValue(row.index, row.value), row.taken) << row.what;
        if (row.after >= 0) {
            EXPECT_EQ(board.cell(row.index).value, row.after) << row.what;
        }
    }
}

// The order of precedence is selected, conflict, diagonal, then given or open. Cell (0, 0) lies on
// a diagonal yet shows its conflict, and (8, 8) turns from Selected to Conflict once the selection
// moves away.
TEST(SuduBoard, LookLetsTheSelectedCellWin) {
    // X: (0, 0) and (8, 8) hold the same digit on the main diagonal.
    const Variant& x = sudoku_test::xVariant();
    std::vector<int> q(x.cells(), 0);
    q[x.index(0, 1)] = 5;  // a given off the diagonals
    SuduBoard board(x);
    board.load(q.data(), q.data());
    board.fill(x.index(0, 0), 7, false);
    board.fill(x.index(8, 8), 7, false);
    const int selected = x.index(8, 8);
    EXPECT_EQ(board.look(x.index(0, 1), selected), CellLook::Given);
    EXPECT_EQ(board.look(x.index(0, 2), selected), CellLook::Open);
    EXPECT_EQ(board.look(x.index(4, 4), selected), CellLook::Diagonal);
    EXPECT_EQ(board.look(x.index(0, 0), selected), CellLook::Conflict);
    EXPECT_EQ(board.look(selected, selected), CellLook::Selected);  // in conflict too, but selected
    EXPECT_EQ(board.look(selected, x.index(0, 0)), CellLook::Conflict);
}

}  // namespace
