// The play screen on the harness: the start, entries, conflicts, sign mode,
// hints, the rules page, the back key, continued boards, the server's and
// the host's answers, and the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "games/sudoku/RuelLayer.h"
#include "games/sudoku/SuduLevelData.h"
#include "games/sudoku/SuduLook.h"
#include "games/sudoku/SuduPrompts.h"
#include "shell/HostGlobals.h"
#include "tests/sudoku/BoardText.h"
#include "tests/sudoku/SuduScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace {

using engine::testing::Harness;
using namespace sudoku_test;
using testsupport::postItemAnswer;
namespace keys = sudoku::keys;
namespace look = sudoku::look;

// Stored cell keys are built from a variant, a zero-based row and column, and a level. On this
// board, index = row * 4 + column, so cellKey(fourV(), 1, 1, 1) is cell 5 of level 1.
const sudoku::Variant& fourV() { return sudoku_test::four(); }

// Walks the whole running scene instead of looking up one tag, so a second result screen would be
// counted wherever it was attached.
int countResults(Harness& h) {
    return static_cast<int>(
        h.findAll([](engine::Node* n) { return dynamic_cast<SuduGameOver*>(n) != nullptr; }).size());
}

// Plays the host's answer to a rewarded video. The RefPtr holds the flag for as long as the
// notification is being delivered.
void postVideo(bool success) {
    engine::RefPtr<engine::Bool> flag(engine::Bool::create(success));
    engine::NotificationCenter::getInstance()->postNotification("kEventVideoCallBack", flag.get());
}

// The picture a cell's background shows.
std::string pictureOf(SuduGameScene* screen, int index) { return screen->getView().pictureOf(index); }

// Each test gets its own Harness, and with it its own settings, log and running scene. What lives
// outside the harness has to be put back by TearDown.
class SuduGameSceneTest : public ::testing::Test {
protected:
    // The store type is a global that outlives a test. Several tests set it to choose which hint
    // prompt appears, so it goes back to 2 before the next one runs.
    void TearDown() override { game_store_type = 2; }
    Harness h;
};

// Pins the state of a new game on 4×4 level 1. Its open cells are 0, 3, 5, 6, 10, 12 and 15, and
// many later tests rely on 15 being the one selected at the start.
TEST_F(SuduGameSceneTest, AFreshLevelStartsOnItsLastEmptyCellWithTheClockAtZero) {
    // The count must be stored before the screen opens, because the screen reads it while
    // starting.
    setInt(h, keys::kGivePresent, 3);
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLevel(), 1);
    EXPECT_EQ(screen->getPlay().selected(), 15);
    // Three pictures tell the cells apart: 15 is open but selected, 1 is a given, and 0 is open
    // and not selected.
    EXPECT_EQ(pictureOf(screen, 15), look::kSelectedCell);
    EXPECT_EQ(pictureOf(screen, 1), look::kGivenCell);
    EXPECT_EQ(pictureOf(screen, 0), look::kOpenCell);
    EXPECT_EQ(labelText(screen->getMinutesLabel()), "0");
    EXPECT_EQ(labelText(screen->getSecondsLabel()), "0");
    EXPECT_EQ(labelText(screen->getHintLabel()), "3");
    EXPECT_EQ(labelText(screen->getView().label(1)), "2");
    EXPECT_EQ(labelText(screen->getView().label(0)), "");
    // The fresh start saved the question, so that a continue shows it.
    EXPECT_EQ(getInt(h, keys::cellKey(fourV(), 0, 1, 1)), 2);
    // An open cell is saved as 0, which is also the value an erased cell has on the board.
    EXPECT_EQ(getInt(h, keys::cellKey(fourV(), 0, 0, 1)), 0);

    // 61 seconds is one minute and one second. The labels are not padded, so the seconds read "1"
    // and not "01".
    h.advance(61);
    EXPECT_EQ(labelText(screen->getMinutesLabel()), "1");
    EXPECT_EQ(labelText(screen->getSecondsLabel()), "1");
    EXPECT_EQ(screen->getClock().elapsed(), 61);
}

// Follows one conflict from entry to erasure. The 4 typed at index 0 clashes with the given 4 at
// index 4, and removing it must give the given cell its own picture back, not the open one.
TEST_F(SuduGameSceneTest, ARepeatInTheBoxPaintsTheOtherCellRedAndErasingRestores) {
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    tapCell(h, screen, 0);  // (0, 0), its box holds the given 4 at (1, 0)
    // A tap stores the selected index in the settings as well as in the play state. The video
    // answer later reads this key to find its cell.
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kWhIdx), 0);
    tapPad(h, screen, 4);
    EXPECT_EQ(screen->getPlay().board().cell(0).value, 4);
    EXPECT_EQ(labelText(screen->getView().label(0)), "4");
    // The selected cell shows its own picture last; its partner shows the conflict.
    EXPECT_EQ(pictureOf(screen, 0), look::kSelectedCell);
    EXPECT_EQ(pictureOf(screen, 4), look::kConflictCell);
    // Every entry is saved at once, even one in conflict, so leaving the screen here would not
    // lose the digit.
    EXPECT_EQ(getInt(h, keys::cellKey(fourV(), 0, 0, 1)), 4);
    // Moving the selection to cell 5 takes the selected picture off cell 0, and the conflict it
    // was hiding shows.
    tapCell(h, screen, 5);
    EXPECT_EQ(pictureOf(screen, 0), look::kConflictCell);

    tapCell(h, screen, 0);
    // Pad key 0 is the eraser: it empties the label, clears the conflict and saves 0.
    tapPad(h, screen, 0);
    EXPECT_EQ(labelText(screen->getView().label(0)), "");
    EXPECT_EQ(pictureOf(screen, 4), look::kGivenCell);
    EXPECT_EQ(getInt(h, keys::cellKey(fourV(), 0, 0, 1)), 0);
    // Touches on a given cell select nothing.
    tapCell(h, screen, 1);
    EXPECT_EQ(screen->getPlay().selected(), 0);
}

// Runs sign mode twice, ending it once with cancel and once with yes. Cancel empties every flagged
// cell and saves the result; yes drops the flags and leaves the digits as ordinary entries.
TEST_F(SuduGameSceneTest, SignModeCancelRemovesPencilDigitsAndYesKeepsThem) {
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    tapCell(h, screen, 0);
    tapPad(h, screen, 1);  // an ordinary digit
    tapNode(h, screen->getSignButton());
    EXPECT_TRUE(screen->getPlay().signMode());
    // The sign button and the yes button swap places: while the mode is on only yes is visible,
    // and after it ends the sign button is back.
    EXPECT_TRUE(screen->getYesButton()->isVisible());
    EXPECT_FALSE(screen->getSignButton()->isVisible());
    EXPECT_EQ(h.findByTag(SuduGameScene::kSignTipTag), nullptr);  // 9×9 and X only
    tapCell(h, screen, 5);
    tapPad(h, screen, 1);
    tapCell(h, screen, 6);
    tapPad(h, screen, 2);
    // The three are cells 0, 5 and 6. Only 5 and 6 were typed in sign mode.
    EXPECT_EQ(screen->getView().pencilCount(), 3);  // cell 0 was flagged by the sign button
    tapNode(h, screen->getCancelButton());
    EXPECT_EQ(screen->getView().pencilCount(), 0);
    EXPECT_EQ(screen->getPlay().board().cell(5).value, 0);
    EXPECT_EQ(labelText(screen->getView().label(6)), "");
    EXPECT_EQ(screen->getPlay().board().cell(0).value, 0);     // its flag made it a pencil digit
    // Cell 5 is (1, 1). Without a save after cancel, a continued game would bring the discarded 1
    // back as a real digit.
    EXPECT_EQ(getInt(h, keys::cellKey(fourV(), 1, 1, 1)), 0);  // the board as shown is saved
    EXPECT_TRUE(screen->getSignButton()->isVisible());

    tapNode(h, screen->getSignButton());
    // Cell 6 is still selected from before the cancel, so the 4 goes there without another tap.
    tapPad(h, screen, 4);
    tapNode(h, screen->getYesButton());
    EXPECT_EQ(screen->getView().pencilCount(), 0);
    EXPECT_FALSE(screen->getPlay().board().hasSigns());
    // The 4 stays although it repeats the given 4 in the same row: yes accepts pencil digits
    // without checking them.
    EXPECT_EQ(screen->getPlay().board().cell(6).value, 4);
}

// Types into the same cell over and over in sign mode. Each repaint must replace the pencil node
// instead of adding another, or the background would collect a child per entry.
TEST_F(SuduGameSceneTest, RepaintsKeepOnePencilPerCell) {
    SuduGameScene* screen = openLevel(h, sudoku::kNine, 1);
    tapNode(h, screen->getSignButton());
    ASSERT_NE(h.findByTag(SuduGameScene::kSignTipTag), nullptr);
    const int cell = screen->getPlay().selected();
    for (int i = 0; i < 30; ++i) {
        tapCell(h, screen, cell);
        // Runs through the digits 1 to 9 and around again: i = 8 gives 9, i = 9 gives 1, and the
        // last, i = 29, gives 3.
        tapPad(h, screen, 1 + i % 9);
    }
    EXPECT_EQ(screen->getView().pencilCount(), 1);
    // pencilCount alone could miss a stale node, so the children of the background are counted
    // too.
    EXPECT_EQ(screen->getView().background(cell)->getChildrenCount(), 1u);
}

// The tip is limited to three showings on one screen. Five rounds are played, so rounds four and
// five prove that it stays away.
TEST_F(SuduGameSceneTest, SignTipsShowThreeTimesPerScreen) {
    SuduGameScene* screen = openLevel(h, sudoku::kX, 1);
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
        tapNode(h, screen->getSignButton());
        if (engine::Node* tip = h.findByTag(SuduGameScene::kSignTipTag)) {
            ++shown;
            tapNode(h, tip->getChildren().front());  // its close button
            EXPECT_EQ(h.findByTag(SuduGameScene::kSignTipTag), nullptr);
        }
        // Leaves sign mode, which brings the sign button back for the next round.
        tapNode(h, screen->getYesButton());
    }
    EXPECT_EQ(shown, 3);
}

// With one hint stored, the first call fills the selected cell and the second finds none left. The
// second must open the prompt and leave the board as it was.
TEST_F(SuduGameSceneTest, HintsFillTheAnswerOrOpenThePromptWithNoneLeft) {
    setInt(h, keys::kGivePresent, 1);
    SuduGameScene* screen = openLevel(h, sudoku::kSix, 1);
    const int cell = screen->getPlay().selected();
    screen->useHint();
    h.step();
    EXPECT_EQ(screen->getPlay().board().cell(cell).value, screen->getPlay().board().answerAt(cell));
    EXPECT_EQ(labelText(screen->getHintLabel()), "0");
    // Reading the settings again from their store shows that the new count was really written and
    // not just held in memory.
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kGivePresent), 0);
    EXPECT_EQ(sudoku::wh_prop, 1);

    // The picture is a text of the whole board, so one comparison covers each cell.
    const std::string board = screen->getPlay().board().picture();
    screen->useHint();
    h.step();
    auto* prompt = dynamic_cast<SuduCnthintLayer*>(screen->getChildByTag(SuduGameScene::kHintPromptTag));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), SuduGameScene::kDialogZ);
    EXPECT_EQ(screen->getPlay().board().picture(), board);
    EXPECT_TRUE(screen->getPlay().overlayOpen());
    // The prompt takes the taps meant for the board.
    tapCell(h, screen, 0);
    tapPad(h, screen, 1);
    EXPECT_EQ(screen->getPlay().board().picture(), board);
}

// The store type chooses what the hint prompt offers: type 1 sells hints for jewels, type 2 offers
// a video, and type 3 has no offer.
TEST_F(SuduGameSceneTest, TheHintPromptFollowsTheStoreType) {
    struct Row {
        int storeType;
        const char* text;
        std::size_t panelParts;  // logo, text, buttons
    };
    const Row rows[] = {{1, look::kBuyHintsText, 4}, {2, look::kVideoHintText, 4}, {3, nullptr, 0}};
    for (const Row& row : rows) {
        game_store_type = row.storeType;
        auto* prompt = SuduCnthintLayer::create();
        ASSERT_NE(prompt, nullptr) << row.storeType;
        // For type 3 create() still returns a layer, but one without a panel. Code that reaches
        // into the panel has to check for null first, as this row does by stopping here.
        if (!row.text) {
            EXPECT_EQ(prompt->getPanel(), nullptr);
            continue;
        }
        EXPECT_EQ(prompt->getText()->getString(), row.text);
        EXPECT_EQ(prompt->getPanel()->getChildrenCount(), row.panelParts);
    }
}

// The rules page must hold both the clock and the board. Its back key then has two effects,
// closing the page and clearing the overlay state, and the last lines check each of them.
TEST_F(SuduGameSceneTest, TheRulesPageStopsTheClockAndTakesEveryTouch) {
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    h.advance(2);
    // Later checks compare with this reading, so they do not depend on how many ticks the first
    // two seconds gave.
    const int before = screen->getClock().elapsed();
    screen->ruleLayer();
    h.step();
    ASSERT_NE(dynamic_cast<RuelLayer*>(screen->getChildByTag(SuduGameScene::kRulesTag)), nullptr);
    const std::string board = screen->getPlay().board().picture();
    tapCell(h, screen, 0);
    tapPad(h, screen, 3);
    screen->getPlay();
    EXPECT_EQ(screen->getPlay().board().picture(), board);
    // 15 is the cell selected at the start, so the tap on cell 0 did not get through to the board
    // either.
    EXPECT_EQ(screen->getPlay().selected(), 15);
    h.advance(3);
    EXPECT_EQ(screen->getClock().elapsed(), before);

    // The back key closes it and the clock runs again, once a second.
    backKey(h);
    EXPECT_EQ(screen->getChildByTag(SuduGameScene::kRulesTag), nullptr);
    // The extra hundredth keeps the third tick clear of the edge of the interval. Exactly three
    // more seconds also shows that resuming did not schedule the clock twice.
    h.advance(3.01f);
    EXPECT_EQ(screen->getClock().elapsed(), before + 3);
    // The overlay state was reset by that back key: the next one opens the quit prompt.
    backKey(h);
    EXPECT_NE(screen->getChildByTag(SuduGameScene::kQuitPromptTag), nullptr);
}

// Closing the page by its own button resumes the clock but does not clear the overlay state,
// unlike the back key. The next back key is therefore spent on that state.
TEST_F(SuduGameSceneTest, TheRulesPageButtonResumesTheClock) {
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    screen->ruleLayer();
    h.step();
    static_cast<RuelLayer*>(screen->getChildByTag(SuduGameScene::kRulesTag))->close();
    h.step();
    EXPECT_EQ(screen->getChildByTag(SuduGameScene::kRulesTag), nullptr);
    h.advance(2.01f);
    EXPECT_EQ(screen->getClock().elapsed(), 2);
    // Closed by its own button, the overlay state stays: the back key only resets it.
    backKey(h);
    EXPECT_EQ(screen->getChildByTag(SuduGameScene::kQuitPromptTag), nullptr);
    // The clock keeps its pace through that back key: 2 seconds before it and 1 after make 3.
    h.advance(1.01f);
    EXPECT_EQ(screen->getClock().elapsed(), 3);
}

// The back key opens the prompt when no overlay is noted and closes it when one is. Cancel must
// clear the same state, or the following back key would be used up and open nothing.
TEST_F(SuduGameSceneTest, BackKeyTogglesTheQuitPromptAndItsCancelLetsItOpenAgain) {
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    backKey(h);
    auto* prompt = dynamic_cast<SuduEscCouncilLayer*>(screen->getChildByTag(SuduGameScene::kQuitPromptTag));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getText()->getString(), look::kQuitText);
    backKey(h);
    EXPECT_EQ(screen->getChildByTag(SuduGameScene::kQuitPromptTag), nullptr);
    backKey(h);
    prompt = dynamic_cast<SuduEscCouncilLayer*>(screen->getChildByTag(SuduGameScene::kQuitPromptTag));
    ASSERT_NE(prompt, nullptr);
    // The buttons are found by their place in the panel: child 2 is yes and child 3 is cancel. A
    // change in the order the panel is built breaks these tests.
    tapNode(h, prompt->getPanel()->getChildren().at(3));  // cancel
    EXPECT_EQ(screen->getChildByTag(SuduGameScene::kQuitPromptTag), nullptr);
    backKey(h);
    EXPECT_NE(screen->getChildByTag(SuduGameScene::kQuitPromptTag), nullptr);
}

// Yes has to write two things before the map replaces the screen: the elapsed time, and the mark
// that makes the map offer to continue this level.
TEST_F(SuduGameSceneTest, QuitPromptYesSavesTheClockAndOpensTheMap) {
    SuduGameScene* screen = openLevel(h, sudoku::kNine, 4);
    tapPad(h, screen, 5);
    h.advance(7.01f);
    backKey(h);
    auto* prompt = static_cast<PromptLayer*>(screen->getChildByTag(SuduGameScene::kQuitPromptTag));
    tapNode(h, prompt->getPanel()->getChildren().at(2));  // yes
    h.step();
    EXPECT_NE(findMap(h), nullptr);
    const sudoku::Variant& nine = sudoku_test::nine();
    EXPECT_EQ(getInt(h, keys::timeKey(nine, 4)), 7);
    EXPECT_EQ(getInt(h, keys::continueKey(nine, 4)), sudoku::kSavedBoard);
}

// After the map has replaced the play screen, each event and notification the screen used to
// answer is sent again. None of them may write to the settings of the level that was left.
TEST_F(SuduGameSceneTest, TheScreensEventsLeaveWithIt) {
    SuduGameScene* screen = openLevel(h, sudoku::kSix, 2);
    ASSERT_NE(screen, nullptr);
    h.advance(3.01f);
    h.run(SuduLevel::createScene());
    h.step(2);
    ASSERT_EQ(findPlay(h), nullptr);
    const sudoku::Variant& six = sudoku_test::six();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const char* event : {sudoku::kUsedTimeEvent, sudoku::kContinueNumEvent, sudoku::kBackStepEvent})
        dispatcher->dispatchCustomEvent(event);
    postItemAnswer("n75", 1, 9);
    postVideo(true);
    h.step();
    EXPECT_FALSE(h.settings()->isKnownKey(keys::timeKey(six, 2)));
    // The fresh start of level 2 stored 2 here. A screen still listening for the back step or
    // continue event could have changed it.
    EXPECT_EQ(getInt(h, keys::continueKey(six, 2)), 2);
    EXPECT_FALSE(dispatcher->hasEventListener(engine::EventListenerCustom::listenerIDFor(sudoku::kUsedTimeEvent)));
}

// Prepares a save with good and bad values and opens it as a continued game. A stored value counts
// only if its cell is open and it is a digit of the board; otherwise the question stands.
TEST_F(SuduGameSceneTest, AContinuedBoardRestoresItsDigitsAndClock) {
    const sudoku::Variant& v = fourV();
    // 125 seconds come back as 2 minutes and 5 seconds on the two labels.
    setInt(h, keys::timeKey(v, 1), 125);
    setInt(h, keys::cellKey(v, 0, 0, 1), 3);  // open: taken
    setInt(h, keys::cellKey(v, 0, 1, 1), 0);  // a given: never blanked
    setInt(h, keys::cellKey(v, 0, 2, 1), 4);  // a given: never changed
    setInt(h, keys::cellKey(v, 1, 1, 1), 7);  // no digit of a 4×4 board
    setInt(h, keys::cellKey(v, 1, 2, 1), -2);
    // (0, 3) has no key: it stays as the question has it.
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1, true);
    const sudoku::SuduBoard& board = screen->getPlay().board();
    // Brackets mark the givens. Only the 3 at (0, 0) came from the save: the 0 and the 4 stored
    // for givens had no effect, and the 7 and the -2 left their cells empty.
    EXPECT_EQ(board.picture(),
              "3 [2] [1] .\n"
              "[4] . . [3]\n"
              "[2] [3] . [1]\n"
              ". [4] [3] .\n");
    EXPECT_EQ(screen->getClock().elapsed(), 125);
    EXPECT_EQ(labelText(screen->getMinutesLabel()), "2");
    EXPECT_EQ(labelText(screen->getSecondsLabel()), "5");
    EXPECT_TRUE(h.logContains("_row1_1_col_1 = 7 is not a digit"));
    EXPECT_EQ(screen->getPlay().selected(), 15);
}

// Quitting marks the level as saved even when no digit was entered, so the fresh start itself must
// overwrite the old cells. Otherwise the continued board would show the stale 1s in its open
// cells.
TEST_F(SuduGameSceneTest, ALevelLeftBeforeAnyEntryContinuesFromItsQuestion) {
    const sudoku::Variant& v = fourV();
    // An older save of the level, from a game started afresh since.
    for (int i = 0; i < 16; ++i) setInt(h, keys::cellKey(v, i / 4, i % 4, 1), 1);
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    const std::string question = screen->getPlay().board().picture();
    backKey(h);
    tapNode(h, static_cast<PromptLayer*>(screen->getChildByTag(SuduGameScene::kQuitPromptTag))
                   ->getPanel()
                   ->getChildren()
                   .at(2));
    h.step();
    ASSERT_EQ(getInt(h, keys::continueKey(v, 1)), sudoku::kSavedBoard);
    // Opens the screen without choosing a level again, so it follows the stored variant, level and
    // saved mark as a continue would.
    h.run(SuduGameScene::createScene());
    h.step();
    ASSERT_NE(findPlay(h), nullptr);
    EXPECT_EQ(findPlay(h)->getPlay().board().picture(), question);
}

// Sign mode, the flags and the pencil nodes belong to one screen. The first one is replaced with
// the mode still on, and the next must start with none of the three.
TEST_F(SuduGameSceneTest, PencilsOfAScreenLeftInSignModeDoNotFollowTheNextOne) {
    SuduGameScene* screen = openLevel(h, sudoku::kNine, 2);
    tapNode(h, screen->getSignButton());
    tapPad(h, screen, 4);
    ASSERT_TRUE(screen->getPlay().board().hasSigns());
    screen = openLevel(h, sudoku::kNine, 3);
    EXPECT_FALSE(screen->getPlay().signMode());
    EXPECT_FALSE(screen->getPlay().board().hasSigns());
    EXPECT_EQ(screen->getView().pencilCount(), 0);
}

// The server's n75 carries an item number and a count. Only item 1 with a usable count replaces
// the hints; the count is set, not added.
TEST_F(SuduGameSceneTest, N75SetsTheFlushedHintCount) {
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    postItemAnswer("n75", 1, 5);
    // The label is checked without a step, because the answer is handled while the notification is
    // being posted.
    EXPECT_EQ(labelText(screen->getHintLabel()), "5");
    EXPECT_EQ(screen->getPlay().hints(), 5);
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kGivePresent), 5);
    EXPECT_TRUE(h.logContains("tempBean:1,Bean 5"));
    postItemAnswer("n75", 2, 8);   // another prop
    postItemAnswer("n75", 1, -3);  // no count of hints
    EXPECT_EQ(screen->getPlay().hints(), 5);
    EXPECT_TRUE(h.logContains("n75 gives -3 hints; ignored"));
    // The hint comes out of the 5 the server gave, which shows that neither ignored answer
    // disturbed the count.
    screen->useHint();
    EXPECT_EQ(screen->getPlay().hints(), 4);
}

// The prompt is searched for by type among the direct children of the screen, which also shows
// that it hangs on the screen itself.
TEST_F(SuduGameSceneTest, N76OpensTheBuyJewelsPrompt) {
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    engine::NotificationCenter::getInstance()->postNotification("n76");
    h.step();
    SuduBuyJewelLayer* prompt = nullptr;
    for (engine::Node* child : screen->getChildren())
        if (auto* p = dynamic_cast<SuduBuyJewelLayer*>(child)) prompt = p;
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), SuduGameScene::kDialogZ);
    EXPECT_EQ(prompt->getText()->getString(), look::kBuyJewelText);
}

// A video answer fills a cell only while a request is pending. The test sends one before any
// request, one that failed, one that succeeded, and one repeated after the request was used.
TEST_F(SuduGameSceneTest, TheVideoAnswerFillsOnceAfterTheOffersYes) {
    game_store_type = 2;
    setInt(h, keys::kGivePresent, 0);
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    postVideo(true);  // never asked for
    h.step();
    EXPECT_EQ(screen->getPlay().board().cell(15).value, 0);

    tapCell(h, screen, 5);
    screen->useHint();
    h.step();
    auto* prompt = static_cast<PromptLayer*>(screen->getChildByTag(SuduGameScene::kHintPromptTag));
    // Emptying the log first means the line checked below can only come from this tap on the
    // offer.
    h.clearLog();
    tapNode(h, prompt->getPanel()->getChildren().at(2));  // the video offer
    EXPECT_TRUE(h.logContains("showRedioAdStatic"));
    postVideo(false);  // the video failed
    EXPECT_EQ(screen->getPlay().board().cell(5).value, 0);

    // After the failed video the offer is made again from the start.
    screen->useHint();
    h.step();
    prompt = static_cast<PromptLayer*>(screen->getChildByTag(SuduGameScene::kHintPromptTag));
    tapNode(h, prompt->getPanel()->getChildren().at(2));
    // Valid indexes are 0 to 15. The key is set after the tap, because selecting a cell writes it,
    // and cell 5 is still the selected one.
    setInt(h, keys::kWhIdx, 16);  // past the board: the selected cell gets it
    postVideo(true);
    h.step();
    EXPECT_EQ(screen->getPlay().board().cell(5).value, 1);
    EXPECT_EQ(getInt(h, keys::cellKey(fourV(), 1, 1, 1)), 1);
    const std::string filled = screen->getPlay().board().picture();
    // Moves to another open cell, so a second fill would change the picture and be noticed.
    tapCell(h, screen, 0);
    postVideo(true);  // the same request again
    h.step();
    EXPECT_EQ(screen->getPlay().board().picture(), filled);
    // The rewarded digit is not paid from the hint count, which stays at 0 instead of going
    // negative.
    EXPECT_EQ(screen->getPlay().hints(), 0);
}

// Wins through the video path and checks what a win does exactly once: the time and best time are
// stored, the result opens, the interstitials run and the clock stops.
TEST_F(SuduGameSceneTest, TheWinStoresTheTimesAndShowsTheResultOnce) {
    game_store_type = 2;
    setInt(h, keys::kGivePresent, 0);
    const sudoku::Variant& v = fourV();
    // A slower best time than the 42 seconds played, so the win has to replace it.
    setInt(h, keys::bestTimeKey(v, 1), 100);
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    h.clearLog();
    h.advance(42.01f);
    // Fills the open cells from the pad except cell 15, leaving the board one digit short of the
    // win.
    fillFromPad(h, screen, 15);
    // The last cell by a rewarded video.
    tapCell(h, screen, 15);
    screen->useHint();
    h.step();
    tapNode(h, static_cast<PromptLayer*>(screen->getChildByTag(SuduGameScene::kHintPromptTag))
                   ->getPanel()
                   ->getChildren()
                   .at(2));
    postVideo(true);
    h.step();
    ASSERT_TRUE(screen->getPlay().finished());
    EXPECT_EQ(countResults(h), 1);
    EXPECT_EQ(getInt(h, keys::timeKey(v, 1)), 42);
    EXPECT_EQ(getInt(h, keys::bestTimeKey(v, 1)), 42);
    EXPECT_EQ(countLog(h, "minLevel "), 2);  // the play screen's interstitial and the result's
    h.advance(3);
    EXPECT_EQ(screen->getClock().elapsed(), 42);

    // Nothing more reaches a finished board.
    postVideo(true);
    // Two presses, because a first one may only clear a leftover overlay state and so hide that
    // the next still opens the quit prompt.
    backKey(h);
    backKey(h);
    h.step();
    EXPECT_EQ(countResults(h), 1);
    EXPECT_EQ(screen->getChildByTag(SuduGameScene::kQuitPromptTag), nullptr);
    EXPECT_EQ(countLog(h, "minLevel "), 2);
}

// Brings together a finished board and an overlay state that is still set. The back key must then
// leave even a visible rules page alone, and the clock must stay unscheduled.
TEST_F(SuduGameSceneTest, BackKeyOnAFinishedBoardDoesNothingWithAnOverlayOpen) {
    setInt(h, keys::kGivePresent, 0);
    SuduGameScene* screen = openLevel(h, sudoku::kFour, 1);
    screen->useHint();  // the overlay state is set
    h.step();
    // Taking the prompt away directly leaves the overlay state set, while the board can be tapped
    // again for the fill below.
    screen->removeChildByTag(SuduGameScene::kHintPromptTag);
    fillFromPad(h, screen);
    ASSERT_TRUE(screen->getPlay().finished());
    ASSERT_TRUE(screen->getPlay().overlayOpen());
    screen->ruleLayer();  // a rules page over the finished board
    h.step();
    backKey(h);
    EXPECT_NE(screen->getChildByTag(SuduGameScene::kRulesTag), nullptr);
    h.advance(2);
    EXPECT_FALSE(screen->isScheduled("timeUp"));
}

// A start that cannot find its puzzle must log the reason and go to the map instead of showing an
// empty board. Each row needs a fresh Harness, so this is not on the fixture.
TEST(SuduGameSceneStart, ALevelOrVariantWithoutAPuzzleOpensTheMap) {
    struct Row {
        const char* what;
        int variant, level;
        const char* logged;
        int mapVariant;
    };
    const Row rows[] = {
        {"level 0", sudoku::kSix, 0, "six level 0 is not in the table", sudoku::kSix},
        {"level past the table", sudoku::kNine, 101, "nine level 101 is not in the table", sudoku::kNine},
        {"unknown variant", 203, 1, "no sudoku variant 203", sudoku::kFour},
    };
    for (const Row& row : rows) {
        Harness fresh;
        registerSuduGame();
        setInt(fresh, keys::kSuWhichGame, row.variant);
        setInt(fresh, keys::kPresentLevel, row.level);
        fresh.run(SuduGameScene::createScene());
        fresh.step();
        SuduLevel* map = findMap(fresh);
        ASSERT_NE(map, nullptr) << row.what;
        EXPECT_TRUE(fresh.logContains(row.logged)) << row.what;
        // A bad level keeps its variant, while an unknown variant falls back to the 4×4 map, and
        // the stored choice is rewritten to match.
        EXPECT_EQ(map->getVariant().code, row.mapVariant) << row.what;
        EXPECT_EQ(getInt(fresh, keys::kSuWhichGame), row.mapVariant) << row.what;
    }
}

// Showing and closing the banner must come in pairs: one call when the screen opens and one when
// the map replaces it.
TEST_F(SuduGameSceneTest, TheBannerShowsWhileTheScreenIsOn) {
    h.clearLog();
    openLevel(h, sudoku::kFour, 1);
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), 1);
    h.run(SuduLevel::createScene());
    h.step(2);
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), 1);
}

}  // namespace
