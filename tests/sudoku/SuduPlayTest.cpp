/*
 * Drives the rules of a running sudoku game without any screen, mostly on the first 4×4 level.
 * SuduPlay works on the board it is handed, so the tests act through the play and then read the
 * result from the board they own. The cases cover selecting and entering, pencil marks, hints and
 * their prompt, the rewarded video's answer and the back key. Finishing the board shuts off
 * further entries, hints and video answers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/sudoku/SuduPlay.h"
#include "tests/sudoku/BoardText.h"

namespace {

using namespace sudoku;
using sudoku_test::boardOf;

// The board must outlive the play that uses it, and entries change it, so each test makes its own
// LevelOne before its SuduPlay.
struct LevelOne {
    SuduBoard board = boardOf(sudoku_test::four(), sudoku_test::kFourQuestionOne, sudoku_test::kFourAnswerOne);
    std::vector<int> answer = sudoku_test::gridOf(sudoku_test::kFourAnswerOne);

    // Every open cell but `left` gets its answer digit.
    void fillAllBut(SuduPlay& play, int left) {
        // select refuses givens, so the && keeps enter from writing into whichever cell was
        // selected before.
        for (int i = 0; i < board.cellCount(); ++i)
            if (i != left && play.select(i)) play.enter(answer[i]);
        play.select(left);
    }
};

TEST(SuduPlay, StartsOnTheLastEmptyCell) {
    LevelOne level;
    SuduPlay play(level.board, 3);
    EXPECT_EQ(play.selected(), 15);
    EXPECT_EQ(play.hints(), 3);
    EXPECT_FALSE(play.select(1));  // a given
    // Cells run from 0 to 15, so 16 is the first index past the board; a refused select keeps the
    // old selection.
    EXPECT_FALSE(play.select(16));
    EXPECT_EQ(play.selected(), 15);
    EXPECT_TRUE(play.select(0));
    EXPECT_EQ(play.selected(), 0);
}

TEST(SuduPlay, TheLastDigitFinishesTheBoardOnce) {
    LevelOne level;
    SuduPlay play(level.board, 0);
    level.fillAllBut(play, 15);
    // Sign mode is switched on for the last cell so that finishing has to end it and clear the
    // marks.
    play.startSign();
    const SuduPlay::Entry last = play.enter(level.answer[15]);
    EXPECT_TRUE(last.entered);
    EXPECT_TRUE(last.finishedNow);
    EXPECT_TRUE(play.finished());
    EXPECT_FALSE(play.signMode());
    EXPECT_FALSE(level.board.hasSigns());
    const SuduPlay::Entry after = play.enter(1);
    EXPECT_FALSE(after.entered);
    EXPECT_EQ(level.board.cell(15).value, level.answer[15]);
    EXPECT_EQ(play.useHint(nullptr), SuduPlay::Hint::Ignored);
}

TEST(SuduPlay, SignModeMarksPencilDigits) {
    LevelOne level;
    SuduPlay play(level.board, 0);
    play.startSign();
    EXPECT_TRUE(level.board.cell(15).sign);  // the selected cell
    play.select(0);
    play.enter(3);
    EXPECT_TRUE(level.board.cell(0).sign);
    // The cells come back in index order, although 15 was marked before 0.
    EXPECT_EQ(play.cancelSign(), (std::vector<int>{0, 15}));
    EXPECT_FALSE(play.signMode());
    play.startSign();
    play.enter(3);
    play.acceptSign();
    EXPECT_EQ(level.board.cell(0).value, 3);
    EXPECT_FALSE(level.board.hasSigns());
}

TEST(SuduPlay, HintsFillTheAnswerOrOpenThePrompt) {
    LevelOne level;
    SuduPlay play(level.board, 1);
    SuduPlay::Entry entry;
    EXPECT_EQ(play.useHint(&entry), SuduPlay::Hint::Used);
    EXPECT_TRUE(entry.entered);
    EXPECT_EQ(level.board.cell(15).value, level.answer[15]);
    EXPECT_EQ(play.hints(), 0);
    EXPECT_FALSE(play.overlayOpen());
    const std::string before = level.board.picture();
    EXPECT_EQ(play.useHint(&entry), SuduPlay::Hint::OpenPrompt);
    EXPECT_TRUE(play.overlayOpen());
    EXPECT_EQ(level.board.picture(), before);
}

TEST(SuduPlay, SignTipsFor9x9ThreeTimes) {
    LevelOne level;
    SuduPlay four(level.board, 0);
    EXPECT_FALSE(four.takeSignTip());
    SuduBoard nine(sudoku_test::nine());
    SuduPlay play(nine, 0);
    std::vector<bool> shown;
    // Five calls, two more than the limit, show that the tip stays off after the third.
    for (int i = 0; i < 5; ++i) shown.push_back(play.takeSignTip());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false}));
}

// The rewarded video's answer.
TEST(SuduPlay, VideoFillsOnceForATrueFlagAndAnOpenCell) {
    struct Row {
        const char* what;
        bool requested;
        bool success;
        int storedCell;
        int filled;  // the cell that got its answer, −1 none
    };
    // The stored cell is used only if it is open: 5 is, while 81, −4 and the given at 1 fall back
    // to the selected cell 15.
    const Row rows[] = {
        {"stored open cell", true, true, 5, 5},       {"false flag", true, false, 5, -1},
        {"never asked for", false, true, 5, -1},      {"stored cell past the board", true, true, 81, 15},
        {"stored cell negative", true, true, -4, 15}, {"stored cell given", true, true, 1, 15},
    };
    for (const Row& row : rows) {
        LevelOne level;
        SuduPlay play(level.board, 0);
        if (row.requested) play.videoRequested();
        const SuduPlay::Entry entry = play.answerVideo(row.success, row.storedCell);
        EXPECT_EQ(entry.entered, row.filled >= 0) << row.what;
        if (row.filled >= 0) {
            EXPECT_EQ(play.selected(), row.filled) << row.what;
            EXPECT_EQ(level.board.cell(row.filled).value, level.answer[row.filled]) << row.what;
        }
        // The video fills a cell directly and leaves the hint count alone.
        EXPECT_EQ(play.hints(), 0) << row.what;
    }
}

TEST(SuduPlay, VideoAnswersOncePerRequestAndNeverAfterTheFinish) {
    LevelOne level;
    SuduPlay play(level.board, 0);
    play.videoRequested();
    EXPECT_TRUE(play.answerVideo(true, 0).entered);
    // Cell 5 is still open, so the refusal comes from the request being spent.
    EXPECT_FALSE(play.answerVideo(true, 5).entered);  // the same request again
    EXPECT_EQ(level.board.cell(5).value, 0);

    level.fillAllBut(play, 15);
    play.videoRequested();
    const SuduPlay::Entry last = play.answerVideo(true, 15);
    EXPECT_TRUE(last.finishedNow);
    play.videoRequested();
    EXPECT_FALSE(play.answerVideo(true, 15).entered);  // no second finish
}

TEST(SuduPlay, BackKeyClosesOverlaysThenTogglesTheQuitPrompt) {
    LevelOne level;
    SuduPlay play(level.board, 0);
    play.overlayOpened();
    EXPECT_EQ(play.back(), BackAction::CloseOverlays);
    EXPECT_EQ(play.back(), BackAction::OpenQuitPrompt);
    EXPECT_TRUE(play.quitPromptOpen());
    EXPECT_EQ(play.back(), BackAction::CloseQuitPrompt);
    EXPECT_EQ(play.back(), BackAction::OpenQuitPrompt);
    // Tells the play that the prompt was closed by its own cancel; without this the next back
    // would answer CloseQuitPrompt.
    play.quitPromptClosed();  // its cancel
    EXPECT_EQ(play.back(), BackAction::OpenQuitPrompt);
}

TEST(SuduPlay, BackKeyOnAFinishedBoardDoesNothingWhateverTheOverlay) {
    LevelOne level;
    SuduPlay play(level.board, 0);
    level.fillAllBut(play, 15);
    // The overlay is opened before the last digit, so back has to put the finished board ahead of
    // an open overlay.
    play.overlayOpened();
    play.enter(level.answer[15]);
    ASSERT_TRUE(play.finished());
    EXPECT_EQ(play.back(), BackAction::Nothing);
    EXPECT_EQ(play.back(), BackAction::Nothing);
    EXPECT_TRUE(play.overlayOpen());
    EXPECT_FALSE(play.quitPromptOpen());
}

}  // namespace
