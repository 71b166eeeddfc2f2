// The scene around the board on the harness: the HUD's clock, countdown and
// props, the time-out dialog and its revive, the result, the pause and the
// back key, the banner and the interstitial.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/core/Director.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/LoadingBar.h"
#include "games/bubbles/BubbleDialogs.h"
#include "games/bubbles/BubbleKeys.h"
#include "games/bubbles/BubbleLook.h"
#include "hall/HallScene.h"
#include "tests/bubbles/BubbleScreenSupport.h"

namespace {

using engine::Vec2;
using namespace bubbles_test;
namespace keys = bubbles::keys;
namespace look = bubbles::look;
namespace hudTags = bubbles::look::hud;

// x 270 is also the loaded bubble's x, so the shot flies vertically and meets no side wall.
const Vec2 kStraightUp(270, 600);

// Collects the nodes of type T that the harness finds. The static_cast is sound because the filter
// kept just the nodes whose dynamic_cast succeeded.
template <typename T>
std::vector<T*> all(engine::testing::Harness& h) {
    std::vector<T*> found;
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
        found.push_back(static_cast<T*>(n));
    return found;
}

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int countLog(const engine::testing::Harness& h, const std::string& text) {
    int n = 0;
    for (const std::string& line : h.logLines()) n += line.find(text) != std::string::npos;
    return n;
}

class BubbleSceneTest : public BubbleGameTest {
protected:
    // The waiting bubble is colour 3 and the loaded one colour 2, with colour 7 for every later
    // draw. The tests tell by a landed 2 or 3 which of the two was shot. A settle of 0 leaves the
    // clock at its beginning.
    void start(float settle = 1.5f) { BubbleGameTest::start(3, 2, drawOf(7), settle); }
    // A prop's count is a child of its button, so it takes a second lookup below the HUD root.
    engine::Node* hudText(int button, int text) { return hudNode(scene, button)->getChildByTag(text); }
    // Dialog widgets hang under the dialog's first child, not the dialog itself. A dialog without
    // children gives null instead of reading an empty list.
    engine::Node* dialogNode(engine::Node* dialog, int tag) {
        return dialog->getChildren().empty() ? nullptr : dialog->getChildren().front()->getChildByTag(tag);
    }
    void tapDialog(engine::Node* dialog, int tag) {
        engine::Node* button = dialogNode(dialog, tag);
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_NE(button, nullptr) << tag;
        tapNode(h, button);
    }
    // Runs the clock down to the time-out (the frame after it passes 0).
    void timeOut() {
        // 0.01 is less than the 1/60 ≈ 0.0167 that one frame takes off, so the single step carries
        // the clock below 0.
        hud->setTime(0.01f);
        h.step();
    }

};

// --- the clock -----------------------------------------------------------------

TEST_F(BubbleSceneTest, TheClockLosesASixtiethAFrameAndMovesTheBarsEnd) {
    start();
    hud->setTime(30);
    h.step();
    const float t = hud->getTime();
    EXPECT_FLOAT_EQ(t, static_cast<float>(30.0 - 1.0 / 60));
    // The seconds are cut, not rounded: 29.98 shows as 29.
    EXPECT_EQ(textOf(hudNode(scene, hudTags::kSecondsText)), "29");
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(hudNode(scene, hudTags::kTimeBar));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->getPercent(), t / 60 * 100, 1e-3);
    const Vec2 end = bar->getChildByTag(hudTags::kTimeBarEnd)->getPosition();
    // The end piece sits at 211 when the clock is full and moves left with the lost share of the
    // bar's width. With about 30 of 60 seconds left it has moved by half the width.
    EXPECT_NEAR(end.x, 211 - bar->getContentSize().width * (1 - t / 60), 1e-3);
    EXPECT_FLOAT_EQ(end.y, 13);
    EXPECT_EQ(textOf(hudNode(scene, hudTags::kLevelText)), "1");
}

TEST_F(BubbleSceneTest, TheLastFiveSecondsSlideThePanelInWithFiveClockSoundsAndTimeOutAtFrame3601) {
    start(0);  // the clock's first frame is the next one
    int frame = 0;
    engine::Node* panel = hudNode(scene, hudTags::kCountdown);
    engine::Node* hand = panel->getChildByTag(hudTags::kCountdownHand);
    // Read before the slide begins, so it is the place where the panel has to end up.
    const Vec2 rest = panel->getPosition();
    std::vector<int> clockFrames;
    int shownAt = 0;
    float handAt = 0;
    // The limit of 4000 frames ends the loop if the time-out dialog never appears; the frame check
    // below then fails instead of the test hanging.
    while (all<FailLayer>(h).empty() && frame < 4000) {
        // The count is taken before the step, so a change afterwards dates the sound to exactly
        // this frame.
        const int heard = countOf(effects(), look::kClockSound);
        h.step();
        ++frame;
        if (countOf(effects(), look::kClockSound) != heard) clockFrames.push_back(frame);
        if (!shownAt && panel->isVisible()) {
            shownAt = frame;
            EXPECT_GT(panel->getPosition().x, 600);  // from the right edge, x 650
        }
        // Half a second is 30 frames, and one more covers the frame in which the panel appeared.
        // The hand's angle is kept here as the start of the next measurement.
        if (shownAt && frame == shownAt + 31) {
            EXPECT_EQ(panel->getPosition(), rest);  // back in 0.5 s
            handAt = hand->getRotation();
        }
        // 30 frames after the first reading the hand must have made half a turn, 360 × 0.5 = 180,
        // backwards.
        if (shownAt && frame == shownAt + 61) {
            EXPECT_NEAR(hand->getRotation() - handAt, -180, 1);  // −360° a second
        }
    }
    // 60 seconds are 3600 frames and the dialog comes on the one after. The panel follows the same
    // pattern with 55 seconds gone: 55 × 60 + 1 = 3301. From there the sounds are 60 frames apart.
    EXPECT_EQ(frame, 3601);
    EXPECT_EQ(shownAt, 3301);
    EXPECT_EQ(clockFrames, (std::vector<int>{3301, 3361, 3421, 3481, 3541}));
    EXPECT_EQ(textOf(panel->getChildByTag(hudTags::kCountdownText)), "0");
    EXPECT_EQ(countOf(effects(), look::kTimeOutSound), 1);
    EXPECT_EQ(countLog(h, "function:showInsertStatic"), 1);
}

TEST_F(BubbleSceneTest, AnHourglassAtFortyFiveGivesSixtyNotSeventyFive) {
    // Has to come before start(), which drops the player data and makes it read the stored counts
    // again.
    storeCounts(0, 0, 2, 0);
    start();
    EXPECT_EQ(textOf(hudText(hudTags::kHourglassButton, hudTags::kHourglassText)), "2");
    hud->setTime(45);
    tapNode(h, hudNode(scene, hudTags::kHourglassButton));
    // An hourglass adds 30 seconds with a ceiling of 60, so 45 + 30 stops at 60. The lower bound
    // leaves room for the frame that follows the tap, 60 − 0.0167 = 59.983.
    EXPECT_GE(hud->getTime(), 59.98f);
    EXPECT_LE(hud->getTime(), 60);
    EXPECT_EQ(textOf(hudText(hudTags::kHourglassButton, hudTags::kHourglassText)), "1");
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kHourglass), 1);
    hud->setTime(20);
    tapNode(h, hudNode(scene, hudTags::kHourglassButton));
    // 20 + 30 stays under the ceiling, which shows that the prop adds time and does not simply
    // refill the clock.
    EXPECT_NEAR(hud->getTime(), 50, 0.02f);
    hud->setTime(20);
    tapNode(h, hudNode(scene, hudTags::kHourglassButton));  // none left
    EXPECT_NEAR(hud->getTime(), 20, 0.02f);
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kHourglass), 0);
}

TEST_F(BubbleSceneTest, AFreshInstallShowsZeroOnEveryPropAndItsButtonsDoNothing) {
    start();
    for (auto [button, text] : {std::pair{hudTags::kBombButton, hudTags::kBombText},
                                {hudTags::kHourglassButton, hudTags::kHourglassText},
                                {hudTags::kColorBubbleButton, hudTags::kColorBubbleText}}) {
        EXPECT_EQ(textOf(hudText(button, text)), "0");
        tapNode(h, hudNode(scene, button));
    }
    // The loaded bubble keeps its starting colour 2, so neither the bomb nor the colour bubble
    // replaced it, and the clock was not filled up again.
    EXPECT_EQ(layer->getReady()->getType(), 2);
    EXPECT_LT(hud->getTime(), 60);
}

// --- time-out, revive, result ------------------------------------------------------

TEST_F(BubbleSceneTest, TheTimeOutStopsAShotInFlightAndAReviveLetsItLand) {
    storeCounts(0, 0, 0, 1);
    start();
    release(h, kStraightUp);
    // Two frames put the bubble in the air without giving it time to land.
    h.step(2);
    timeOut();
    ASSERT_EQ(all<FailLayer>(h).size(), 1u);
    FailLayer* dialog = all<FailLayer>(h).front();
    EXPECT_EQ(textOf(dialogNode(dialog, look::fail::kCountHolder)->getChildByTag(look::fail::kCountText)), "1");
    const Vec2 stopped = layer->getReady()->getPosition();
    h.step(20);
    // The position is compared exactly, since a stopped shot must not move at all in 20 frames.
    EXPECT_EQ(layer->getReady()->getPosition(), stopped);

    tapDialog(dialog, look::fail::kRevive);
    EXPECT_EQ(countOf(effects(), look::kReviveSound), 1);
    EXPECT_TRUE(all<FailLayer>(h).empty());
    // The revive is taken from the player data and from the settings at once, so it cannot come
    // back at a later start.
    EXPECT_EQ(UserGData::getInstance()->getRebirth(), 0);
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kRebirth), 0);
    EXPECT_GT(hud->getTime(), 59.9f);
    h.advance(0.5f);
    EXPECT_EQ(layer->getBoard().at(10, 4), 2);  // the shot went on and landed
}

TEST_F(BubbleSceneTest, WithoutARevivesReviveDoesNothingAndGivingUpShowsTheResultWithTheBadge) {
    start();
    timeOut();
    FailLayer* dialog = all<FailLayer>(h).front();
    EXPECT_EQ(textOf(dialogNode(dialog, look::fail::kCountHolder)->getChildByTag(look::fail::kCountText)), "0");
    tapDialog(dialog, look::fail::kRevive);
    // With a count of 0 the tap neither closes the dialog nor plays the revive sound, which leaves
    // giving up as the way on.
    EXPECT_EQ(all<FailLayer>(h).size(), 1u);
    EXPECT_EQ(countOf(effects(), look::kReviveSound), 0);
    tapDialog(dialog, look::fail::kGiveUp);
    h.step();
    EXPECT_TRUE(all<FailLayer>(h).empty());
    ASSERT_EQ(all<GameoverPLayer>(h).size(), 1u);
    GameoverPLayer* result = all<GameoverPLayer>(h).front();
    EXPECT_EQ(textOf(dialogNode(result, look::result::kScoreText)), "0");
    EXPECT_EQ(textOf(dialogNode(result, look::result::kBestText)), "0");
    EXPECT_EQ(textOf(dialogNode(result, look::result::kGoldText)), "0");
    // The badge shows here with score and best both 0; the next test has 15 against a best of 40
    // and expects it hidden.
    EXPECT_TRUE(dialogNode(result, look::result::kBadge)->isVisible());
    // The game over saved the player data.
    EXPECT_FALSE(h.settings()->getBoolForKey(keys::kBeginner, true));
}

TEST_F(BubbleSceneTest, TheResultShowsScoreBestAndGoldAndPlaysAgainInANewScene) {
    start();
    auto* data = UserGData::getInstance();
    data->setBestScore(40);
    data->setGold(7);
    hud->AddScoreLabel(15);
    // This ending goes straight to the result, with its own sound and no revive dialog. The second
    // call would bring the time-out sound and dialog if the first had not already closed the game.
    scene->gameOver(true);
    scene->gameOver(false);  // a second end in the same frame changes nothing
    EXPECT_EQ(countOf(effects(), look::kEndingSound), 1);
    EXPECT_EQ(countOf(effects(), look::kTimeOutSound), 0);
    ASSERT_EQ(all<GameoverPLayer>(h).size(), 1u);
    EXPECT_TRUE(all<FailLayer>(h).empty());
    GameoverPLayer* result = all<GameoverPLayer>(h).front();
    EXPECT_EQ(textOf(dialogNode(result, look::result::kScoreText)), "15");
    EXPECT_EQ(textOf(dialogNode(result, look::result::kBestText)), "40");
    EXPECT_EQ(textOf(dialogNode(result, look::result::kGoldText)), "7");
    EXPECT_FALSE(dialogNode(result, look::result::kBadge)->isVisible());

    tapDialog(result, look::result::kAgain);
    h.step(2);
    auto* again = dynamic_cast<GameScene*>(h.runningScene());
    ASSERT_NE(again, nullptr);
    // After the replacement the fixture's scene, layer and hud still point at the old game, so
    // scene is compared as a pointer and not used further.
    EXPECT_NE(again, scene);
    EXPECT_EQ(data->getScore(), 0);
    // The new game clears the score but keeps the best score, which lives in the player data and
    // not in the scene.
    EXPECT_EQ(data->getBestScore(), 40);
    EXPECT_EQ(textOf(hudNode(again, hudTags::kScoreText)), "0");
}

// --- pause -------------------------------------------------------------------------

TEST_F(BubbleSceneTest, PauseFreezesBoardClockAndArmaturesAndContinueResumesThem) {
    start();
    // The point lies in the swap zone, left of x 200 and below the dead line, so the release swaps
    // the bubbles instead of shooting. The short advance gives the swap time to finish before the
    // shot.
    release(h, Vec2(175, 170));  // a swap: both armatures play
    h.advance(0.12f);
    release(h, kStraightUp);
    h.step(2);
    tapNode(h, hudNode(scene, hudTags::kPauseButton));
    ASSERT_EQ(all<PausePLayer>(h).size(), 1u);
    auto* dragon = dynamic_cast<engine::Armature*>(scene->getBackground()->getChildByTag(look::kBackgroundArmatureTag));
    ASSERT_NE(dragon, nullptr);
    const Vec2 shot = layer->getReady()->getPosition();
    const float time = hud->getTime();
    // The armature must still be playing at this moment, or the check after resuming that its
    // frame has grown could not hold.
    const double frame = dragon->getAnimation()->getCurrentFrame();
    h.step(30);
    EXPECT_EQ(layer->getReady()->getPosition(), shot);
    EXPECT_EQ(hud->getTime(), time);
    EXPECT_EQ(dragon->getAnimation()->getCurrentFrame(), frame);
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);  // not heard while paused
    h.step();
    EXPECT_EQ(all<PausePLayer>(h).size(), 1u);

    tapDialog(all<PausePLayer>(h).front(), look::pause::kContinue);
    EXPECT_TRUE(all<PausePLayer>(h).empty());
    h.step(3);
    EXPECT_LT(hud->getTime(), time);
    EXPECT_GT(dragon->getAnimation()->getCurrentFrame(), frame);
    h.advance(0.5f);
    EXPECT_EQ(layer->getBoard().at(10, 4), 3);  // the swapped-in bubble landed
}

TEST_F(BubbleSceneTest, TheBackKeyPausesAndThePauseLayoutShowsOnlyContinueAndHome) {
    start();
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
    ASSERT_EQ(all<PausePLayer>(h).size(), 1u);
    engine::Node* root = all<PausePLayer>(h).front()->getChildren().front();
    const auto children = root->getChildren();
    // Guards the loop, which expects the children at 0, 4 and 5 to exist and be hidden.
    ASSERT_GE(children.size(), 6u);
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children.at(i)->isVisible(), i != 0 && i != 4 && i != 5) << "child " << i;
    EXPECT_FALSE(root->getChildByTag(look::pause::kHolder)->getChildByTag(look::pause::kHidden)->isVisible());
    EXPECT_FLOAT_EQ(root->getChildByTag(look::pause::kContinue)->getPosition().y, 420 + 100);
    EXPECT_FLOAT_EQ(root->getChildByTag(look::pause::kHome)->getPosition().y, 330 + 100);
}

// --- sound ---------------------------------------------------------------------------

TEST_F(BubbleSceneTest, MusicAndEffectsPlayWhateverTheSoundSettingsSay) {
    // Stored before start(), so the settings are already in place when the game starts its music.
    h.settings()->setIntegerForKey("yx_isSelect", 1);  // effects off, for the games that read it
    h.settings()->setIntegerForKey("yy_isSelect", 1);  // music off, likewise
    start();
    // start() has emptied the recorded calls, so the music is asked for by name and not looked up
    // among them.
    EXPECT_EQ(audio()->musicName(), look::kMusic);
    EXPECT_TRUE(audio()->musicLoops());
    release(h, kStraightUp);
    h.advance(0.5f);
    EXPECT_EQ(countOf(effects(), look::kHitSound), 1);
}

// --- the host ------------------------------------------------------------------------

TEST_F(BubbleSceneTest, TheBannerShowsWhileTheSceneIsOnAndClosesWhenItGoes) {
    start();
    // The log is not cleared by start(), so this count covers everything since the harness began
    // and shows one call for the whole opening.
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), 1);
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), 0);
    h.director()->replaceScene(HallScene::createScene());
    // The old scene goes during the following frames, not inside replaceScene, so the closing call
    // is looked for after the steps.
    h.step(2);
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), 1);
}

}  // namespace
