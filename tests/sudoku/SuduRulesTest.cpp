/*
 * Pins the plain rules of the sudoku game with tables of inputs and expected values, from variants
 * and conflicts to geometry, keys, clock, progress and the result greeting. Many of the functions
 * take the variant as an argument, so a row per board size shows where the sizes differ. Conflict
 * and finish are separate questions: the first looks for equal digits in a cell's row, column, box
 * or diagonal, the second compares the board with its stored answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLook.h"
#include "games/sudoku/SuduRules.h"
#include "tests/sudoku/BoardText.h"

namespace {

using namespace sudoku;
using sudoku_test::boardOf;

TEST(SuduVariants, CodesNameTheFourVariants) {
    struct Row {
        int code, n, h, w;
        bool diagonals;
        int table, levels, pairs;
    };
    // Boxes are given as height then width, so the 6×6 box is three rows by two columns. The 4×4
    // variant has 162 table entries but a level count of 160; the others use their whole table.
    const Row rows[] = {
        {200, 4, 2, 2, false, 162, 160, 11},
        {202, 6, 3, 2, false, 100, 100, 7},
        {204, 9, 3, 3, false, 100, 100, 7},
        {206, 9, 3, 3, true, 100, 100, 7},
    };
    for (const Row& row : rows) {
        const Variant* v = findVariant(row.code);
        ASSERT_NE(v, nullptr) << row.code;
        EXPECT_EQ(std::make_tuple(v->n, v->boxHeight, v->boxWidth, v->diagonals, v->tableLevels, v->levelCount,
                                  v->backgroundPairs),
                  std::make_tuple(row.n, row.h, row.w, row.diagonals, row.table, row.levels, row.pairs))
            << row.code;
    }
    // 201 lies between two valid codes and 208 just past the last; both give null rather than the
    // nearest variant, and only variantOrFour falls back.
    for (int code : {0, 201, 208, -200}) EXPECT_EQ(findVariant(code), nullptr) << code;
    EXPECT_EQ(variantOrFour(999).code, kFour);
}

// One cell tested against a few digits placed on an otherwise empty board.
struct ConflictCase {
    std::string name;
    int code;
    std::vector<std::tuple<int, int, int>> digits;  // row, column, value
    int row, column;
    bool conflict;
};

class SuduConflict : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(SuduConflict, IsIllegal) {
    const ConflictCase& c = GetParam();
    const Variant& v = *findVariant(c.code);
    std::vector<int> question(v.cells(), 0);
    for (const auto& [r, col, value] : c.digits) question[v.index(r, col)] = value;
    SuduBoard board(v);
    board.load(question.data(), question.data());
    // The verdict is about this one cell: an empty cell is legal even with equal digits around it.
    EXPECT_EQ(board.isIllegal(c.row, c.column), c.conflict);
}

// A 6×6 box covers rows 0–2 and columns 0–1, so (0,0) meets (2,1), while (1,2) and (3,1) already
// lie in neighbouring boxes. On the X board the main diagonal has row = column and the other row +
// column = 8: (1,1) is on the first and (2,6) on the second, so their equal digits do not clash.
// The centre (4,4) is on both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SuduConflict,
    ::testing::Values(ConflictCase{"EmptyCellNeverConflicts", 200, {{0, 1, 1}, {0, 2, 1}}, 0, 0, false},
                      ConflictCase{"RowRepeat", 200, {{1, 0, 3}, {1, 3, 3}}, 1, 0, true},
                      ConflictCase{"ColumnRepeat", 200, {{0, 2, 4}, {3, 2, 4}}, 3, 2, true},
                      ConflictCase{"OtherDigitsOnly", 200, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}}, 0, 0, false},
                      ConflictCase{"SixBoxIsThreeRowsByTwoColumns", 202, {{0, 0, 5}, {2, 1, 5}}, 2, 1, true},
                      ConflictCase{"SixBoxesSideBySide", 202, {{0, 1, 5}, {1, 2, 5}}, 0, 1, false},
                      ConflictCase{"SixBoxesAboveEachOther", 202, {{2, 0, 5}, {3, 1, 5}}, 3, 1, false},
                      ConflictCase{"NineDiagonalIsNoUnit", 204, {{0, 0, 7}, {8, 8, 7}}, 8, 8, false},
                      ConflictCase{"XMainDiagonal", 206, {{0, 0, 7}, {8, 8, 7}}, 8, 8, true},
                      ConflictCase{"XAntiDiagonal", 206, {{0, 8, 2}, {8, 0, 2}}, 0, 8, true},
                      ConflictCase{"XCentreOnMainDiagonal", 206, {{4, 4, 9}, {1, 1, 9}}, 4, 4, true},
                      ConflictCase{"XCentreOnAntiDiagonal", 206, {{4, 4, 9}, {7, 1, 9}}, 4, 4, true},
                      ConflictCase{"XOtherDiagonalDoesNotCount", 206, {{1, 1, 6}, {2, 6, 6}}, 1, 1, false},
                      ConflictCase{"XCellOffBothDiagonals", 206, {{0, 1, 3}, {8, 7, 3}}, 0, 1, false}),
    [](const ::testing::TestParamInfo<ConflictCase>& info) { return info.param.name; });

TEST(SuduFinish, OnlyTheStoredAnswerFinishes) {
    const Variant& v = sudoku_test::four();
    // A complete valid grid that is not the stored answer.
    const std::string other = "3 2 4 1 / 4 1 2 3 / 2 3 1 4 / 1 4 3 2";
    // Loaded as the question, this grid breaks no rule, yet it must not finish because the stored
    // answer differs.
    SuduBoard valid = boardOf(v, other, sudoku_test::kFourAnswerOne);
    for (int i = 0; i < v.cells(); ++i) EXPECT_FALSE(valid.isIllegal(i)) << i;
    EXPECT_FALSE(valid.isFinish());

    SuduBoard solved = boardOf(v, sudoku_test::kFourAnswerOne);
    EXPECT_TRUE(solved.isFinish());

    SuduBoard oneOff = boardOf(v, sudoku_test::kFourQuestionOne, sudoku_test::kFourAnswerOne);
    const std::vector<int> answer = sudoku_test::gridOf(sudoku_test::kFourAnswerOne);
    for (int i = 0; i < v.cells(); ++i) oneOff.fill(i, answer[i], false);
    EXPECT_TRUE(oneOff.isFinish());
    oneOff.fill(0, 4, false);
    EXPECT_FALSE(oneOff.isFinish());
}

TEST(SuduGeometry, CellsAndPadStandWhereTheScreenDrawsThem) {
    const float W = 540, H = 960;
    struct Row {
        int code, r, c;
        engine::Vec2 at;
    };
    // The row index moves a cell along x and the column index along y: on 4×4, (2,1) is at 333,
    // 455, two steps of about 125 along x from (0,0) and one along y. Swapping the two would
    // mirror the board about its diagonal.
    const Row cells[] = {
        {200, 0, 0, {82, 331}},  {200, 3, 3, {457, 706}}, {200, 2, 1, {333, 455}}, {202, 5, 5, {478, 730}},
        {202, 3, 2, {312, 478}}, {204, 8, 8, {493, 742}}, {206, 3, 0, {214, 294}},
    };
    for (const Row& row : cells)
        EXPECT_EQ(cellPosition(*findVariant(row.code), row.r, row.c, H), row.at)
            << row.code << " " << row.r << "," << row.c;
    // Here r carries the pad position k and c is unused. On 9×9 boards 1 and 2 stand far apart at
    // y 180, while 3 and 9 mark the ends of a lower line at y 110; on 4×4, 1 and 4 share y 115.
    const Row pad[] = {
        {200, 0, 0, {55, 830}}, {200, 1, 0, {135, 115}}, {200, 4, 0, {405, 115}}, {202, 6, 0, {475, 115}},
        {204, 1, 0, {75, 180}}, {204, 2, 0, {465, 180}}, {206, 3, 0, {75, 110}},  {206, 9, 0, {465, 110}},
    };
    for (const Row& row : pad)
        EXPECT_EQ(padPosition(*findVariant(row.code), row.r, W, H), row.at) << row.code << " k " << row.r;
    EXPECT_EQ(cellScale(sudoku_test::four()), 0.74f);
    EXPECT_EQ(cellScale(sudoku_test::six()), 0.49f);
    EXPECT_EQ(cellScale(sudoku_test::xVariant()), 0.32f);
}

TEST(SuduGeometry, HitTestIsStrictAndSkipsGivens) {
    const float H = 960;
    const Variant& v = sudoku_test::four();
    const SuduBoard board = boardOf(v, sudoku_test::kFourQuestionOne, sudoku_test::kFourAnswerOne);
    const engine::Vec2 open = cellPosition(v, 0, 0, H);  // empty in level 1
    struct Row {
        const char* what;
        engine::Vec2 point;
        int hit;
    };
    // A 4×4 cell reaches 60 to each side of its centre, with the edge itself outside: 59.9 hits,
    // 60 does not. Centres are about 125 apart, so the next cell starts near 65 and an offset of
    // 62 falls between them.
    const Row rows[] = {
        {"centre", open, 0},
        {"just inside", open + engine::Vec2(59.9f, -59.9f), 0},
        {"on the edge", open + engine::Vec2(60, 0), -1},
        {"on the corner", open + engine::Vec2(-60, -60), -1},
        {"given cell", cellPosition(v, 0, 1, H), -1},
        {"last open cell", cellPosition(v, 3, 3, H), 15},
        {"gap between cells", open + engine::Vec2(62, 0), -1},
    };
    for (const Row& row : rows) EXPECT_EQ(hitCell(board, row.point, H), row.hit) << row.what;
    const Variant& x = sudoku_test::xVariant();
    const SuduBoard empty(x);
    const engine::Vec2 corner = cellPosition(x, 8, 8, H);
    EXPECT_EQ(hitCell(empty, corner + engine::Vec2(22.9f, 22.9f), H), 80);
    EXPECT_EQ(hitCell(empty, corner + engine::Vec2(23, 0), H), -1);
}

TEST(SuduKeys, NamesByVariant) {
    const Variant& f = sudoku_test::four();
    const Variant& s = sudoku_test::six();
    const Variant& n = sudoku_test::nine();
    const Variant& x = sudoku_test::xVariant();
    // The number after col is the third argument, not the column: 1, 2, 7 gives _row1_2_col_7. The
    // 4×4 variant has no prefix in cell and continue keys but is called four in the time and level
    // keys.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {keys::cellKey(f, 1, 2, 7), "_row1_2_col_7"},
        {keys::cellKey(s, 5, 0, 100), "six_row5_0_col_100"},
        {keys::cellKey(n, 8, 8, 3), "nine_row8_8_col_3"},
        {keys::cellKey(x, 0, 4, 12), "x_row0_4_col_12"},
        {keys::continueKey(f, 7), "isContinue_7_level_7"},
        {keys::continueKey(s, 7), "six_isContinue_7_level_7"},
        {keys::continueKey(x, 100), "x_isContinue_100_level_100"},
        {keys::timeKey(f, 160), "four_160_level_time"},
        {keys::timeKey(n, 1), "nine_1_level_time"},
        {keys::bestTimeKey(s, 9), "six_min_9_level_time"},
        {keys::bestTimeKey(x, 1), "x_min_1_level_time"},
        {keys::currentLevelKey(f), "su_four_max_level"},
        {keys::currentLevelKey(x), "su_x_max_level"},
    };
    for (const auto& [made, expected] : rows) EXPECT_EQ(made, expected);
}

TEST(SuduClockRules, TimesShowWithoutLeadingZeros) {
    EXPECT_EQ(timeText(125), "2:5");
    EXPECT_EQ(timeText(0), "0:0");
    EXPECT_EQ(timeText(60), "1:0");
    EXPECT_EQ(timeText(3599), "59:59");

    SuduClock continued;
    continued.start(125, true);
    EXPECT_EQ(std::make_tuple(continued.elapsed(), continued.minutes(), continued.seconds()),
              std::make_tuple(125, 2, 5));
    SuduClock fresh;
    fresh.start(125, false);
    EXPECT_EQ(std::make_tuple(fresh.elapsed(), fresh.minutes(), fresh.seconds()), std::make_tuple(0, 0, 0));
    int minuteChanges = 0;
    // tick reports a new minute, so the first 59 calls return false and the 60th, at one minute
    // exactly, returns true.
    for (int i = 0; i < 59; ++i) minuteChanges += fresh.tick() ? 1 : 0;
    EXPECT_EQ(minuteChanges, 0);
    EXPECT_TRUE(fresh.tick());
    EXPECT_EQ(std::make_tuple(fresh.elapsed(), fresh.minutes(), fresh.seconds()), std::make_tuple(60, 1, 0));
}

TEST(SuduClockRules, BestTimeKeepsTheFaster) {
    // Zero means no stored time and needs its own case, as a plain minimum would keep 0 for ever.
    EXPECT_EQ(bestTimeAfter(100, 0), 100);  // none stored yet
    EXPECT_EQ(bestTimeAfter(100, 80), 80);
    EXPECT_EQ(bestTimeAfter(70, 80), 70);
    EXPECT_EQ(bestTimeAfter(80, 80), 80);
}

TEST(SuduProgress, UnlockStopsAtTheCap) {
    const Variant& f = sudoku_test::four();
    const Variant& s = sudoku_test::six();
    // The cap is the level count of 160, not the 162 table entries.
    EXPECT_EQ(unlockedAfterWin(f, 159, 159), 160);
    EXPECT_EQ(unlockedAfterWin(f, 160, 160), 160);
    EXPECT_EQ(unlockedAfterWin(s, 99, 99), 100);
    EXPECT_EQ(unlockedAfterWin(s, 100, 100), 100);
    EXPECT_EQ(unlockedAfterWin(s, 3, 10), 10);  // a replayed level lowers nothing
    EXPECT_TRUE(isLastLevel(f, 160));
    EXPECT_FALSE(isLastLevel(f, 159));
    EXPECT_TRUE(isLastLevel(s, 100));
    EXPECT_FALSE(isLastLevel(s, 99));
}

TEST(SuduProgress, LevelButtonsByLockAndSavedBoard) {
    EXPECT_EQ(levelEntry(2, 1, 0), LevelEntry::Locked);
    // A saved board does not open a locked level: the lock is decided first.
    EXPECT_EQ(levelEntry(2, 1, kSavedBoard), LevelEntry::Locked);
    EXPECT_EQ(levelEntry(1, 1, kSavedBoard), LevelEntry::Continue);
    EXPECT_EQ(levelEntry(1, 1, 1), LevelEntry::Fresh);  // the level number: started afresh
    EXPECT_EQ(levelEntry(3, 7, 0), LevelEntry::Fresh);
}

TEST(SuduProgress, ShownCurrentLevelStaysOnTheMap) {
    // The value is clamped at both ends: 170 comes down to 160, and 0 goes up to 1.
    EXPECT_EQ(shownCurrentLevel(sudoku_test::four(), 170), 160);
    EXPECT_EQ(shownCurrentLevel(sudoku_test::four(), 150), 150);
    EXPECT_EQ(shownCurrentLevel(sudoku_test::six(), 101), 100);
    EXPECT_EQ(shownCurrentLevel(sudoku_test::nine(), 0), 1);
}

TEST(SuduResult, GreetingByTimes) {
    const ResultGreeting slower = resultGreeting(90, 80);
    EXPECT_FALSE(slower.newBest);
    EXPECT_STREQ(slower.logo, "over/new_logo.png");
    EXPECT_EQ(slower.sound, "music/shudu1.mp3");
    // An equal time counts as a new best; only a slower one gets the other logo and sound.
    const ResultGreeting best = resultGreeting(80, 80);
    EXPECT_TRUE(best.newBest);
    EXPECT_STREQ(best.logo, "over/new_logo1.png");
    EXPECT_EQ(best.sound, "music/shudu2.mp3");
}

TEST(SuduResult, MusicResumesOnTheFifthTick) {
    MusicCountdown countdown;
    EXPECT_EQ(countdown.value(), 5);
    std::vector<bool> ticks;
    // Seven ticks run past the end: only the fifth is true and the value stays at 0, so the signal
    // to resume comes once.
    for (int i = 0; i < 7; ++i) ticks.push_back(countdown.tick());
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, false, false, true, false, false}));
    EXPECT_EQ(countdown.value(), 0);
}

}  // namespace
