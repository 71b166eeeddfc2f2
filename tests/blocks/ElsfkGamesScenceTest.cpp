// The falling-block play screen on the harness, endless mode and what both
// modes share: the fall's timing, the controls, scores and speed tiers, the
// preview, the undo prop, the pause dialog, the server's answers, the end of
// a game and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "games/blocks/ElsfkLook.h"
#include "games/blocks/ElsfkPrompts.h"
#include "games/blocks/ElsfkTetromino.h"
#include "hall/HallScene.h"
#include "tests/blocks/ElsfkScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace {

using namespace blocks_test;
using testsupport::postPackage;

// The piece kinds as plain numbers, so that a test can both feed them to ScriptedKinds and compare
// them with what getKind() returns.
enum Kind { O = 0, T = 1, I = 2 };

// The scale belongs to the Director's one scheduler and not to a screen, so a value left above 1
// would also speed up whatever scene comes next.
float timeScale() { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }
// Asks the dispatcher by the event's listener ID. True means at least one listener; it does not
// tell one from several.
bool backStepListened() {
    return engine::Director::getInstance()->getEventDispatcher()->hasEventListener(
        engine::EventListenerCustom::listenerIDFor(ElsfkBackgroundBoard::kBackStepEvent));
}

using ElsfkGamesScenceTest = ScreenFixture;

// The steps fall due at 0.75, 1.75 and 2.75 seconds. Each check stands a little before or after
// one of these, because time only moves in whole frames.
TEST_F(ElsfkGamesScenceTest, TheFirstFallWaitsThreeQuartersOfASecondThenEachStepASecond) {
    ScriptedKinds kinds({T});
    ASSERT_NE(open(0), nullptr);
    EXPECT_EQ(pieceRow(), 20);
    const double start = h.now();
    // Steps the harness until t seconds after start, then reads the row. Time never runs back, so
    // the calls must come with rising values of t; an earlier t would just return the present row.
    auto rowAt = [&](double t) {
        while (h.now() - start < t) h.step();
        return pieceRow();
    };
    EXPECT_EQ(rowAt(0.70), 20);
    EXPECT_EQ(rowAt(0.80), 19);
    EXPECT_EQ(rowAt(1.70), 19);
    EXPECT_EQ(rowAt(1.82), 18);
    EXPECT_EQ(rowAt(2.82), 17);
    EXPECT_FLOAT_EQ(playScreen(h)->getWell()->getInterval(), 1.0f);
}

TEST_F(ElsfkGamesScenceTest, DownFallsEveryFrameUntilReleasedAndACancelKeepsTheFastFall) {
    ScriptedKinds kinds({T});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    engine::ui::Widget* down = findWidget(h, "down");
    ASSERT_NE(down, nullptr);
    const engine::Vec2 p = h.centreOf(down);
    h.touchDown(p.x, p.y);
    // The press switches the well to the fast interval and makes its first step in the same call,
    // before any frame has run.
    EXPECT_FLOAT_EQ(game->getWell()->getInterval(), blocks::look::kFastInterval);
    EXPECT_TRUE(blocks::isLongTounch);
    EXPECT_EQ(pieceRow(), 19);  // one step at once
    h.step(5);
    // Five frames at one step each: 19 - 5 = 14.
    EXPECT_EQ(pieceRow(), 14);  // then one per frame
    h.touchUp(p.x, p.y);
    h.step();
    EXPECT_FALSE(blocks::isLongTounch);
    EXPECT_FLOAT_EQ(game->getWell()->getInterval(), 1.0f);
    // Read after the release and one more frame, so the step that comes with the release is
    // already in it. The 0.9 seconds that follow are shorter than the restored interval of 1
    // second, so no other step may show.
    const int row = pieceRow();  // the release's own step
    h.advance(0.9f);
    EXPECT_EQ(pieceRow(), row);

    // A cancelled touch changes nothing: the fast fall stays.
    h.touchDown(p.x, p.y);
    h.step();
    h.cancelTouch();
    h.step(3);
    EXPECT_FLOAT_EQ(game->getWell()->getInterval(), blocks::look::kFastInterval);
    // The new press gives one step at once and the frames after it go on falling. At the normal
    // interval these few frames could not take the piece more than three rows below the earlier
    // one.
    EXPECT_LT(pieceRow(), row - 3);
}

TEST_F(ElsfkGamesScenceTest, ASideButtonRepeatsAfterAHoldAndSpeedsTheGameUntilReleased) {
    ScriptedKinds kinds({O});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    engine::ui::Widget* left = findWidget(h, "left");
    const engine::Vec2 p = h.centreOf(left);
    h.touchDown(p.x, p.y);
    // pieceColumn() grows with each move to the left and shrinks with each move to the right,
    // which is why "right" below ends at column - 1.
    EXPECT_EQ(pieceColumn(), 1);  // one move at once
    h.advance(0.12f);
    EXPECT_EQ(pieceColumn(), 1);  // the hold is not long enough yet
    EXPECT_GT(timeScale(), 1.5f);  // the first tick ran the game up
    h.advance(0.4f);
    EXPECT_GE(pieceColumn(), 4);  // then a move on every tick
    h.touchUp(p.x, p.y);
    h.step();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(blocks::isLongTounch);
    // Taken after the release. Half a second without a change proves that the repeating tick has
    // stopped and not merely slowed down.
    const int column = pieceColumn();
    h.advance(0.5f);
    EXPECT_EQ(pieceColumn(), column);

    // "right" leaves isLongTounch set when it is released.
    engine::ui::Widget* right = findWidget(h, "right");
    const engine::Vec2 q = h.centreOf(right);
    h.tap(q.x, q.y);
    h.step();
    EXPECT_EQ(pieceColumn(), column - 1);
    EXPECT_TRUE(blocks::isLongTounch);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

// Calls onAddScore() directly, so no rows have to be filled. The points per call are 10 for one
// row, 30 for two, 60 for three and 100 for four; zero rows add nothing.
TEST_F(ElsfkGamesScenceTest, ScoresRowsAndSpeedTiersWithTheNotice) {
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    game->onAddScore(0);
    EXPECT_EQ(widgetText(h, "NowP"), "0");
    game->onAddScore(1);
    EXPECT_EQ(widgetText(h, "NowP"), "10");
    EXPECT_EQ(widgetText(h, "speed"), "1");
    EXPECT_EQ(widgetText(h, "deleteNum"), "1");
    for (int i = 0; i < 4; ++i) game->onAddScore(4);  // 410
    game->onAddScore(3);                              // 470
    game->onAddScore(1);                              // 480
    game->onAddScore(1);                              // 490
    EXPECT_EQ(widgetText(h, "NowP"), "490");
    // At 490 the first tier still holds: the second one starts at exactly 500, not before.
    EXPECT_FLOAT_EQ(game->getInterval(), 1.0f);
    game->onAddScore(1);  // 500: tier 2 and its notice
    EXPECT_EQ(widgetText(h, "speed"), "2");
    EXPECT_FLOAT_EQ(game->getInterval(), 0.75f);
    // The new interval has to arrive in three places: the screen's own value, the one it restores
    // after a fast fall, and the well that is running now. If one lagged behind, the piece would
    // fall at the old speed again.
    EXPECT_FLOAT_EQ(game->getRestoreInterval(), 0.75f);
    EXPECT_FLOAT_EQ(game->getWell()->getInterval(), 0.75f);
    engine::ui::Widget* notice = findWidget(h, "speedSprite");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(game->getHolds().holds(blocks::WellHolds::kNotice));
    const int row = pieceRow();
    // Longer than the 0.75 seconds of tier 2, so a well that was not held would have dropped the
    // piece by one row.
    h.advance(0.9f);
    EXPECT_EQ(pieceRow(), row);  // the notice holds the well
    // 1.2 seconds after the notice began its hold must be gone and its sprite must have reached
    // its target.
    h.advance(0.3f);
    EXPECT_FALSE(game->getHolds().held());
    EXPECT_EQ(notice->getPositionX(), blocks::look::kNoticeTarget.x);
    while (game->getScore() < 18000) game->onAddScore(4);
    // From 500, each four-row call adds 100, so 175 calls land exactly on 18000, the score at
    // which this test expects tier 10.
    EXPECT_EQ(widgetText(h, "speed"), "10");
    EXPECT_FLOAT_EQ(game->getInterval(), 0.1f);
    EXPECT_EQ(widgetText(h, "deleteNum"), std::to_string(game->getRowsTotal()));
}

TEST_F(ElsfkGamesScenceTest, APairOfOsClearsTwoRowsForThirtyPoints) {
    ScriptedKinds kinds({O});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    // Five pieces two cells wide, at columns 0, 2, 4, 6 and 8, fill all ten columns of the two
    // lowest rows. Only the fifth lock completes them, and both go in one clear, worth 30 points
    // and not twice 10.
    for (int column : {0, 2, 4, 6, 8}) {
        shiftPiece(column);
        dropPiece();
    }
    EXPECT_EQ(game->getRowsTotal(), 2);
    EXPECT_EQ(widgetText(h, "NowP"), "30");
    // A value-initialised Rows is a well without a single cell, so this also proves that the clear
    // left no remains.
    EXPECT_EQ(well().rows(), blocks::Rows{});
    EXPECT_TRUE(blocks::isClear);
}

TEST_F(ElsfkGamesScenceTest, OnlyTheFrontPreviewPieceIsOnScreenAtItsSlot) {
    ScriptedKinds kinds({O, T, I, O, T, I});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    // The well drew O, T, I and spawned the O; the next kinds are T, I, O.
    ASSERT_EQ(game->getPreview().size(), 3u);
    const ElsfkTetromino* front = game->getPreview()[0].get();
    EXPECT_EQ(front->getKind(), T);
    // The slot's height is worked out for the kind: 465 - 25 = 440 for the T.
    EXPECT_EQ(front->getPosition(), engine::Vec2(505, 465 - 12.5f * 2));
    EXPECT_FLOAT_EQ(front->getScale(), 1.25f);
    // The two waiting pieces exist already but stand at x 1000, far to the right of the front slot
    // at 505.
    EXPECT_EQ(game->getPreview()[1]->getPositionX(), 1000);
    EXPECT_EQ(game->getPreview()[2]->getPositionX(), 1000);
    dropPiece();
    h.advance(0.4f);
    ASSERT_EQ(game->getPreview().size(), 3u);
    // The front has to be fetched again: the lock spawned the T, so the queue moved up and the old
    // pointer no longer names the piece in front.
    front = game->getPreview()[0].get();
    EXPECT_EQ(front->getKind(), I);
    EXPECT_EQ(front->getPosition(), blocks::previewSlot(I, false, false));
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(game->getPreview()[1]->isVisible());
    EXPECT_EQ(game->getPreview()[1]->getPosition(), blocks::look::kPreviewParked);
    // The newest one waits below the screen, shown but out of sight.
    EXPECT_LT(game->getPreview()[2]->getPositionY(), 0);
}

TEST_F(ElsfkGamesScenceTest, TheUndoPropTakesBackALockThatClearedNothing) {
    ScriptedKinds kinds({O});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    engine::ui::Widget* undo = findWidget(h, "back");
    ASSERT_NE(undo, nullptr);
    // Before the first lock there is nothing to take back, so the button is dark and also takes no
    // touches. Both states are checked, since a dark look alone would not stop a tap.
    EXPECT_FALSE(undo->isBright());
    EXPECT_FALSE(undo->isTouchEnabled());
    dropPiece();
    EXPECT_TRUE(undo->isBright());
    EXPECT_TRUE(undo->isTouchEnabled());
    // The O has come to rest in the lowest row, which gives the undo something visible to remove.
    EXPECT_NE(well().rows()[0], 0);

    ASSERT_TRUE(tapWidget(h, "back"));
    engine::ui::Widget* dialog = dialogWith(h, "queding");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), ElsfkGamesScence::kUndoZ);
    EXPECT_TRUE(game->getWell()->isHeld());
    ASSERT_TRUE(tapWidget(h, dialog, "queding"));
    EXPECT_EQ(dialogWith(h, "queding"), nullptr);
    EXPECT_EQ(well().rows(), blocks::Rows{});
    // The count left after the undo has to agree in the global, in the label and, after the reload
    // below, in the stored settings.
    EXPECT_EQ(blocks::Elsfk_props, 2);
    EXPECT_EQ(widgetText(h, "backStepNum"), "2");
    EXPECT_FALSE(undo->isBright());  // not again until a lock that clears nothing
    EXPECT_FALSE(game->getWell()->isHeld());
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kFhdj), 2);

    // The undone state keeps running; "no" closes the dialog and resumes.
    dropPiece();
    ASSERT_TRUE(undo->isBright());
    ASSERT_TRUE(tapWidget(h, "back"));
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "no"), "no"));
    EXPECT_FALSE(game->getWell()->isHeld());
    // Closing with "no" must not spend a prop: the count is still the 2 left by the first undo.
    EXPECT_EQ(blocks::Elsfk_props, 2);
}

// Each case runs a whole game to 30 points. Only a strictly higher score counts as a record: 30
// against a stored 30 shows "noNew" and leaves the stored value as it is.
TEST_F(ElsfkGamesScenceTest, TheEndlessRecordIsKeptOnlyWhenItIsBeaten) {
    struct Case {
        const char* what;
        int stored;  // -1: none stored
        int score;
        bool record;
        const char* shownBefore;
    };
    const Case cases[] = {
        {"a fresh install", -1, 30, true, "0"},
        {"beaten", 20, 30, true, "20"},
        {"equalled", 30, 30, false, "30"},
        {"missed", 500, 30, false, "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings outlive each pass of the loop, so the 30 stored by the first case would
        // otherwise be the starting record of the next one.
        h.settings()->deleteValueForKey(blocks::keys::kHistoryMaxPoint);
        if (c.stored >= 0) h.settings()->setIntegerForKey(blocks::keys::kHistoryMaxPoint, c.stored);
        h.settings()->flush();
        ElsfkGamesScence* game = open(0);
        ASSERT_NE(game, nullptr);
        // With nothing stored the play screen shows "1", while the result dialog below shows "0"
        // for the same state. The two defaults differ, so each has its own expectation.
        EXPECT_EQ(widgetText(h, "gaofen"), c.stored >= 0 ? std::to_string(c.stored) : "1");
        game->onAddScore(2);
        game->onGameOver();
        h.step();
        engine::ui::Widget* over = dialogWith(h, "now_pint");
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(engine::ui::Helper::getString(engine::ui::Helper::seekWidgetByName(over, "now_pint")), "30");
        // The dialog shows the record as it stood before this game, even when it has just been
        // beaten: 20 next to a score of 30.
        EXPECT_EQ(engine::ui::Helper::getString(engine::ui::Helper::seekWidgetByName(over, "history_pint")),
                  c.shownBefore);
        EXPECT_EQ(engine::ui::Helper::seekWidgetByName(over, "new")->isVisible(), c.record);
        EXPECT_EQ(engine::ui::Helper::seekWidgetByName(over, "noNew")->isVisible(), !c.record);
        h.reloadSettings();
        EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kHistoryMaxPoint, 1),
                  c.record ? 30 : (c.stored >= 0 ? c.stored : 1));
    }
}

// One run through the three buttons of the result dialog. Each needs a finished game, so
// onGameOver() is called again on the current screen before each tap, with a frame for the dialog
// to appear.
TEST_F(ElsfkGamesScenceTest, TheEndlessResultButtons) {
    ElsfkGamesScence* game = open(0);
    game->onGameOver();
    h.step();
    // "rect": a new game in place, one "backStepL" listener.
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "now_pint"), "rect"));
    game = playScreen(h);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(dialogWith(h, "now_pint"), nullptr);
    EXPECT_TRUE(backStepListened());
    // "next": level 1 stored, a new endless screen.
    game->onGameOver();
    h.step();
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "now_pint"), "next"));
    h.step(2);
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kAtPresentLevel), 1);
    ASSERT_NE(playScreen(h), nullptr);
    EXPECT_NE(playScreen(h), game);
    // "back": the hall, the listener gone with the screen.
    playScreen(h)->onGameOver();
    h.step();
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "now_pint"), "back"));
    h.step(2);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_FALSE(backStepListened());
}

TEST_F(ElsfkGamesScenceTest, OneEndPerGameAndNothingResumesTheWellAfterIt) {
    ScriptedKinds kinds({T});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    game->onGameOver();
    game->onGameOver();
    h.step();
    // Counts the direct children that contain a "now_pint" widget, so a second result dialog
    // stacked over the first would be seen. dialogWith() alone could not show that.
    int results = 0;
    for (engine::Node* child : game->getChildren()) {
        auto* w = dynamic_cast<engine::ui::Widget*>(child);
        results += w && engine::ui::Helper::seekWidgetByName(w, "now_pint") ? 1 : 0;
    }
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(game->getWell()->isHeld());
    const int row = pieceRow();
    const int column = pieceColumn();
    // Controls, the pause, the back key and a server answer leave it as it is.
    game->rotation();
    game->Blockleft();
    game->onDownTouch(engine::ui::Widget::TouchEventType::BEGAN);
    game->onDownTouch(engine::ui::Widget::TouchEventType::ENDED);
    game->back();
    testsupport::backKey(h);
    // In the purchase test this same answer lets the well go on. Here the game is over, so the
    // hold must outlast it.
    postPackage("n75", "n75", {{0xFD49, 5}, {0xFDB2, 2}});
    game->continueDrop();
    // Long enough for two steps at the starting interval, so a well that had been resumed by one
    // of these calls would show it in the row.
    h.advance(2.5f);
    EXPECT_TRUE(game->getWell()->isHeld());
    EXPECT_EQ(pieceRow(), row);
    EXPECT_LE(pieceColumn(), column + 1);  // Blockleft moves the rules' piece only while it is not over
    // The result dialog has a "rect" button too, so finding one here is right. The "no" button is
    // what tells a pause dialog apart, and it must be missing.
    EXPECT_EQ(dialogWith(h, "rect") != nullptr, true);
    EXPECT_EQ(dialogWith(h, "no"), nullptr);  // no pause dialog opened
}

TEST_F(ElsfkGamesScenceTest, APauseDialogHoldsTheWellAndEveryResumeWaitsForTheOthers) {
    ScriptedKinds kinds({T});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    // The speed-up notice ends while the pause dialog is open: still held.
    for (int i = 0; i < 5; ++i) game->onAddScore(4);
    ASSERT_TRUE(game->getHolds().holds(blocks::WellHolds::kNotice));
    ASSERT_TRUE(tapWidget(h, "stop"));
    engine::ui::Widget* pause = dialogWith(h, "rect");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), ElsfkGamesScence::kPauseZ);
    h.advance(1.5f);
    EXPECT_FALSE(game->getHolds().holds(blocks::WellHolds::kNotice));
    EXPECT_TRUE(game->getWell()->isHeld());
    // The back key stacks a second pause dialog over the first.
    testsupport::backKey(h);
    // Holds of the same reason are counted, not just flagged. With two pause dialogs open, closing
    // one leaves a count of 1 and the well stays still until the second is closed as well.
    EXPECT_EQ(game->getHolds().count(blocks::WellHolds::kPause), 2);
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "rect"), "no"));
    EXPECT_TRUE(game->getWell()->isHeld());
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "rect"), "no"));
    EXPECT_FALSE(game->getWell()->isHeld());
    const int row = pieceRow();
    h.advance(1.1f);
    // At tier 2 a step takes 0.75 seconds, so 1.1 seconds contain exactly one; the second would
    // need 1.5.
    EXPECT_EQ(pieceRow(), row - 1);
}

// Each case holds "left" until the scale has run up, then interrupts the game with the finger
// still down, so that the reset cannot come from the button's own release.
TEST_F(ElsfkGamesScenceTest, TheTimeScaleIsOneAgainOnEveryDialogEndAndWayOut) {
    ScriptedKinds kinds({O});
    struct Case {
        const char* what;
        std::function<void(ElsfkGamesScence*)> act;
    };
    const Case cases[] = {
        {"the pause dialog", [](ElsfkGamesScence* g) { g->back(); }},
        {"the undo dialog", [](ElsfkGamesScence* g) { g->backStepF(); }},
        {"the end of the game", [](ElsfkGamesScence* g) { g->onGameOver(); }},
        {"the screen replaced", [](ElsfkGamesScence*) {
             engine::Director::getInstance()->replaceScene(HallScene::create());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElsfkGamesScence* game = open(0);
        ASSERT_NE(game, nullptr);
        const engine::Vec2 p = h.centreOf(findWidget(h, "left"));
        h.touchDown(p.x, p.y);
        h.advance(0.35f);
        ASSERT_GT(timeScale(), 1.5f);
        c.act(game);
        h.step(2);
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        // The finger is still on the button. A repeat tick that had survived would raise the scale
        // again within this time.
        h.advance(0.3f);
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);  // the repeat tick no longer runs it up
        // Ends the touch before the next case, which presses the button on a new screen.
        h.touchUp(p.x, p.y);
        h.step();
    }
}

TEST_F(ElsfkGamesScenceTest, TheServersAnswersToAnUndoPurchase) {
    // With no props left, confirming the undo dialog asks the server for more instead of taking
    // back the lock.
    blocks::Elsfk_props = 0;
    ScriptedKinds kinds({O});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    dropPiece();
    ASSERT_TRUE(tapWidget(h, "back"));
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "queding"), "queding"));
    EXPECT_EQ(dialogWith(h, "queding"), nullptr);
    EXPECT_TRUE(game->getWell()->isHeld());  // until the answer
    EXPECT_NE(well().rows()[0], 0);          // nothing undone

    // Not enough jewels: the buy-jewels prompt; the game stays held.
    postPackage("n76", "n76", {{0xFDB2, 2}});
    h.step();
    ElsfkBuyJewelLayer* prompt = nullptr;
    for (engine::Node* child : game->getChildren())
        if (auto* p = dynamic_cast<ElsfkBuyJewelLayer*>(child)) prompt = p;
    // The refusal opens a prompt but does not release the well, so a piece cannot fall behind it.
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), ElsfkGamesScence::kBuyJewelZ);
    EXPECT_TRUE(game->getWell()->isHeld());

    // Ignored: another command, a missing key, another item.
    postPackage("n75", "n74", {{0xFD49, 9}, {0xFDB2, 2}});
    postPackage("n75", "n75", {{0xFDB2, 2}});
    EXPECT_EQ(blocks::Elsfk_props, 0);
    EXPECT_TRUE(game->getWell()->isHeld());

    postPackage("n75", "n75", {{0xFD49, 5}, {0xFDB2, 2}});
    // The 5 is the value sent under 0xFD49 in the answer. It goes to the global, the label and the
    // settings, and only this accepted answer resumes the well.
    EXPECT_EQ(blocks::Elsfk_props, 5);
    EXPECT_EQ(widgetText(h, "backStepNum"), "5");
    EXPECT_FALSE(game->getWell()->isHeld());
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kFhdj), 5);  // kept over a restart
}

TEST_F(ElsfkGamesScenceTest, APurchaseWithoutAnAnswerIsLeftThroughThePause) {
    blocks::Elsfk_props = 0;
    ScriptedKinds kinds({O});
    ElsfkGamesScence* game = open(0);
    dropPiece();
    ASSERT_TRUE(tapWidget(h, "back"));
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "queding"), "queding"));
    h.advance(2);
    EXPECT_TRUE(game->getWell()->isHeld());
    ASSERT_TRUE(tapWidget(h, "stop"));
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "rect"), "no"));
    // Closing the pause also ends the wait for the purchase. Without this the player would be
    // stuck with a held well whenever the server stays silent.
    EXPECT_FALSE(game->getWell()->isHeld());
}

TEST_F(ElsfkGamesScenceTest, AScreenThatNeverRunsLeavesNoListenerBehind) {
    h.run(HallScene::create());
    {
        engine::RefPtr<engine::Scene> unused(ElsfkGamesScence::scene());
        ASSERT_TRUE(unused);
        // Creating the scene must not register the listener yet; otherwise a screen that is built
        // and dropped would leave one behind.
        EXPECT_FALSE(backStepListened());
    }
    // The autorelease pool may still own a reference after the RefPtr has gone. Clearing it drops
    // that one too, so the check below sees the state after the scene's release.
    engine::AutoreleasePool::getInstance()->clear();
    EXPECT_FALSE(backStepListened());
    // A listener left behind would be called here on a screen that no longer exists.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("backStepL");
}

TEST_F(ElsfkGamesScenceTest, ThePauseDialogsRestartAndQuit) {
    ElsfkGamesScence* game = open(0);
    game->onAddScore(3);
    ASSERT_TRUE(tapWidget(h, "stop"));
    engine::ui::Widget* pause = dialogWith(h, "rect");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(tapWidget(h, pause, "rect"));
    // Fetched again after the restart, as the old pointer need not be the screen that is now
    // running.
    game = playScreen(h);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(widgetText(h, "NowP"), "0");
    EXPECT_FALSE(game->getHolds().held());
    EXPECT_TRUE(backStepListened());

    game->onAddScore(4);
    game->onAddScore(4);
    ASSERT_TRUE(tapWidget(h, "stop"));
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "rect"), "back"));
    h.step(2);
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
    EXPECT_FALSE(backStepListened());
    h.reloadSettings();
    // 4 + 4 rows of the second game. The 3 rows cleared before the restart are not in the total,
    // which would otherwise be 11.
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kJindianTotal), 8);
}

}  // namespace
