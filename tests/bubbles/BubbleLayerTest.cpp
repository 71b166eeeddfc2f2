// Shots on the board layer, on the harness with the C library's generator
// scripted: flight, snap, pops, falls, the bomb, the game's end at the dead
// line, the level clear, the props on the loaded bubble, and releases while
// the layer is busy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/storage/SettingsStore.h"
#include "games/bubbles/BubbleDialogs.h"
#include "games/bubbles/BubbleKeys.h"
#include "games/bubbles/BubbleLook.h"
#include "tests/bubbles/BubbleScreenSupport.h"
#include "tests/bubbles/BubbleShots.h"

namespace {

using bubbles::BubbleBoard;
using engine::Vec2;
using namespace bubbles_test;
namespace keys = bubbles::keys;
namespace look = bubbles::look;

// Shots aimed here keep x 270 all the way up; on layout 0 such a shot is stored in (10, 4).
const Vec2 kStraightUp(270, 600);
const Vec2 kSwapTap(175, 170);


// Each test sets up a board and the first two bubbles, releases a touch and steps the harness,
// because flight, snap, pops, falls and reload take time. What a check sees depends on how far the
// clock has run, so bubbles to be followed are kept in locals before their slot changes.
class BubbleShotTest : public BubbleGameTest {
protected:
    // start() goes first with the scripted draws, then the board it laid out is replaced. Bubbles
    // loaded later take the colour of rest.
    void startOn(const BubbleBoard& board, int wait, int ready, int rest = drawOf(7)) {
        start(wait, ready, rest);
        layer->showBoard(board);
    }
    void storeProps(int bombs, int colourBubbles) { storeCounts(bombs, colourBubbles, 0, 0); }
    // Counts sprites, not board cells: the loaded, waiting and falling bubbles are included, so
    // one left without a cell shows up here.
    int bubbleSprites() const {
        int n = 0;
        for (engine::Node* child : layer->getChildren()) n += dynamic_cast<Bubble*>(child) != nullptr;
        return n;
    }
    // An absent tag gives "(none)", as the cast of a null child is null; root itself must not be
    // null.
    std::string armatureMovement(engine::Node* root, int tag) const {
        auto* armature = dynamic_cast<engine::Armature*>(root->getChildByTag(tag));
        return armature ? armature->getAnimation()->getCurrentMovementID() : "(none)";
    }
    void tapProp(int tag) { tapNode(h, hudNode(scene, tag)); }
    // Idle is tested before each step, so an idle layer gets no frame; a shot has made it busy by
    // the time release() returns. The frame limit turns a stuck layer into a failed check instead
    // of an endless loop.
    bool stepUntilIdle(int frames = 120) {
        for (int i = 0; i < frames && !layer->isIdle(); ++i) h.step();
        return layer->isIdle();
    }
};

// --- flight, snap and pops -----------------------------------------------------

TEST_F(BubbleShotTest, AShotStraightUpOnLayoutZeroTouchesAtTheSixthFrameAndPopsSixteenTwice) {
    // The loaded 1 joins the fifteen 1s in rows 5 to 9 of layout 0 (5 + 4 + 3 + 2 + 1), which
    // makes the sixteen.
    start(3, 1);
    Bubble* shot = layer->getReady();
    EXPECT_EQ(shot->getType(), 1);
    EXPECT_TRUE(layer->isIdle());
    release(h, kStraightUp);
    // Five frames, then one: the last position before contact is pinned, so a change in speed or
    // touch distance fails here.
    h.step(5);
    EXPECT_EQ(countOf(effects(), look::kHitSound), 0);
    EXPECT_EQ(shot->getPosition(), Vec2(270, 343));
    h.step();
    EXPECT_EQ(countOf(effects(), look::kHitSound), 1);
    EXPECT_EQ(layer->getBubble(10, 4), shot);
    EXPECT_FALSE(layer->isIdle());

    h.advance(0.21f);  // the snap, then the resolve
    EXPECT_EQ(countOf(effects(), look::kRemoveSound), 32);
    for (int r = 5; r <= 10; ++r)
        for (int c = 0; c < bubbles::kColumns; ++c) EXPECT_EQ(layer->getBubble(r, c), nullptr) << r << "," << c;
    EXPECT_EQ(UserGData::getInstance()->getScore(), 0);  // pops earn nothing
    EXPECT_EQ(armatureMovement(scene->getBackground(), look::kBackgroundArmatureTag), look::kThrowMovement);
    EXPECT_EQ(armatureMovement(hud->getRoot(), look::hud::kArmature), look::kHandMovement);

    // The waiting bubble jumps onto the launcher; a new one waits.
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(layer->getReady()->getType(), 3);
    EXPECT_EQ(layer->getReady()->getPosition(), bubbles::kReadyPosition);
    EXPECT_EQ(layer->getWait()->getType(), 7);
    h.advance(2);
    EXPECT_EQ(bubbleSprites(), 63 + 1 - 16 + 2);  // the layout and the shot, less the pops; ready and wait
}

TEST_F(BubbleShotTest, TwoOfAColourStayAndNothingSounds) {
    // The shot lands at (0, 5) beside the 1 at (0, 4). Two are short of a group; three would pop.
    startOn(BubbleBoard::fromPicture({"....1....."}), 3, 1);
    release(h, kStraightUp);
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(layer->getBoard().picture()[0], "....11....");
    EXPECT_EQ(countOf(effects(), look::kRemoveSound), 0);
    EXPECT_NE(layer->getBubble(0, 5), nullptr);
    EXPECT_FALSE(layer->isPassing());
}

TEST_F(BubbleShotTest, LayoutNinesFourLooseBubblesFallForTwentyPoints) {
    BubbleBoard nine;
    // A draw of 0 turns each random cell into colour 1. The loaded 2 finds no group, so only the
    // four cells that hang from nothing leave the board.
    nine.initTheBoard(9, [] { return 0; });
    startOn(nine, 3, 2);
    std::vector<Bubble*> loose;
    for (auto cell : {bubbles::BubbleCell{5, 7}, {6, 8}, {6, 9}, {7, 8}}) loose.push_back(layer->getBubble(cell.row, cell.column));
    release(h, kStraightUp);
    h.advance(0.4f);
    EXPECT_EQ(UserGData::getInstance()->getScore(), 20);
    EXPECT_EQ(textOf(hudNode(scene, look::hud::kScoreText)), "20");
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kBestScore), 20);
    EXPECT_FALSE(h.settings()->hasPendingWrites());
    // The falling sprites are still children of the layer. After the last advance below they are
    // gone, and these pointers must not be used.
    for (Bubble* b : loose) EXPECT_EQ(b->getParent(), layer);
    // Each falls at 600 points a second to y 200, sparkles, and goes.
    h.advance(0.75f);
    for (Bubble* b : loose) {
        EXPECT_FLOAT_EQ(b->getPosition().y, 200);
        bool sparkles = false;
        for (engine::Node* child : b->getChildren()) sparkles |= dynamic_cast<engine::ParticleSystemQuad*>(child) != nullptr;
        EXPECT_TRUE(sparkles);
    }
    h.advance(0.6f);
    EXPECT_EQ(bubbleSprites(), 35 - 4 + 1 + 2);  // the board less the fallen, the shot, ready and wait
}

// --- the bomb ------------------------------------------------------------------

TEST_F(BubbleShotTest, ABombInsideTakesItsNeighboursForFivePointsEach) {
    // The bomb lands at (10, 4), where only the neighbour (9, 4) is filled. Both go, the bomb
    // included: 2 x 5 = 10 points, and 63 + 1 - 2 = 62 stay.
    storeProps(1, 0);
    start(3, 1);
    tapProp(look::hud::kBombButton);
    EXPECT_EQ(layer->getReady()->getType(), bubbles::kBomb);
    // Arming turns the loaded bubble but spends nothing yet.
    EXPECT_EQ(textOf(hudNode(scene, look::hud::kBombButton)->getChildByTag(look::hud::kBombText)), "1");
    release(h, kStraightUp);
    // The count drops at the shot.
    EXPECT_EQ(UserGData::getInstance()->getBomb(), 0);
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kBomb), 0);
    EXPECT_EQ(textOf(hudNode(scene, look::hud::kBombButton)->getChildByTag(look::hud::kBombText)), "0");
    h.advance(0.35f);
    EXPECT_EQ(UserGData::getInstance()->getScore(), 10);
    EXPECT_EQ(countOf(effects(), look::kRemoveSound), 2);
    EXPECT_EQ(layer->getBubble(10, 4), nullptr);
    EXPECT_EQ(layer->getBubble(9, 4), nullptr);
    EXPECT_EQ(layer->getBoard().count(), 62);
}

TEST_F(BubbleShotTest, ABombInTheCornerTakesItsOneNeighbourAndWhatHungFromIt) {
    // The bomb lands at (0, 0) and takes (0, 1); the 3 at (1, 1) hung from that and falls. Bomb,
    // neighbour and fallen bubble give 3 x 5 = 15 points.
    storeProps(1, 0);
    startOn(BubbleBoard::fromPicture({".3........", " .3......."}), 3, 1);
    tapProp(look::hud::kBombButton);
    release(h, Vec2(27, 818));
    h.advance(0.7f);
    EXPECT_EQ(UserGData::getInstance()->getScore(), 15);
    EXPECT_EQ(layer->getBoard().count(), 0);
    // Row 0 is empty: the level is cleared.
    EXPECT_TRUE(layer->isPassing());
    EXPECT_GT(hud->getTime(), 59.7f);
}

// --- the game's end at the dead line ---------------------------------------------

TEST_F(BubbleShotTest, ASnapIntoRowElevenEndsTheGameAtOnce) {
    // Rows 0 to 10 are full, so the shot can only be stored in row 11, the last one.
    startOn(bubbles_test::filledTo(10), 3, 1);
    release(h, kStraightUp);
    h.step(5);
    EXPECT_TRUE(layer->isGameOver());
    // The shot is stored but not moved to its cell, and no reload follows: getReady() still gives
    // it.
    EXPECT_EQ(layer->getBubble(11, 4), layer->getReady());
    EXPECT_EQ(layer->getReady()->getPosition(), Vec2(270, 343));  // where it hit
    EXPECT_EQ(countOf(effects(), look::kEndingSound), 1);
    EXPECT_TRUE(h.logContains("function:showInsertStatic"));
    EXPECT_NE(h.findAll([](engine::Node* n) { return dynamic_cast<GameoverPLayer*>(n) != nullptr; }).size(), 0u);
    const float time = hud->getTime();
    h.advance(1);
    EXPECT_EQ(hud->getTime(), time);  // the scene is paused
    EXPECT_EQ(countOf(effects(), look::kRemoveSound), 0);
}

// --- the level clear -------------------------------------------------------------

TEST_F(BubbleShotTest, ClearingTheBoardRefillsTheClockAndFliesTheNextLayoutIn) {
    startOn(BubbleBoard::fromPicture({"....11...."}), 3, 1);
    // Time must run down first, or a refilled clock could not be told from one that was left
    // alone.
    h.advance(10);
    release(h, kStraightUp);
    h.advance(0.6f);
    EXPECT_TRUE(layer->isPassing());
    EXPECT_FALSE(layer->isIdle());
    EXPECT_GT(hud->getTime(), 59.8f);  // refilled
    EXPECT_EQ(countOf(effects(), look::kClearSound), 1);
    EXPECT_NE(layer->getChildByName(look::kDragon), nullptr);

    for (int i = 0; i < 120 && layer->isPassing(); ++i) h.step();  // the banner's 1.5 s
    EXPECT_FALSE(layer->isPassing());
    // The layer counts levels from 0, the stored level from 1: layer level 1 is level 2 in the
    // data, the settings and the label.
    EXPECT_EQ(layer->getLevel(), 1);
    EXPECT_EQ(layer->getBoard().count(), 23);
    EXPECT_EQ(UserGData::getInstance()->getLevel(), 2u);
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kMaxLevel), 2);
    h.step();
    EXPECT_EQ(textOf(hudNode(scene, look::hud::kLevelText)), "2");
    EXPECT_EQ(layer->getChildByName(look::kDragon), nullptr);
    // Touch opens when the first bubble of the fly-in lands.
    EXPECT_FALSE(layer->isTouchEnabled());
    h.advance(0.45f);
    EXPECT_TRUE(layer->isTouchEnabled());
}

TEST_F(BubbleShotTest, AfterTheTenthLayoutTheBoardStaysEmptyAndShotsStickToTheCeiling) {
    // Level 9 is the last with a layout. Clearing it moves the level to 10, which places no
    // bubbles, and passing stays true. The rest draw of 3 gives the later shots one colour, so
    // that three of them make a group.
    startOn(BubbleBoard::fromPicture({"....11...."}), 3, 1, drawOf(3));
    layer->setLevel(9);
    release(h, kStraightUp);
    h.advance(2.5f);
    EXPECT_EQ(layer->getLevel(), 10);
    EXPECT_TRUE(layer->isPassing());
    EXPECT_EQ(layer->getBoard().count(), 0);
    ASSERT_TRUE(stepUntilIdle());
    ASSERT_TRUE(layer->isTouchEnabled());  // a pop's fade opened it
    release(h, kStraightUp);
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(layer->getBoard().picture()[0], "....3.....");
    // Two more of that colour pop and leave row 0 empty, but no clear follows.
    for (int shot = 0; shot < 2; ++shot) {
        h.advance(0.3f);
        release(h, kStraightUp);
        ASSERT_TRUE(stepUntilIdle());
    }
    h.advance(0.5f);
    EXPECT_EQ(layer->getBoard().count(), 0);
    EXPECT_EQ(countOf(effects(), look::kRemoveSound), 3 + 3);
    EXPECT_EQ(countOf(effects(), look::kClearSound), 1);
    EXPECT_EQ(layer->getLevel(), 10);
    EXPECT_EQ(layer->getChildByName(look::kDragon), nullptr);
}

// --- releases while the layer is busy (mended) -------------------------------------

TEST_F(BubbleShotTest, AReleaseDuringTheSnapDoesNothingEvenWhenAFadeOpenedTouch) {
    // The loaded 5 reaches (5, 0) and joins the 5s at (4, 1), (3, 1) and (2, 2). Their fades still
    // run when the next shot flies, and a fade that ends turns touch on, so touch alone does not
    // mean that the layer will take a shot.
    start(3, 5);
    release(h, Vec2(60, 600));  // four pop at (5, 0); their fades end 0.15 to 0.3 s later
    ASSERT_TRUE(stepUntilIdle());
    ASSERT_EQ(countOf(effects(), look::kRemoveSound), 4);
    release(h, kStraightUp);
    // The count rises by one when the shot is stored in its cell, so the loop below stops at the
    // start of the snap.
    const int flying = layer->getBoard().count();
    for (int i = 0; i < 30 && layer->getBoard().count() == flying; ++i) h.step();
    ASSERT_EQ(layer->getBoard().count(), flying + 1);  // stored in its cell: the snap runs
    for (int i = 0; i < 11 && !layer->isTouchEnabled(); ++i) h.step();
    ASSERT_TRUE(layer->isTouchEnabled()) << "no fade ended during the snap";
    ASSERT_FALSE(layer->isIdle());
    Bubble* snapping = layer->getReady();
    release(h, kStraightUp);
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(layer->getBubble(10, 4), snapping);
    EXPECT_EQ(snapping->getPosition(), bubbles::cellCentre(10, 4));
    EXPECT_NE(layer->getReady(), snapping);
    h.advance(0.5f);
    EXPECT_EQ(layer->getBoard().count(), flying + 1);  // nothing else flew
    // One hit for each accepted shot; a third would mean that the release during the snap had
    // flown.
    EXPECT_EQ(countOf(effects(), look::kHitSound), 2);
}

TEST_F(BubbleShotTest, AReleaseDuringTheJumpDoesNothing) {
    // The 2 finds no group, so 63 + 1 = 64 stay. The loaded type changes from 2 to 3 when the jump
    // starts, before the bubble reaches the launcher.
    start(3, 2);
    release(h, kStraightUp);
    for (int i = 0; i < 30 && layer->getReady()->getType() == 2; ++i) h.step();
    ASSERT_EQ(layer->getReady()->getType(), 3);  // the jump has begun
    ASSERT_TRUE(layer->isTouchEnabled());         // the fall step opened touch
    ASSERT_FALSE(layer->isIdle());
    release(h, kStraightUp);
    h.step(10);
    EXPECT_EQ(layer->getReady()->getPosition(), bubbles::kReadyPosition);
    EXPECT_EQ(layer->getBoard().count(), 64);
    EXPECT_TRUE(layer->isIdle());
}

TEST_F(BubbleShotTest, AReleaseDuringTheClearAnimationDoesNothingAndLeavesNoOrphan) {
    // The release falls between the pops and the new layout. A bubble flown then could lose its
    // cell when the board is replaced, and the sprite count at the end would show it.
    startOn(BubbleBoard::fromPicture({"....11...."}), 3, 1);
    release(h, kStraightUp);
    h.advance(0.9f);
    ASSERT_TRUE(layer->isPassing());
    ASSERT_TRUE(layer->isTouchEnabled());  // the pops' fades opened it
    release(h, kStraightUp);
    for (int i = 0; i < 120 && layer->isPassing(); ++i) h.step();
    EXPECT_EQ(layer->getLevel(), 1);
    EXPECT_EQ(layer->getBoard().count(), 23);
    h.advance(2);
    // Layout 1's bubbles, the loaded and the waiting one: nothing else.
    EXPECT_EQ(bubbleSprites(), 23 + 2);
    EXPECT_EQ(countOf(effects(), look::kHitSound), 1);
}

TEST_F(BubbleShotTest, ASecondReleaseDuringASwapDoesNotSwapBack) {
    // The types change places at the release and the sprites travel afterwards. A second swap
    // accepted meanwhile would bring back the 1.
    start(3, 1);
    release(h, kSwapTap);
    EXPECT_EQ(layer->getReady()->getType(), 3);
    release(h, kSwapTap);
    EXPECT_EQ(layer->getReady()->getType(), 3);
    h.advance(0.15f);
    EXPECT_EQ(layer->getReady()->getPosition(), bubbles::kReadyPosition);
    EXPECT_EQ(layer->getWait()->getPosition(), bubbles::kWaitPosition);
    EXPECT_EQ(layer->getWait()->getType(), 1);
    EXPECT_EQ(armatureMovement(scene->getBackground(), look::kBackgroundArmatureTag), look::kThrowMovement);
    // Below the band and right of the swap zone: nothing but touch on.
    release(h, Vec2(300, 100));
    EXPECT_EQ(layer->getReady()->getType(), 3);
}

TEST_F(BubbleShotTest, AimingFlatOrDownwardNeitherDrawsAGuideNorShoots) {
    // (540, 320) gives no guide, while (200, 600) draws it and turns the loaded bubble. The point
    // of release decides, not the last good aim: letting go back at the flat point removes the
    // guide and nothing flies.
    start(3, 1);
    h.touchDown(540, 320);
    h.touchMove(540, 320);
    EXPECT_EQ(layer->getChildByTag(look::kGuideTag), nullptr);
    h.touchMove(200, 600);
    ASSERT_NE(layer->getChildByTag(look::kGuideTag), nullptr);
    EXPECT_GT(layer->getChildByTag(look::kGuideTag)->getChildrenCount(), 2u);
    EXPECT_FLOAT_EQ(layer->getReady()->getRotation(), bubbles::rotationToward(Vec2(200, 600)));
    h.touchUp(540, 320);
    EXPECT_EQ(layer->getChildByTag(look::kGuideTag), nullptr);
    h.step(3);
    EXPECT_EQ(layer->getReady()->getPosition(), bubbles::kReadyPosition);
    EXPECT_TRUE(layer->isIdle());
}

// --- props on the loaded bubble (mended) --------------------------------------------

TEST_F(BubbleShotTest, ArmSwapArmGivesOnePropForOneCountAndNoCountGoesBelowZero) {
    // One stored bomb must stay one: the second tap finds it waiting and leaves the loaded 3
    // alone. The count stays 1 while the 3 is shot and drops to 0 with the bomb; a tap at 0
    // neither arms nor takes it to -1.
    storeProps(1, 0);
    start(3, 1);
    tapProp(look::hud::kBombButton);
    ASSERT_EQ(layer->getReady()->getType(), bubbles::kBomb);
    release(h, kSwapTap);
    h.advance(0.15f);
    tapProp(look::hud::kBombButton);  // the bomb already waits: no second one
    EXPECT_EQ(layer->getReady()->getType(), 3);
    EXPECT_EQ(layer->getWait()->getType(), bubbles::kBomb);
    release(h, kStraightUp);
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(UserGData::getInstance()->getBomb(), 1);
    ASSERT_EQ(layer->getReady()->getType(), bubbles::kBomb);
    release(h, Vec2(60, 600));  // up the left side (the middle reaches row 10 now)
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(UserGData::getInstance()->getBomb(), 0);
    tapProp(look::hud::kBombButton);
    EXPECT_NE(layer->getReady()->getType(), bubbles::kBomb);
    EXPECT_EQ(h.settings()->getIntegerForKey(keys::kBomb), 0);
}

TEST_F(BubbleShotTest, APropDoesNotTurnTheBubbleInFlight) {
    // The tap comes two frames into the flight: the bubble is still stored as 2 and the prop is
    // not spent. The same tap works once the layer is idle.
    storeProps(0, 1);
    start(3, 2);
    Bubble* flying = layer->getReady();
    release(h, kStraightUp);
    h.step(2);
    tapProp(look::hud::kColorBubbleButton);
    EXPECT_EQ(flying->getType(), 2);
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_EQ(layer->getBoard().at(10, 4), 2);
    EXPECT_EQ(UserGData::getInstance()->getColorBubble(), 1);
    tapProp(look::hud::kColorBubbleButton);
    EXPECT_EQ(layer->getReady()->getType(), bubbles::kColorBubble);
}

TEST_F(BubbleShotTest, AColourBubbleAtTheCeilingTakesAColour) {
    // The colour bubble lands at (0, 4) beside the 4s, becomes a 4 itself, and the three pop,
    // which empties row 0.
    storeProps(0, 1);
    startOn(BubbleBoard::fromPicture({"..44......"}), 3, 1);
    // Set after startOn(), when the scripted draws for the waiting and loaded bubbles are used up.
    // With seven colours, 0.5 x 7 = 3.5, cut to 3, plus 1 gives 4.
    engine::setCRandFunction([] { return 1 << 30; });  // rand() / 2^31 = 0.5: colour 4
    tapProp(look::hud::kColorBubbleButton);
    release(h, kStraightUp);
    h.advance(0.7f);
    EXPECT_EQ(UserGData::getInstance()->getColorBubble(), 0);
    EXPECT_EQ(countOf(effects(), look::kRemoveSound), 3);
    EXPECT_TRUE(layer->isPassing());
}

}  // namespace
