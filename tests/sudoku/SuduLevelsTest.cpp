/*
 * Proves the built-in sudoku tables and, on spoiled copies, the checker that does the proving. The
 * parameterised test runs checkBuiltIn for each of the four variants and compares the first and
 * last levels with the variant's plan. The fault test breaks one thing at a time in a 6×6 copy and
 * looks for the matching message, so a checker that accepted everything would fail. The remaining
 * tests pin solution counting, rating and the level bounds of the grid lookups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/sudoku/SuduLevelData.h"
#include "tools/sudoku_levels/SudokuCheck.h"
#include "tools/sudoku_levels/SudokuLevelPlan.h"

namespace {

using namespace sudoku;
namespace solver = sudoku::solver;

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class SuduBuiltInTable : public ::testing::TestWithParam<int> {};

// Every entry of the four tables is proven as the game needs it.
TEST_P(SuduBuiltInTable, IsProven) {
    const Variant& v = *findVariant(GetParam());
    const solver::CheckReport report = solver::checkBuiltIn(v);
    EXPECT_TRUE(report.ok()) << join(report.problems);
    // This has to stop the test on a mismatch: front() and back() below are undefined on an empty
    // vector.
    ASSERT_EQ(static_cast<int>(report.levels.size()), v.tableLevels);
    const solver::LevelPlan& plan = solver::levelPlan(v);
    EXPECT_EQ(report.levels.front().givens, plan.firstGivens);
    EXPECT_EQ(report.levels.back().givens, plan.lastGivens);
}

INSTANTIATE_TEST_SUITE_P(Variants, SuduBuiltInTable, ::testing::Values(kFour, kSix, kNine, kX),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(findVariant(info.param)->word);
                         });

// A copy of the 6×6 table that a test can spoil.
struct TableCopy {
    const Variant& v = *findVariant(kSix);
    std::vector<int32_t> answers, questions;

    TableCopy() {
        const PuzzleTable t = puzzleTable(v);
        // Both grids are flat arrays, level after level with 36 numbers each, so the copy can be
        // spoiled without touching the shared table.
        answers.assign(t.answers, t.answers + t.levels * v.cells());
        questions.assign(t.questions, t.questions + t.levels * v.cells());
    }
    // Levels count from 1: level 5 starts at offset 4 × 36 = 144. Level 0 or a level past the
    // table would point outside the vector.
    int32_t* answer(int level) { return answers.data() + (level - 1) * v.cells(); }
    int32_t* question(int level) { return questions.data() + (level - 1) * v.cells(); }
    int givens(int level) { return solver::givensOf(solver::Grid(question(level), question(level) + v.cells())); }
    // Moves answer and question together, so each level still agrees with itself and only the
    // order is wrong.
    void swapLevels(int a, int b) {
        std::swap_ranges(answer(a), answer(a) + v.cells(), answer(b));
        std::swap_ranges(question(a), question(a) + v.cells(), question(b));
    }
    std::string check() {
        return join(solver::checkTable(v, v.tableLevels, answers.data(), questions.data()).problems);
    }
};

TEST(SuduCheck, CatchesEachKindOfFault) {
    EXPECT_EQ(TableCopy().check(), "");
    struct Fault {
        const char* what;
        void (*spoil)(TableCopy&);
        const char* reported;
    };
    // d % 6 + 1 turns 6 into 1 and a lower digit into the next one, so a digit changes but stays
    // within 1 to 6. Swapping levels 50 and 99 brings the sparser question forward, so the rise is
    // reported at level 51.
    const Fault faults[] = {
        {"answer digit changed", [](TableCopy& t) { t.answer(5)[0] = t.answer(5)[0] % 6 + 1; },
         "level 5: the answer is not a complete valid grid"},
        {"given differs",
         [](TableCopy& t) {
             int32_t* q = t.question(9);
             const int cell = static_cast<int>(std::find_if(q, q + 36, [](int v) { return v != 0; }) - q);
             q[cell] = q[cell] % 6 + 1;
         },
         "level 9: a given differs from the answer"},
        {"givens taken away", [](TableCopy& t) { std::fill(t.question(100), t.question(100) + 36, 0); },
         "level 100: the question has several solutions"},
        {"question repeated",
         [](TableCopy& t) {
             std::copy(t.answer(40), t.answer(40) + 36, t.answer(41));
             std::copy(t.question(40), t.question(40) + 36, t.question(41));
         },
         "level 41: the question repeats level 40"},
        {"level 1 replaced", [](TableCopy& t) { t.swapLevels(1, 2); }, "level 1: not the fixed opening puzzle"},
        {"givens rise", [](TableCopy& t) { t.swapLevels(50, 99); }, "level 51: "},
        {"rating falls",
         [](TableCopy& t) {
             // Two neighbours with equal givens, the harder one put first.
             const auto levels = solver::checkBuiltIn(t.v).levels;
             // The report is indexed from 0, so levels[level - 1] is this level and levels[level]
             // its successor. Starting at 2 leaves the opening puzzle in place. If no pair
             // qualified, the table would stay whole and the row would fail.
             for (int level = 2; level < t.v.tableLevels; ++level) {
                 const auto& a = levels[level - 1];
                 const auto& b = levels[level];
                 if (a.givens == b.givens && a.rating < b.rating) return t.swapLevels(level, level + 1);
             }
         },
         "with equal givens"},
        {"last level with more givens", [](TableCopy& t) { t.question(100)[0] = t.answer(100)[0]; },
         "level 100: 9 givens, not 8"},
    };
    for (const Fault& fault : faults) {
        TableCopy table;
        fault.spoil(table);
        EXPECT_NE(table.check().find(fault.reported), std::string::npos) << fault.what << ":\n" << table.check();
    }
}

TEST(SuduCheck, XLevelOneNeedsItsDiagonals) {
    const Variant& x = *findVariant(kX);
    const solver::Grid question(questionGrid(x, 1), questionGrid(x, 1) + 81);
    EXPECT_EQ(solver::countSolutions(x, question, 2), 1);
    // Without the diagonals the same givens leave over 1000 solutions, and 1001 is the smallest
    // limit that can show it.
    EXPECT_GT(solver::countSolutions(*findVariant(kNine), question, 1001), 1000);
}

TEST(SuduCheck, RatingCountsTheStepsAPlayerNeeds) {
    const Variant& four = *findVariant(kFour);
    const solver::Grid levelOne(questionGrid(four, 1), questionGrid(four, 1) + 16);
    EXPECT_EQ(solver::rate(four, levelOne), 7);              // seven hidden singles
    EXPECT_EQ(solver::rate(four, solver::Grid(16, 0)), -1);  // many solutions
}

TEST(SuduPuzzles, GridsOnlyForLevelsOfTheTable) {
    const Variant& four = *findVariant(kFour);
    const Variant& six = *findVariant(kSix);
    // The 4×4 table holds 162 levels although the variant's level count is 160, and the lookup
    // goes by the table.
    EXPECT_NE(answerGrid(four, 162), nullptr);
    EXPECT_EQ(answerGrid(four, 163), nullptr);
    EXPECT_EQ(questionGrid(six, 0), nullptr);
    EXPECT_EQ(questionGrid(six, 101), nullptr);
    EXPECT_EQ(questionGrid(six, 100), &kSixQuestions[99][0]);
}

}  // namespace
