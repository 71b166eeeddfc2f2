/*
 * Checks how the per-variant stores turn the level number in the settings into a board. The
 * loading tests write kPresentLevel, call createSudoku() and compare the outcome with the level's
 * grids, with the board of an earlier load or with the log. shareGlobal() hands out one shared
 * store per variant, so its board and maps outlive a single load, and a test has to set its level
 * before it loads.
 */
#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/sudoku/GlobalFather.h"
#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLevelData.h"
#include "tests/sudoku/BoardText.h"

namespace {

using namespace sudoku;

TEST(SuduStore, LoadsThePresentLevel) {
    engine::testing::Harness h;
    h.settings()->setIntegerForKey(keys::kPresentLevel, 1);
    FourGlobal* store = FourGlobal::shareGlobal();
    ASSERT_TRUE(store->createSudoku());
    EXPECT_EQ(store->presentLevel(), 1);
    EXPECT_EQ(store->board().picture(),
              sudoku_test::boardOf(sudoku_test::four(), sudoku_test::kFourQuestionOne, sudoku_test::kFourAnswerOne)
                  .picture());
    EXPECT_EQ(store->board().answer(), sudoku_test::gridOf(sudoku_test::kFourAnswerOne));
    // Both maps span the 162 levels of the 4×4 table, although only level 1 was asked for.
    EXPECT_EQ(store->answerMap().size(), 162u);
    EXPECT_EQ(store->questionMap().size(), 162u);
    EXPECT_EQ(FourGlobal::shareGlobal(), store);
}

TEST(SuduStore, LoadingAgainKeepsTheMapsAndGivesTheSameBoard) {
    engine::testing::Harness h;
    h.settings()->setIntegerForKey(keys::kPresentLevel, 37);
    SixGlobal* store = SixGlobal::shareGlobal();
    ASSERT_TRUE(store->createSudoku());
    const auto answers = store->answerMap();
    const std::string board = store->board().picture();
    // Gives the second load something to discard; on an untouched board the comparisons below
    // would pass even if createSudoku() did nothing.
    store->board().fill(store->board().startSelection(), 1, true);
    ASSERT_TRUE(store->createSudoku());
    EXPECT_EQ(store->answerMap(), answers);
    EXPECT_EQ(store->board().picture(), board);  // the pencil digit went with the reload
    EXPECT_FALSE(store->board().hasSigns());
    const int32_t* question = questionGrid(store->variant(), 37);
    // A 0 in the question grid marks an open cell; any other digit must come back as a given.
    for (int i = 0; i < store->variant().cells(); ++i) EXPECT_EQ(store->board().cell(i).given, question[i] != 0);
}

TEST(SuduStore, ALevelOutsideTheTableIsNeverUsed) {
    engine::testing::Harness h;
    h.settings()->setIntegerForKey(keys::kPresentLevel, 5);
    NineGlobal* store = NineGlobal::shareGlobal();
    ASSERT_TRUE(store->createSudoku());
    const std::string board = store->board().picture();
    for (int level : {0, -1, 101, 100000}) {
        h.clearLog();
        h.settings()->setIntegerForKey(keys::kPresentLevel, level);
        EXPECT_FALSE(store->createSudoku()) << level;
        // A refused load changes nothing: the store stays on level 5 while the settings already
        // hold the bad number.
        EXPECT_EQ(store->board().picture(), board) << level;
        EXPECT_EQ(store->presentLevel(), 5) << level;
        EXPECT_TRUE(h.logContains("nine level " + std::to_string(level) + " is not in the table")) << level;
    }
    // The variants read the same key but have tables of different length, so 162 loads for one and
    // is refused by another.
    h.settings()->setIntegerForKey(keys::kPresentLevel, 162);
    EXPECT_TRUE(FourGlobal::shareGlobal()->createSudoku());  // the 4×4 table holds 162
    EXPECT_FALSE(SixGlobal::shareGlobal()->createSudoku());
}

TEST(SuduStore, OneStorePerVariant) {
    EXPECT_EQ(SuduStore::forVariant(kFour), FourGlobal::shareGlobal());
    EXPECT_EQ(SuduStore::forVariant(kSix), SixGlobal::shareGlobal());
    EXPECT_EQ(SuduStore::forVariant(kNine), NineGlobal::shareGlobal());
    EXPECT_EQ(SuduStore::forVariant(kX), XGlobal::shareGlobal());
    EXPECT_EQ(SuduStore::forVariant(205), nullptr);
    EXPECT_EQ(XGlobal::shareGlobal()->variant().code, kX);
}

}  // namespace
