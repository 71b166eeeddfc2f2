// The committed level files: the independent check over all 800 lines, the
// check shown to catch each fault, the reading order its parity needs, the
// 3 x 3 solver, and the files being the tool's own output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "games/sliding/HRBoard.h"
#include "games/sliding/HRRules.h"
#include "tests/sliding/HRScreenSupport.h"
#include "tools/sliding_levels/HRLevelCheck.h"
#include "tools/sliding_levels/HRLevelGenerator.h"

namespace {

using sliding::HRBoard;

// Cuts out one line with its CR LF, counting levels from 1. For size 4 each line takes 39 + 1
// bytes, so level 2 is the 40 bytes from byte 40.
std::string lineOf(const std::string& file, int n, int level) {
    const size_t length = static_cast<size_t>(sliding::lineLength(n));
    return file.substr((length + 1) * static_cast<size_t>(level - 1), length + 1);
}

// `line` must bring its own CR LF, since the old one is cut out along with the numbers. A
// replacement of another length moves every later line. The file is taken by value, so the
// caller's bytes stay as they were and each case starts from the committed file.
std::string withLine(std::string file, int n, int level, const std::string& line) {
    const size_t length = static_cast<size_t>(sliding::lineLength(n));
    file.replace((length + 1) * static_cast<size_t>(level - 1), length + 1, line);
    return file;
}

std::string lineOfBoard(const HRBoard& board) { return sliding::levelFileText({board}); }

// One damage may be reported as several faults, so it is enough that one of them contains the
// text.
bool mentions(const sliding::FileCheck& check, const std::string& text) {
    for (const std::string& fault : check.faults)
        if (fault.find(text) != std::string::npos) return true;
    return false;
}

TEST(HRLevels, AllEightHundredLinesAreSound) {
    engine::testing::Harness h;
    for (int n = 3; n <= 10; ++n) {
        const sliding::FileCheck check = sliding::checkLevelFile(n, sliding_test::committedFile(n));
        // The message asks for the first fault only when there is one, because front() on an empty
        // vector is undefined.
        EXPECT_TRUE(check.ok()) << n << ": " << (check.faults.empty() ? "" : check.faults.front());
        EXPECT_EQ(check.lines, 100) << n;
        EXPECT_EQ(check.difficulty.size(), 100u) << n;
    }
}

TEST(HRLevels, TheCheckCatchesEachFault) {
    engine::testing::Harness h;
    const int n = 4;
    const std::string file = sliding_test::committedFile(n);
    // Two tiles of level 30 swapped, the blank left where it is.
    HRBoard swapped = HRBoard::fromNumbers(n, sliding::readLevelLine(file, n, 30).numbers);
    // Picks a row without the blank: row 2 if the blank is in row 3, otherwise row 3. Swapping two
    // tiles while the blank stays put always turns a solvable board into an unsolvable one; had
    // one of the two been the blank, that would no longer be certain.
    const int row = swapped.findBlank().row == 3 ? 2 : 3;
    const int a = swapped.at(0, row);
    swapped.set(0, row, swapped.at(1, row));
    swapped.set(1, row, a);

    const struct {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"two tiles swapped", withLine(file, n, 30, lineOfBoard(swapped)), "line 30 cannot be solved (parity)"},
        {"a solved line", withLine(file, n, 40, lineOfBoard(HRBoard::goal(n))), "line 40 is already solved"},
        {"a line given twice", withLine(file, n, 15, lineOf(file, n, 14)), "line 15 repeats"},
        {"the hardest level first", withLine(withLine(file, n, 1, lineOf(file, n, 100)), n, 100, lineOf(file, n, 1)),
         "levels 11 … 20 are easier"},
        {"a leading zero", withLine(file, n, 7, "01," + lineOf(file, n, 7).substr(2)), "line 7"},
        {"no permutation", withLine(file, n, 8, "1,1," + lineOf(file, n, 8).substr(4)), "line 8"},
        {"LF only", file.substr(0, file.size() - 2) + "\n", "line 100 is 38 bytes"},
        {"short", file.substr(0, file.size() - 40), "99 lines, not 100"},
        {"a line too many", file + lineOf(file, n, 1), "line 101 is past the hundredth"},
    };
    for (const auto& c : cases) {
        const sliding::FileCheck check = sliding::checkLevelFile(n, c.bytes);
        EXPECT_FALSE(check.ok()) << c.name;
        EXPECT_TRUE(mentions(check, c.fault)) << c.name << ": " << (check.faults.empty() ? "" : check.faults.front());
    }
}

// The line's own order taken as rows gives the wrong parity on every line of
// 4 x 4 and 8 x 8 (as rows from the top) and of 6 x 6 and 10 x 10 (from the
// bottom): the check reads the screen's order.
TEST(HRLevels, ParityNeedsTheScreenReadingOrder) {
    engine::testing::Harness h;
    for (int n = 3; n <= 10; ++n) {
        const std::string file = sliding_test::committedFile(n);
        int wrongAsRowsFromTop = 0;
        int wrongAsRowsFromBottom = 0;
        for (int level = 1; level <= 100; ++level) {
            const std::vector<int> line = sliding::readLevelLine(file, n, level).numbers;
            // Asserted first, because the two counts below mean something only if the same line
            // passes in the screen's order.
            ASSERT_TRUE(sliding::solvableByParity(n, sliding::screenOrder(n, line))) << n << " " << level;
            // The line as rows from the top, and as rows from the bottom.
            std::vector<int> fromBottom(line.size());
            // Turns the rows over: for size 4, row 0 goes to places 12 to 15.
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    fromBottom[static_cast<size_t>((n - 1 - r) * n + c)] = line[static_cast<size_t>(r * n + c)];
            wrongAsRowsFromTop += sliding::solvableByParity(n, line) ? 0 : 1;
            wrongAsRowsFromBottom += sliding::solvableByParity(n, fromBottom) ? 0 : 1;
        }
        EXPECT_EQ(wrongAsRowsFromTop, n == 4 || n == 8 ? 100 : 0) << n;
        // For an even size, turning the rows over makes n x n / 2 swaps, an even number, but moves
        // the blank by an odd number of rows. So exactly one of the two readings passes: sizes 4
        // and 8 fail from the top, 6 and 10 from the bottom.
        if (n % 2 == 0) {
            EXPECT_EQ(wrongAsRowsFromBottom, n == 6 || n == 10 ? 100 : 0) << n;
        }
    }
}

TEST(HRLevels, DifficultyMeasures) {
    // These boards are given in reading order from the top left with 0 for the blank. A board that
    // cannot be solved has the distance -1, which must not be taken for a small one.
    const sliding::ThreeByThree& three = sliding::ThreeByThree::instance();
    EXPECT_EQ(three.distance({1, 2, 3, 4, 5, 6, 7, 8, 0}), 0);
    EXPECT_EQ(three.distance({1, 2, 3, 4, 5, 6, 7, 0, 8}), 1);
    EXPECT_EQ(three.distance({8, 6, 7, 2, 5, 4, 3, 0, 1}), 31) << "one of the two hardest boards";
    EXPECT_EQ(three.distance({2, 1, 3, 4, 5, 6, 7, 8, 0}), -1) << "the other half of the boards";
    // Manhattan 4 for 2 and 1 swapped in place, plus a linear conflict.
    EXPECT_EQ(sliding::manhattanLinearConflict(3, {2, 1, 3, 4, 5, 6, 7, 8, 0}), 4);
    EXPECT_EQ(sliding::manhattanLinearConflict(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}), 0);
    // 15 and 14 are one cell off each, which makes 2, and standing reversed in their goal row adds
    // 2 more. The blank is not counted. The measure gives a number for this board although it
    // cannot be solved, so it says nothing about parity.
    EXPECT_EQ(sliding::manhattanLinearConflict(4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14, 0}), 4);
}

TEST(HRLevels, SolverSlidesSolveLevelOneOnTheBoard) {
    engine::testing::Harness h;
    const std::vector<int> line = sliding::readLevelLine(sliding_test::committedFile(3), 3, 1).numbers;
    HRBoard board = HRBoard::fromNumbers(3, line);
    // The solver wants the screen's order, while the board above is built from the line as the
    // file has it. Giving either one the other's order would describe a different position.
    const auto slides = sliding::ThreeByThree::instance().solve(sliding::screenOrder(3, line));
    EXPECT_EQ(static_cast<int>(slides.size()), sliding::ThreeByThree::instance().distance(sliding::screenOrder(3, line)));
    for (const auto& s : slides) {
        // The board must not be solved before the last slide, and each slide must move exactly one
        // tile. Together with the length check this ties the solver's idea of a slide to the
        // board's.
        ASSERT_FALSE(board.hadOver());
        const sliding::MoveResult move = board.move(s.tile, s.direction);
        ASSERT_EQ(move.shift.moves.size(), 1u) << board.pictureText();
    }
    EXPECT_TRUE(board.hadOver());
}

TEST(HRLevels, TheFilesAreTheToolsOutput) {
    engine::testing::Harness h;
    for (int n = 3; n <= 10; ++n) {
        // The generator's default options must give the same bytes on every run. A change to the
        // generator or an edit to a level file by hand fails here until the two agree again.
        const std::string made = sliding::levelFileText(sliding::generateBoards(n, sliding::GeneratorOptions{}));
        EXPECT_EQ(made, sliding_test::committedFile(n)) << n << ": run sliding_levels generate";
    }
}

}  // namespace
