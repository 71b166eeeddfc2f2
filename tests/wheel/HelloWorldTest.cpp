// The play scene on the harness: taps timed to the wheel's ticks, hits,
// revives, taps in flight, the win and the result screens' keys, the replay,
// the sounds behind their switches, the server's answers and the pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczPrompts.h"
#include "hall/Store.h"
#include "tests/wheel/JfczScreenSupport.h"
#include "tools/wheel_check/WheelCheck.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;
using wheel::PlayState;
using namespace wheel_test;
namespace keys = wheel::keys;
namespace look = wheel::look;

// The engine is shared and keeps its log, so tests clear the calls before the part they want to
// count.
engine::RecordingAudioBackend* recorder() { return engine::AudioEngine::getInstance()->getRecordingBackend(); }

int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

int effectsPlayed(const char* name) { return countOf(recorder()->namesOf(engine::AudioOp::PlayEffect), name); }

// The number a pin carries, "" for none.
std::string numberOn(const engine::Node* pin) {
    for (engine::Node* child : pin->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    return "";
}

// Counts what is on view, the pin of a hit included. getWheelPins() leaves that pin out, and
// comparing the two tells a hit pin from an attached one.
int spritesOnWheel(HelloWorld* play) {
    int n = 0;
    for (engine::Node* child : play->getWheel()->getChildren()) n += dynamic_cast<engine::Sprite*>(child) != nullptr;
    return n;
}

template <class T>
std::vector<T*> findAllOf(Harness& h) {
    std::vector<T*> found;
    // The predicate has already tested the type, so the static_cast below it cannot go wrong.
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
        found.push_back(static_cast<T*>(n));
    return found;
}

// Plays the given attach ticks, then lets the attachment of the last one
// happen.
void playTicks(Harness& h, HelloWorld* play, const std::vector<int>& ticks) {
    // The numbers are ticks of attachment, not of the tap, and must rise: the wheel does not turn
    // back to an earlier tick.
    for (int tick : ticks) launchFor(h, play, tick);
    // After 3 frames a pin is half way, so 8 are enough for the last one to arrive.
    h.step(8);
}

// Level 1 won with five pins at ticks 1 … 5, up to the success screen.
void winLevelOne(Harness& h, HelloWorld* play) {
    // Level 1 stands at 50 degrees at tick 3 and turns 10 a tick, so these pins land at 300, 310,
    // 320, 330 and 340, clear of the start pin at 0.
    playTicks(h, play, {1, 2, 3, 4, 5});
    // A failed ASSERT leaves only this helper and not the test that called it.
    ASSERT_EQ(play->getPlay().state(), PlayState::Won);
    h.advance(1.35f);
    ASSERT_NE(play->getResult(), nullptr);
}

TEST(JfczPlayScene, TheLayoutsWheelTakesPinsAtItsBottomPoint) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    engine::ui::Widget* wheelNode = play->getWheel();
    EXPECT_EQ(wheelNode->getContentSize(), look::kWheelSize);
    EXPECT_EQ(wheelNode->getPosition(), Vec2(270, 540));
    EXPECT_EQ(play->getPlay().wheelCentre(), look::kWheelCentre);
    const Vec2 stick = look::stickPoint(engine::Size(540, 960));
    // Negative turns are included because levels may turn the other way, as level 2 does below.
    for (float rotation : {0.0f, 30.0f, -30.0f, 123.0f, 250.0f}) {
        wheelNode->setRotation(rotation);
        const Vec2 local = wheelNode->convertToNodeSpace(stick);
        // The engine's conversion into wheel space and the formula in the rules must agree, or a
        // pin would be drawn in one place and judged in another.
        EXPECT_TRUE(local.fuzzyEquals(wheel::attachPoint(look::kWheelCentre, 160, rotation), 1e-2f)) << rotation;
    }
    // The engine's box of a pin is the rules' box.
    engine::Sprite* start = play->getStartPins().at(0);
    const engine::Rect box = start->getBoundingBox();
    const engine::Rect rule = wheel::pinBox(start->getPosition(), start->getContentSize(), wheel::kPinScale);
    EXPECT_NEAR(box.origin.x, rule.origin.x, 1e-4);
    EXPECT_NEAR(box.origin.y, rule.origin.y, 1e-4);
    EXPECT_NEAR(box.size.width, rule.size.width, 1e-4);
    EXPECT_EQ(widgetText(play->getLayout(), "guangNum"), "1");
    // heratNum shows the revives in hand.
    EXPECT_EQ(widgetText(play->getLayout(), "heratNum"), "0");
}

TEST(JfczPlayScene, ATapAtAKnownTickAttachesAtThatAngle) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    recorder()->clearCalls();
    launchFor(h, play, 3);
    // In flight: the front pin goes up to (W/2, H/3), the others follow by 35.
    h.step(3);
    // The launched pin stays in the queue until it attaches, so the count is still 5 here.
    EXPECT_EQ(play->getQueue().size(), 5u);
    // Half way from 156 to 320 is 238; the pin behind it is half way from 121 to 156, at 138.5.
    EXPECT_NEAR(play->getQueue()[0]->getPositionY(), (156 + 320) / 2.0f, 0.01f);
    EXPECT_NEAR(play->getQueue()[1]->getPositionY(), 121 + 35 / 2.0f, 0.01f);
    h.step(5);
    // The start pin comes first in the list, so the new one has index 1.
    ASSERT_EQ(play->getWheelPins().size(), 2u);
    engine::Sprite* pin = play->getWheelPins()[1].get();
    EXPECT_NEAR(play->getPlay().angleOf(pin->getPosition()), 320, 1e-3);  // 270 + the rotation at tick 3
    EXPECT_EQ(pin->getScale(), wheel::kPinScale);
    // Pins count down: level 1 starts with 5, and the centre then shows the 4 that are left.
    EXPECT_EQ(numberOn(pin), "5");
    EXPECT_EQ(pin->getColor(), look::pinColour(play->getPlay().colour(2)));
    EXPECT_EQ(play->getQueue().size(), 4u);
    EXPECT_EQ(numberOn(play->getQueue()[0]), "4");
    EXPECT_EQ(play->getCentreNumber()->getString(), "4");
    // Its line runs from the wheel's centre, in its colour.
    const auto& shapes = play->getCurrentLine()->getPrimitives();
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].kind, engine::DrawPrimitive::Kind::LINE);
    EXPECT_EQ(shapes[0].points[0], look::kWheelCentre);
    EXPECT_EQ(shapes[0].points[1], pin->getPosition());
    EXPECT_EQ(play->getCurrentLine()->getLineWidth(), 1.0f);
    EXPECT_EQ(shapes[0].color, engine::Color4F(pin->getColor(), 1));
    EXPECT_EQ(effectsPlayed(look::kTapSound), 1);
}

TEST(JfczPlayScene, AHitOnAStartPinStopsTheWheelAndOffersARevive) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    launchFor(h, play, 7);  // rotation 90: the start pin at 0° is at the bottom
    h.step(8);
    EXPECT_EQ(play->getPlay().state(), PlayState::Hit);
    EXPECT_FALSE(play->getTouchListener()->isEnabled());
    // The pin is hidden, not removed, so that a revive can show it again.
    EXPECT_FALSE(play->getQueue().front()->isVisible());
    // The hit pin is drawn on the wheel but does not count as attached.
    EXPECT_EQ(play->getWheelPins().size(), 1u);
    EXPECT_EQ(spritesOnWheel(play), 2);  // the hit pin stays in view
    EXPECT_EQ(numberOn(play->getCurrentPin()), "5");
    const float stopped = play->getWheel()->getRotation();
    // One second in, the wheel is enlarged and the prompt must not be there yet; it comes after
    // the wheel is back at its own size, a little over two seconds after the hit.
    h.advance(1.0f);
    EXPECT_EQ(play->getWheel()->getRotation(), stopped);
    EXPECT_NEAR(play->getWheel()->getScale(), 1.8f, 0.05f);
    EXPECT_TRUE(findAllOf<JfczIsUserToolsLayer>(h).empty());
    h.advance(1.05f);
    EXPECT_NEAR(play->getWheel()->getScale(), 1.0f, 1e-3f);
    ASSERT_EQ(findAllOf<JfczIsUserToolsLayer>(h).size(), 1u);
    EXPECT_EQ(findAllOf<JfczIsUserToolsLayer>(h)[0]->getLocalZOrder(), look::kRevivePromptZ);
    EXPECT_EQ(findAllOf<JfczIsUserToolsLayer>(h)[0]->getText()->getString(), "是否使用复活道具\n    原地复活");
}

TEST(JfczPlayScene, AReviveRestoresQueueNumberAndColour) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    setInt(h, keys::kProps, 2);
    launchFor(h, play, 1);
    // Tick 1 attaches pin 5, so the pin that hits at tick 7 is number 4, and 4 is what the revive
    // has to give back.
    launchFor(h, play, 7);
    h.step(8);
    ASSERT_EQ(play->getPlay().state(), PlayState::Hit);
    const engine::Color3B frontColour = play->getQueue().front()->getColor();
    EXPECT_EQ(frontColour, play->getCurrentPin()->getColor());
    h.advance(2.1f);
    auto prompts = findAllOf<JfczIsUserToolsLayer>(h);
    ASSERT_EQ(prompts.size(), 1u);
    tapNode(h, prompts[0]->getPanel()->getChildren().at(2));  // yes
    EXPECT_TRUE(findAllOf<JfczIsUserToolsLayer>(h).empty());
    // One revive is used up, in the store as well as on the layout.
    EXPECT_EQ(getInt(h, keys::kProps), 1);
    EXPECT_EQ(widgetText(play->getLayout(), "heratNum"), "1");
    EXPECT_EQ(play->getPlay().state(), PlayState::Playing);
    EXPECT_TRUE(play->getTouchListener()->isEnabled());
    EXPECT_EQ(spritesOnWheel(play), 2);  // the start pin and pin 5; the hit pin is gone
    EXPECT_EQ(play->getCurrentPin(), nullptr);
    // Five pins less the one that attached; the pin that hit is back in the queue.
    ASSERT_EQ(play->getQueue().size(), 4u);
    EXPECT_TRUE(play->getQueue().front()->isVisible());
    // The others had moved up during the flight, so the revive must put them back on their resting
    // places.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(play->getQueue()[i]->getPosition(), look::queuePosition(i, {540, 960}));
    EXPECT_EQ(numberOn(play->getQueue().front()), "4");
    EXPECT_EQ(play->getQueue().front()->getColor(), frontColour);
    // The wheel turns on, and the next pin carries that number and colour.
    const int ticks = play->getPlay().ticks();
    // A tick is six frames long; the seventh makes sure that one has passed without reaching a
    // second.
    h.step(7);
    EXPECT_EQ(play->getPlay().ticks(), ticks + 1);
    launchFor(h, play, ticks + 3);
    h.step(8);
    ASSERT_EQ(play->getWheelPins().size(), 3u);
    EXPECT_EQ(numberOn(play->getWheelPins()[2].get()), "4");
    EXPECT_EQ(play->getWheelPins()[2]->getColor(), frontColour);
}

TEST(JfczPlayScene, TwoTapsInFlightAttachTwoPins) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    launchFor(h, play, 2);
    h.step(5);
    // Five frames after the first tap, so the two pins land one tick apart, at 270 + 40 = 310 and
    // 270 + 50 = 320.
    h.tap(270, 600);  // the first is still on its way
    h.step(8);
    ASSERT_EQ(play->getWheelPins().size(), 3u);
    EXPECT_EQ(numberOn(play->getWheelPins()[1].get()), "5");
    EXPECT_EQ(numberOn(play->getWheelPins()[2].get()), "4");
    EXPECT_NEAR(play->getPlay().angleOf(play->getWheelPins()[1]->getPosition()), 310, 1e-3);
    EXPECT_NEAR(play->getPlay().angleOf(play->getWheelPins()[2]->getPosition()), 320, 1e-3);
    EXPECT_EQ(play->getQueue().size(), 3u);
    EXPECT_EQ(play->getCentreNumber()->getString(), "3");
}

TEST(JfczPlayScene, ATapInFlightAtAHitAttachesNothing) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    launchFor(h, play, 7);
    h.step(3);
    // The first pin hits three frames before this one could land, so its arrival must find the
    // game stopped.
    h.tap(270, 600);  // lands after the hit
    h.step(10);
    EXPECT_EQ(play->getPlay().state(), PlayState::Hit);
    EXPECT_EQ(spritesOnWheel(play), 2);
    // Neither pin has left the queue: the first one hit and the second was dropped on arrival.
    EXPECT_EQ(play->getQueue().size(), 5u);
    EXPECT_FALSE(play->getQueue().front()->isVisible());
    // The pin that hit has used number 5; the dropped one has used none, otherwise this would be
    // 3.
    EXPECT_EQ(play->getPlay().nextNumber(), 4);
    h.advance(3);
    // Exactly one prompt: the second arrival must not start another hit.
    EXPECT_EQ(findAllOf<JfczIsUserToolsLayer>(h).size(), 1u);
}

TEST(JfczPlayScene, TheLastPinWinsAndTheSuccessScreenFollowsAfterOnePointThreeSeconds) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    recorder()->clearCalls();
    playTicks(h, play, {1, 2, 3, 4, 5});
    ASSERT_EQ(play->getPlay().state(), PlayState::Won);
    EXPECT_FALSE(play->getTouchListener()->isEnabled());
    EXPECT_EQ(effectsPlayed(look::kWinSound), 1);
    // The unlock is stored at once.
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kMaxLevel), 2);
    // The wheel spins at 40 a tick.
    stepToTick(h, play, play->getPlay().ticks() + 1);
    const float rotation = play->getWheel()->getRotation();
    // The line above stops right on a tick, so six frames hold exactly one more, which makes the
    // 40 degrees exact.
    h.step(6);
    EXPECT_EQ(play->getWheel()->getRotation(), rotation + 40);
    h.advance(1.1f);
    EXPECT_EQ(play->getResult(), nullptr);
    // The two waits bracket the delay: no screen after the first, the screen after the second.
    h.advance(0.15f);
    ASSERT_NE(play->getResult(), nullptr);
    EXPECT_EQ(play->getResult()->getName(), "gameOverSuccJFCZ");
    EXPECT_EQ(play->getResult()->getLocalZOrder(), look::kSuccessZ);
    EXPECT_EQ(widgetText(play->getResult(), "levels"), "1");
    EXPECT_TRUE(h.logContains("minLevel"));  // the interstitial was asked for
    // The sound comes a moment after the screen, so it is counted once too early and once after
    // the wait.
    EXPECT_EQ(effectsPlayed(look::kVictorySound), 0);
    h.advance(0.35f);
    EXPECT_EQ(effectsPlayed(look::kVictorySound), 1);
    // The wheel stopped with the game's end.
    const float after = play->getWheel()->getRotation();
    h.advance(0.5f);
    EXPECT_EQ(play->getWheel()->getRotation(), after);
}

TEST(JfczPlayScene, TheKeysAfterNextAndAfterAWonBackHall) {
    struct Case {
        const char* name;
        int storedMax;  // 0: none stored
        const char* button;
        // What the settings must hold at the end. With 5 stored, winning level 1 leaves the
        // highest at 5: a win can raise it but not lower it. "next" moves the present level to 2,
        // "backHall" leaves it at 1.
        int maxLevel, presentLevel;
        int playing;  // the level of the play scene that follows, 0: the map
    };
    const Case cases[] = {
        {"won, back to the map", 0, "backHall", 2, 1, 0},
        {"won, next", 0, "next", 2, 2, 2},
        {"a replayed level below the highest, next", 5, "next", 5, 2, 2},
        {"a replayed level below the highest, back", 5, "backHall", 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case, so that no stored level carries over into the next one.
        Harness h;
        if (c.storedMax) setInt(h, keys::kMaxLevel, c.storedMax);
        HelloWorld* play = openLevel(h, 1);
        ASSERT_NE(play, nullptr);
        winLevelOne(h, play);
        ASSERT_TRUE(tapWidget(h, play->getResult(), c.button));
        // One frame for the change of scene to happen before the new one is looked for.
        h.step();
        if (c.playing) {
            ASSERT_NE(findPlay(h), nullptr);
            EXPECT_EQ(findPlay(h)->getLevel(), c.playing);
        } else {
            ASSERT_NE(findMap(h), nullptr);
            EXPECT_EQ(findMap(h)->getMaxLevel(), c.maxLevel);
        }
        // Stored and flushed.
        h.reloadSettings();
        EXPECT_EQ(getInt(h, keys::kMaxLevel), c.maxLevel);
        EXPECT_EQ(getInt(h, keys::kPresentLevel), c.presentLevel);
    }
}

TEST(JfczPlayScene, NextOnTheLastLevelKeepsBothKeysAndOpensTheMap) {
    Harness h;
    setInt(h, keys::kMaxLevel, 300);
    HelloWorld* play = openLevel(h, 300);
    ASSERT_NE(play, nullptr);
    wheel::check::Options options;
    // The checker gets the width of the real pin, so that its pins are as large as those in the
    // scene.
    options.pinSide = play->getStartPins()[0]->getContentSize().width;
    // The ticks to play come from the checker's own run and are not listed by hand, so they follow
    // the level's rules if those change.
    const wheel::check::LevelResult run = wheel::check::checkLevel(300, options);
    ASSERT_TRUE(run.passed);
    playTicks(h, play, run.ticks);
    ASSERT_EQ(play->getPlay().state(), PlayState::Won) << play->getPlay().text();
    h.advance(1.35f);
    ASSERT_TRUE(tapWidget(h, play->getResult(), "next"));
    h.step();
    ASSERT_NE(findMap(h), nullptr);
    // No level follows 300, so "next" must not store 301.
    EXPECT_EQ(getInt(h, keys::kPresentLevel), 300);
    EXPECT_EQ(getInt(h, keys::kMaxLevel), 300);
}

TEST(JfczPlayScene, AReplayRegistersNoSecondListenerAndKeepsTheAngle) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    winLevelOne(h, play);
    // Read before the replay sets the game up anew; the wheel has already stopped, so the value no
    // longer changes.
    const float angle = play->getPlay().angle();
    ASSERT_TRUE(tapWidget(h, play->getResult(), "rect"));
    h.step();
    // The same scene object is used again, so whatever it registered the first time is still in
    // place.
    ASSERT_EQ(findPlay(h), play);
    EXPECT_EQ(play->getResult(), nullptr);
    EXPECT_EQ(play->getPlay().state(), PlayState::Playing);
    EXPECT_EQ(play->getQueue().size(), 5u);
    EXPECT_EQ(play->getWheelPins().size(), 1u);
    EXPECT_EQ(play->getPlay().lineCursor(), 2);
    EXPECT_TRUE(play->getTouchListener()->isEnabled());
    // Odd level: the wheel goes on from where it stopped.
    EXPECT_EQ(play->getPlay().setup().angle, angle);

    recorder()->clearCalls();
    launchFor(h, play, play->getPlay().ticks() + 2);
    h.step(8);
    // A second listener would answer the same tap again, giving two sounds and taking two pins
    // from the queue.
    EXPECT_EQ(effectsPlayed(look::kTapSound), 1);
    EXPECT_EQ(play->getWheelPins().size(), 2u);
    EXPECT_EQ(play->getPlay().state(), PlayState::Playing);
    EXPECT_EQ(play->getQueue().size(), 4u);
}

TEST(JfczPlayScene, AnEvenLevelsReplayNegatesTheAngleAgain) {
    Harness h;
    HelloWorld* play = openLevel(h, 2);
    ASSERT_NE(play, nullptr);
    // The pin would land at 270 - 210 = 60, just where the start pin is.
    launchFor(h, play, 19);  // rotation -210: the start pin at 60° is at the bottom
    h.step(8);
    ASSERT_EQ(play->getPlay().state(), PlayState::Hit);
    h.advance(2.1f);
    auto prompts = findAllOf<JfczIsUserToolsLayer>(h);
    ASSERT_EQ(prompts.size(), 1u);
    tapNode(h, prompts[0]->getPanel()->getChildren().at(3));  // cancel: the fail screen
    ASSERT_NE(play->getResult(), nullptr);
    EXPECT_EQ(play->getResult()->getName(), "gameSceneFail");
    const float angle = play->getPlay().angle();
    ASSERT_TRUE(tapWidget(h, play->getResult(), "rect"));
    h.step();
    // On level 1 a replay goes on from the same angle; here it starts from the opposite sign.
    EXPECT_EQ(play->getPlay().setup().angle, -angle);
}

TEST(JfczPlayScene, TheQuitPromptLeavesTheWheelTurningAndTakesTheTaps) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(tapWidget(h, play->getLayout(), "stop"));
    auto* quit = dynamic_cast<JfczEscCouncilLayer*>(play->getChildByTag(look::kQuitPromptTag));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getLocalZOrder(), look::kQuitPromptZ);
    const int ticks = play->getPlay().ticks();
    h.tap(270, 200);
    h.advance(0.5f);
    // The ticks go on while the queue and the next number stay as they were, so the tap ended at
    // the prompt and the game behind it did not stop.
    EXPECT_GT(play->getPlay().ticks(), ticks);
    EXPECT_EQ(play->getQueue().size(), 5u);
    EXPECT_EQ(play->getPlay().nextNumber(), 5);
}

TEST(JfczPlayScene, SoundsFollowTheirSwitches) {
    struct Case {
        const char* name;
        int sound, music;
        // The ready sound follows the sound switch alone, while pausing and resuming the music
        // needs both switches on.
        bool paused, readyGo, resumed;
    };
    for (Case c : {Case{"both on", 1, 1, true, true, true}, Case{"sound off", 0, 1, false, false, false},
                   Case{"music off", 1, 0, false, true, false}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        registerJfczGame();
        setInt(h, keys::kPresentLevel, 1);
        // The switches and the running music have to be in place before the scene is created, so
        // this test builds it by hand instead of calling openLevel.
        setSound(c.sound, c.music);
        engine::AudioEngine::getInstance()->playBackgroundMusic("Music/bgm.mp3", true);
        // Drops the start of the music from the log but not the state that it is playing.
        recorder()->clearCalls();
        h.run(HelloWorld::createScene());
        HelloWorld* play = findPlay(h);
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(recorder()->musicState() == engine::MusicState::Paused, c.paused);
        EXPECT_EQ(effectsPlayed(look::kReadySound), c.readyGo ? 1 : 0);
        h.advance(1.35f);
        // In the two cases without a pause the music has simply played on, so the state is the
        // same but no resume is logged.
        EXPECT_EQ(recorder()->musicState(), engine::MusicState::Playing);
        EXPECT_EQ(recorder()->namesOf(engine::AudioOp::ResumeMusic).size(), c.resumed ? 1u : 0u);
        h.tap(270, 600);
        EXPECT_EQ(effectsPlayed(look::kTapSound), c.sound);
        // Leaves both switches on again for the next case and for later tests.
        setSound(1, 1);
    }
}

TEST(JfczPlayScene, TheServersReviveCountIsShownAndStored) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    postN75(5, 1);
    EXPECT_EQ(widgetText(play->getLayout(), "heratNum"), "5");
    EXPECT_TRUE(h.logContains("tempBean:1,Bean 5"));
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kProps), 5);
    // The unary plus turns each lambda into a plain function pointer; without it the three have
    // different types and cannot share one list. Each call spoils one thing: the second argument,
    // the flag or the sign of the count, and 5 must survive them all.
    for (auto post : {+[] { postN75(9, 2); }, +[] { postN75(9, 1, false); }, +[] { postN75(-3, 1); }}) {
        post();
        EXPECT_EQ(widgetText(play->getLayout(), "heratNum"), "5");
        EXPECT_EQ(getInt(h, keys::kProps), 5);
    }
    EXPECT_TRUE(h.logContains("n75 gives -3 revives; ignored"));
}

TEST(JfczPlayScene, NotEnoughJewelsOpensTheStorePromptAboveTheRevivePrompt) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    launchFor(h, play, 7);
    h.advance(2.3f);
    ASSERT_EQ(findAllOf<JfczIsUserToolsLayer>(h).size(), 1u);
    engine::NotificationCenter::getInstance()->postNotification("n76");
    auto buy = findAllOf<JfczBuyJewelLayer>(h);
    ASSERT_EQ(buy.size(), 1u);
    EXPECT_EQ(buy[0]->getParent(), play);
    // The higher z order is what lets the tap below reach this prompt while the revive prompt is
    // still open.
    EXPECT_GT(buy[0]->getLocalZOrder(), look::kRevivePromptZ);
    tapNode(h, buy[0]->getPanel()->getChildren().at(2));  // yes, reachable over the revive prompt
    EXPECT_EQ(findAllOf<Store>(h).size(), 1u);
    EXPECT_EQ(buy[0]->getHolder()->getParent(), nullptr);
}

TEST(JfczPlayScene, TheHeartPanelShowsTheReviveCount) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    // Set after the scene was opened, so the panel has to read the store when it opens and not
    // reuse the layout's number.
    setInt(h, keys::kProps, 4);
    ASSERT_TRUE(tapWidget(h, play->getLayout(), "heart"));
    engine::Node* panel = play->getChildByName("heartButton");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(widgetText(panel, "heartNum"), "4");  // not the seed "3" of "Jfcz_props"
    h.tap(270, 200);                                // the panel takes the taps
    h.advance(0.3f);
    EXPECT_EQ(play->getQueue().size(), 5u);
    ASSERT_TRUE(tapWidget(h, panel, "back"));
    EXPECT_EQ(play->getChildByName("heartButton"), nullptr);
}

TEST(JfczPlayScene, StartPinsPulseOnLayoutKindThreeUnderTheFan) {
    Harness h;
    HelloWorld* play = openLevel(h, 64);
    ASSERT_NE(play, nullptr);
    h.advance(1.5f);  // half way in
    for (int i = 0; i < 8; ++i) {
        engine::Sprite* pin = play->getStartPins()[i];
        const Vec2 place = play->getPlay().startPlace(i);
        // Pins move towards the wheel's centre and back: half way in after 1.5 s, home again after
        // 6 s.
        EXPECT_TRUE(pin->getPosition().fuzzyEquals(wheel::pulsePosition(place, look::kWheelCentre, 0.5f), 0.05f)) << i;
        EXPECT_NEAR(pin->getScale(), wheel::pulsePinScale(1.5f, 0.5f), 1e-3) << i;
    }
    h.advance(4.5f);  // one whole pulse: back at the place
    EXPECT_TRUE(play->getStartPins()[2]->getPosition().fuzzyEquals(play->getPlay().startPlace(2), 0.05f));

    engine::DrawNode* fan = play->getFan();
    ASSERT_NE(fan, nullptr);
    ASSERT_EQ(fan->getPrimitives().size(), 1u);
    EXPECT_EQ(fan->getPrimitives()[0].kind, engine::DrawPrimitive::Kind::POLYGON);
    EXPECT_EQ(fan->getPrimitives()[0].points.size(), 100u);
    EXPECT_EQ(fan->getPrimitives()[0].points[0], Vec2(270, 480));  // 60 below the wheel's centre
    EXPECT_EQ(fan->getPrimitives()[0].color, engine::Color4F(0, 1, 0, 1));

    // A second level in its own harness serves as the counter-example: without the pulse a pin
    // must not move at all, so its position is compared exactly.
    Harness other;
    HelloWorld* still = openLevel(other, 63);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getFan(), nullptr);
    const Vec2 at = still->getStartPins()[0]->getPosition();
    other.advance(1.5f);
    EXPECT_EQ(still->getStartPins()[0]->getPosition(), at);
}

TEST(JfczPlayScene, TheBannerWhileOnScreen) {
    Harness h;
    HelloWorld* play = openLevel(h, 1);
    ASSERT_NE(play, nullptr);
    h.step();
    EXPECT_TRUE(h.logContains("function:showBannerStatic"));
    // Being shown is not enough; the banner must not be closed again while the scene is still up.
    EXPECT_FALSE(h.logContains("function:closeBannerStatic"));
    launchFor(h, play, 7);
    h.advance(2.3f);
    // Declining the revive brings the fail screen, and its "backHall" is the way out of the scene
    // that this test needs.
    tapNode(h, findAllOf<JfczIsUserToolsLayer>(h)[0]->getPanel()->getChildren().at(3));
    ASSERT_TRUE(tapWidget(h, play->getResult(), "backHall"));
    // The close request belongs to leaving the scene, so the frames in which the scene changes
    // have to pass first.
    h.step(2);
    EXPECT_TRUE(h.logContains("function:closeBannerStatic"));
}

}  // namespace
