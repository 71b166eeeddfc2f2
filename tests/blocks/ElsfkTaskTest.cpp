// The play screen's task mode on the harness: the level's widgets, the step
// count and its two offers, the goal, the end bonus, stars and the result
// screens, "max_level", and the stored level kept within the table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/LoadingBar.h"
#include "games/blocks/ElsfkLevel.h"
#include "games/blocks/ElsfkLevelData.h"
#include "tests/blocks/ElsfkScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace {

using namespace blocks_test;
using engine::ui::Helper;
using testsupport::postItemAnswer;

// Looks inside one root only, because names such as "stepNum" occur both on the play screen and in
// its dialogs.
std::string textIn(engine::Node* root, const char* name) { return Helper::getString(Helper::seekWidgetByName(root, name)); }
// A widget that is missing counts as not shown, so a false result does not tell a hidden one from
// an absent one.
bool shownIn(engine::Node* root, const char* name) {
    engine::ui::Widget* w = Helper::seekWidgetByName(root, name);
    return w && w->isVisible();
}

class ElsfkTaskTest : public ScreenFixture {
protected:
    // Spawns pieces without locking them, as the step count sees spawns.
    void spawn(int times) {
        // Asks the well for new pieces directly, without waiting for a fall. Opening the screen
        // has already spawned the first, free piece, so each of these costs a step.
        for (int i = 0; i < times; ++i) playScreen(h)->getWell()->addNewTetromino();
        h.step();
    }
    // Ends the level with the goal met after `spawns` spawns after the first
    // one (level 1: two single rows).
    void winLevelOne(int spawns) {
        // The spawns come first because the second row ends the level, and the steps left at that
        // moment decide the bonus.
        spawn(spawns);
        // Two locks of one row reach level 1's target of 2 with 20 points; one lock of two rows
        // would score 30 and change the totals the tests expect.
        playScreen(h)->onAddScore(1);
        playScreen(h)->onAddScore(1);
    }
};

TEST_F(ElsfkTaskTest, TheLevelsGoalTargetStepsAndThresholdStars) {
    struct Case {
        int level;
        bool rows;
        const char* target;
        const char* steps;
    };
    // Two row-goal levels around one with special cells, so both sets of goal widgets are seen
    // shown and hidden.
    for (const Case& c : {Case{1, true, "2", "10"}, Case{6, false, "2", "20"}, Case{80, true, "25", "60"}}) {
        SCOPED_TRACE(c.level);
        ElsfkGamesScence* game = open(3, c.level);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->isTaskMode());
        EXPECT_EQ(widgetText(h, "guangNum"), std::to_string(c.level));
        EXPECT_EQ(widgetText(h, "countDele"), c.target);
        EXPECT_EQ(widgetText(h, "stepNum"), c.steps);  // the first piece is free
        EXPECT_EQ(findWidget(h, "renWuContent1")->isVisible(), c.rows);
        EXPECT_EQ(findWidget(h, "renWuContent")->isVisible(), !c.rows);
        EXPECT_EQ(findWidget(h, "huiBlock")->isVisible(), !c.rows);
        const blocks::LevelInfo& info = *blocks::levelInfo(c.level);
        engine::ui::Widget* bar = findWidget(h, "ProgressBar");
        const float w = bar->getContentSize().width;
        // The bar's position is its centre, so half its width leads to the left end from which the
        // stars are measured.
        const float left = bar->getPositionX() - w / 2;
        // Stars stand at their share of star 3's score, which is the full bar: on level 1, with
        // 20, 50 and 100, at a fifth and at half of the width.
        EXPECT_FLOAT_EQ(findWidget(h, "xing")->getPositionX(), left + w * info.star1 / info.star3);
        EXPECT_FLOAT_EQ(findWidget(h, "Lxing1")->getPositionX(), left + w * info.star2 / info.star3);
        EXPECT_FALSE(findWidget(h, "Lxing")->isVisible());
    }
    // The well holds the level's rows.
    EXPECT_EQ(well().rows()[blocks::levelRows(80).size() - 1], blocks::startBlock("0010000100"));
}

TEST_F(ElsfkTaskTest, LevelOnesTwelfthPieceOpensAnOfferTwoOffersThenTheEnd) {
    ElsfkGamesScence* game = open(3, 1);
    ASSERT_NE(game, nullptr);
    // With the free piece of the opening this makes eleven, and all ten steps are used without an
    // offer yet.
    spawn(10);  // the eleventh piece
    EXPECT_EQ(widgetText(h, "stepNum"), "0");
    EXPECT_EQ(dialogWith(h, "bugJewel5"), nullptr);
    spawn(1);
    EXPECT_EQ(widgetText(h, "stepNum"), "-1");
    engine::ui::Widget* offer = dialogWith(h, "bugJewel5");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), ElsfkGamesScence::kOfferZ);
    // The first offer shows the button "bugJewel5" and the second "bugJewel10". The tests tell the
    // two offers apart by these names.
    EXPECT_TRUE(shownIn(offer, "bugJewel5"));
    EXPECT_FALSE(shownIn(offer, "bugJewel10"));
    EXPECT_TRUE(shownIn(offer, "hang"));
    EXPECT_FALSE(shownIn(offer, "specicalBlock"));
    // The offer repeats the level's target, two rows, and its number.
    EXPECT_EQ(textIn(offer, "countBlock"), "2");
    EXPECT_EQ(textIn(offer, "levels"), "1");
    EXPECT_TRUE(game->getWell()->isHeld());

    ASSERT_TRUE(tapWidget(h, offer, "bugJewel5"));
    EXPECT_EQ(dialogWith(h, "bugJewel5"), nullptr);
    EXPECT_TRUE(game->getWell()->isHeld());  // until the server's answer
    // Item 2 is the undo prop; only an answer for item 1 may settle the offer.
    postItemAnswer("n75", 2, 4);                            // another prop's answer adds no steps
    EXPECT_EQ(widgetText(h, "stepNum"), "-1");
    postItemAnswer("n75", 1, 5);
    // The piece already in play takes one of the five new steps: -1 + 5 = 4.
    EXPECT_EQ(widgetText(h, "stepNum"), "4");
    EXPECT_FALSE(game->getWell()->isHeld());
    postItemAnswer("n75", 1, 5);  // an answer nobody asked for adds nothing
    EXPECT_EQ(widgetText(h, "stepNum"), "4");

    // From 4 the fifth spawn reaches -1 again, which opens the second offer.
    spawn(5);
    offer = dialogWith(h, "bugJewel10");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(shownIn(offer, "bugJewel5"));
    EXPECT_TRUE(shownIn(offer, "bugJewel10"));
    // Declining ends the game at once, without waiting for another spawn.
    ASSERT_TRUE(tapWidget(h, offer, "back"));
    EXPECT_TRUE(game->isGameOver());
    engine::ui::Widget* failed = dialogWith(h, "backHall");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getLocalZOrder(), ElsfkGamesScence::kTaskResultZ);
    // The failure screen shows 0 although the count itself stands at -1.
    EXPECT_EQ(textIn(failed, "stepNum"), "0");
    EXPECT_EQ(textIn(failed, "levels"), "1");
    EXPECT_TRUE(h.logContains("minLevel "));  // the interstitial asked with the level
}

TEST_F(ElsfkTaskTest, AfterTwoOffersRunningOutEndsTheGameWithoutAThird) {
    ElsfkGamesScence* game = open(3, 1);
    for (int offer = 0; offer < 2; ++offer) {
        // Eleven spawns run out the level's ten steps; after the first purchase five are enough,
        // from 4 down to -1.
        spawn(offer == 0 ? 11 : 5);
        engine::ui::Widget* dialog = dialogWith(h, offer == 0 ? "bugJewel5" : "bugJewel10");
        ASSERT_NE(dialog, nullptr) << offer;
        ASSERT_TRUE(tapWidget(h, dialog, offer == 0 ? "bugJewel5" : "bugJewel10"));
        // The tap only sends the request. The steps are added by this answer, for the second offer
        // as for the first.
        postItemAnswer("n75", 1, 5);
    }
    // The second purchase brought five steps too, so five spawns end the game.
    spawn(5);
    EXPECT_EQ(dialogWith(h, "bugJewel5"), nullptr);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_NE(dialogWith(h, "backHall"), nullptr);
    EXPECT_EQ(game->getTask()->offersMade(), 2);
}

TEST_F(ElsfkTaskTest, ThreeStepsLeftPayABonusOfThreeTicks) {
    ElsfkGamesScence* game = open(3, 1);
    // Seven of the ten steps are used, so three remain to be paid.
    winLevelOne(7);  // steps left: 3
    EXPECT_TRUE(blocks::isWin);
    EXPECT_TRUE(game->isGameOver());
    // The bonus has not begun: these are the two single rows alone.
    EXPECT_EQ(widgetText(h, "totalNum"), "20");
    EXPECT_EQ(widgetText(h, "NowDele"), "2");
    // The end runs on timers. The "bonusTime" widget is on screen after 0.85 seconds and gone
    // about 2 seconds after the win, when the counting begins.
    h.advance(0.85f);
    ASSERT_NE(findWidget(h, "bonusTime"), nullptr);
    EXPECT_TRUE(findWidget(h, "bonusTime")->isVisible());
    h.advance(1.2f);
    EXPECT_EQ(findWidget(h, "bonusTime"), nullptr);  // removed when the count starts
    std::vector<std::string> steps;
    std::vector<std::string> scores;
    for (int i = 0; i < 3; ++i) {
        // Each 0.3 seconds covers one tick, which takes a step and adds 50: 20 becomes 70, 120 and
        // 170.
        h.advance(0.3f);
        steps.push_back(widgetText(h, "stepNum"));
        scores.push_back(widgetText(h, "totalNum"));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_EQ(scores, (std::vector<std::string>{"70", "120", "170"}));
    int bursts = 0;
    for (engine::Node* child : game->getChildren()) bursts += child->getTag() == 1 ? 1 : 0;
    // At least one burst is asked for, not one per tick.
    EXPECT_GE(bursts, 1);
    // The result dialog follows the last tick. The stars get another half second to appear, so
    // they are checked only after the second advance.
    h.advance(0.5f);
    engine::ui::Widget* won = dialogWith(h, "start3");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(textIn(won, "levels"), "1");
    h.advance(0.5f);
    EXPECT_TRUE(shownIn(won, "start1"));
    EXPECT_TRUE(shownIn(won, "start2"));
    EXPECT_TRUE(shownIn(won, "start3"));
    // Winning level 1 opens level 2.
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kMaxLevel), 2);
    EXPECT_EQ(blocks::NowSpecicalBlocks, 0);
}

TEST_F(ElsfkTaskTest, StarsAtTheThresholdsAndAGoalBelowStarOneFails) {
    ElsfkGamesScence* game = open(3, 1);  // stars 20, 50, 100
    struct Case {
        int score, stars;
    };
    // Scores just below and exactly on each threshold: reaching it is enough for the star.
    for (const Case& c : {Case{19, 0}, Case{20, 1}, Case{49, 1}, Case{50, 2}, Case{99, 2}, Case{100, 3}})
        EXPECT_EQ(game->gameOverStart(c.score), c.stars) << c.score;

    // Level 21 asks four special cells and 500 points: met with no steps
    // left and 10 points, it is a failure.
    game = open(3, 21);
    // All 40 steps are spent so that no bonus is paid. Ten steps left would add 500 and lift the
    // 10 points over star 1.
    spawn(40);
    EXPECT_EQ(widgetText(h, "stepNum"), "0");
    // The special cells so far are a shared value, set here by hand before the lock that is judged
    // by it.
    blocks::NowSpecicalBlocks = 4;
    game->onAddScore(1);
    EXPECT_TRUE(game->isGameOver());
    h.advance(0.5f);
    EXPECT_NE(dialogWith(h, "backHall"), nullptr);
    EXPECT_EQ(dialogWith(h, "start1"), nullptr);
    EXPECT_FALSE(blocks::isWin);
    // The second argument is the default: a failure must not raise the stored level.
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kMaxLevel, 1), 1);
}

TEST_F(ElsfkTaskTest, EverySuccessRaisesMaxLevelReplaysToo) {
    open(3, 1);
    // With every step used there is no bonus to count, so the result needs no time to pass.
    winLevelOne(10);  // no steps left: the result at once
    h.step();
    ASSERT_NE(dialogWith(h, "start1"), nullptr);
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kMaxLevel), 2);
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "start1"), "rect"));  // the same level again
    // Two frames let the replacing scene take over before the new play screen is looked up.
    h.step(2);
    ASSERT_NE(playScreen(h), nullptr);
    EXPECT_EQ(playScreen(h)->getLevel(), 1);
    EXPECT_FALSE(playScreen(h)->isGameOver());
    winLevelOne(10);
    h.step();
    // Level 1 was won twice, and each win adds one to the stored value: it is 3 and not the 2 that
    // level 1 alone would open.
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kMaxLevel), 3);
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "start1"), "next"));
    h.step(2);
    // The next level is stored before its screen is played, as the new screen takes its level from
    // this key.
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kAtPresentLevel), 2);
    EXPECT_EQ(playScreen(h)->getLevel(), 2);
}

TEST_F(ElsfkTaskTest, NextAfterTheLastLevelOpensTheMap) {
    ElsfkGamesScence* game = open(3, 80);
    // Uses up all 60 steps, so the win leads to the result without a bonus.
    spawn(60);
    blocks::NowSpecicalBlocks = 0;
    // Level 80 asks 25 rows: seven locks of four give 28, and the loop stops as soon as the goal
    // ends the game.
    for (int i = 0; i < 7 && !game->isGameOver(); ++i) game->onAddScore(4);
    h.advance(1);
    ASSERT_NE(dialogWith(h, "start1"), nullptr);
    ASSERT_TRUE(tapWidget(h, dialogWith(h, "start1"), "next"));
    h.step(2);
    // There is no level 81, so the stored level stays at the last one and the map opens instead.
    EXPECT_EQ(h.settings()->getIntegerForKey(blocks::keys::kAtPresentLevel), 80);
    engine::Scene* scene = h.runningScene();
    ASSERT_NE(scene, nullptr);
    bool map = false;
    for (engine::Node* child : scene->getChildren()) map |= dynamic_cast<ElsfkLevel*>(child) != nullptr;
    EXPECT_TRUE(map);
}

TEST_F(ElsfkTaskTest, AStoredLevelOutsideTheTableIsPlayedAsTheNearestOne) {
    struct Case {
        int stored, played;
    };
    // One step and a long way outside each end of the table.
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{81, 80}, Case{100000, 80}}) {
        SCOPED_TRACE(c.stored);
        // Cleared for each case, so the message found below belongs to this opening.
        h.clearLog();
        ElsfkGamesScence* game = open(3, c.stored);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getLevel(), c.played);
        EXPECT_EQ(widgetText(h, "guangNum"), std::to_string(c.played));
        // The log names the stored number, while the screen shows the level really played.
        EXPECT_TRUE(h.logContains("level " + std::to_string(c.stored) + " is not in 1"));
        EXPECT_EQ(well().rows()[0], blocks::startBlock(blocks::levelRows(c.played)[0]));
    }
}

// Each way out of a task screen takes its "backStepL" listener along: a
// lock in the next screen must not call the one that is gone.
TEST_F(ElsfkTaskTest, TheUndoListenerLeavesWithTheScreenOnEveryWayOut) {
    struct Case {
        const char* what;
        bool win;
        const char* button;
    };
    const Case cases[] = {
        {"the failure screen's replay", false, "rect"},
        {"the failure screen's way back", false, "backHall"},
        {"the success screen's way back", true, "backHall"},
        {"the success screen's next", true, "next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference keeps the old screen alive after its scene is replaced; without it the
        // undo button could not be looked at below.
        engine::RefPtr<ElsfkGamesScence> old(open(3, 1));
        if (c.win) {
            winLevelOne(10);
        } else {
            // Ends the game directly, without spending the steps and the two offers first.
            old->onGameOver();
        }
        h.step();
        engine::ui::Widget* result = dialogWith(h, c.button);
        ASSERT_NE(result, nullptr);
        ASSERT_TRUE(tapWidget(h, result, c.button));
        h.step(2);
        engine::ui::Widget* oldUndo = old->widget("back");
        ASSERT_NE(oldUndo, nullptr);
        blocks::isClear = false;
        // Sends by hand the event a later screen's lock would send. A listener left behind would
        // light the old screen's undo button, and that is what the next check looks for.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("backStepL");
        EXPECT_FALSE(oldUndo->isBright()) << "the screen that is gone heard the event";
    }
}

}  // namespace
