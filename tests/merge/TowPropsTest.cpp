// The props both merge games share: what each press does with and without
// a count, the undo presses since the last handled touch, the video answer,
// and the end of the game.
#include <gtest/gtest.h>

#include "games/merge/TowProps.h"

namespace {

using merge::Press;
using merge::TowProps;

// The count drops when the bomb is armed, not when it hits: 2 becomes 1 on the first press, and a
// press while armed costs nothing. disarm() gives no bomb back, so the next press takes the last
// one and the one after that can only offer, leaving the bomb unarmed.
TEST(TowProps, TheBombArmsOnceAndSpendsOne) {
    TowProps props(2, 0, 0);
    EXPECT_EQ(props.pressBomb(), Press::Used);
    EXPECT_TRUE(props.bombArmed());
    EXPECT_EQ(props.pressBomb(), Press::Ignored) << "already armed";
    EXPECT_EQ(props.count(merge::kBomb), 1);
    props.disarm();
    EXPECT_EQ(props.pressBomb(), Press::Used);
    EXPECT_EQ(props.count(merge::kBomb), 0);
    props.disarm();
    EXPECT_EQ(props.pressBomb(), Press::Offer);
    EXPECT_EQ(props.offerKind(), merge::kBomb);
    EXPECT_FALSE(props.bombArmed());
}

// Rearranging has no armed state, so nothing needs resetting between presses: the count alone
// decides between Used and Offer.
TEST(TowProps, RearrangeSpendsOneOrOffers) {
    TowProps props(0, 1, 0);
    EXPECT_EQ(props.pressReorder(), Press::Used);
    EXPECT_EQ(props.count(merge::kReorder), 0);
    EXPECT_EQ(props.pressReorder(), Press::Offer);
    EXPECT_EQ(props.offerKind(), merge::kReorder);
    EXPECT_EQ(props.pressReorder(), Press::Offer) << "every press without a count offers";
}

// A used undo blocks further ones until touchHandled(), even with props left: 5 becomes 4, the
// second press is ignored, and after a touch 4 becomes 3.
TEST(TowProps, UndoActsOnTheFirstPressSinceTheLastTouchOnly) {
    TowProps props(0, 0, 5);
    EXPECT_EQ(props.pressUndo(true), Press::Used);
    EXPECT_EQ(props.pressUndo(true), Press::Ignored);
    EXPECT_EQ(props.count(merge::kUndo), 4);
    props.touchHandled();
    EXPECT_EQ(props.pressUndo(true), Press::Used);
    EXPECT_EQ(props.count(merge::kUndo), 3);
}

// The argument tells whether the undo would change the board. With false, neither the count nor
// the press counter moves, so the next real undo still counts as the first.
TEST(TowProps, AnUndoThatChangesNothingSpendsNothing) {
    TowProps props(0, 0, 2);
    EXPECT_EQ(props.pressUndo(false), Press::Ignored);
    EXPECT_EQ(props.count(merge::kUndo), 2);
    EXPECT_EQ(props.undoPresses(), 0) << "it does not count as the first press";
    EXPECT_EQ(props.pressUndo(true), Press::Used);
    EXPECT_EQ(props.count(merge::kUndo), 1);
}

// With no undo left the limit is three offers, not one use, and the fourth press is ignored.
// touchHandled() starts the three again.
TEST(TowProps, UndoWithoutACountOffersThreeTimesPerTouch) {
    TowProps props(0, 0, 0);
    for (int press = 1; press <= 3; ++press) EXPECT_EQ(props.pressUndo(true), Press::Offer) << press;
    EXPECT_EQ(props.pressUndo(true), Press::Ignored);
    EXPECT_EQ(props.offerKind(), merge::kUndo);
    props.touchHandled();
    // With a count, false gives Ignored; without one the argument plays no part.
    EXPECT_EQ(props.pressUndo(false), Press::Offer) << "offers whatever the board";
}

// answerVideo() returns the kind to reward, or 0 for none. Any answer, failed or not, clears the
// pending request, so a new reward needs another videoAsked().
TEST(TowProps, AVideoIsAnsweredOnceOnSuccessForTheOfferThatAskedIt) {
    TowProps props;
    EXPECT_EQ(props.answerVideo(true), 0) << "no video asked";
    props.pressReorder();
    props.videoAsked();
    EXPECT_TRUE(props.isVideoPending());
    EXPECT_EQ(props.answerVideo(false), 0) << "a failed video gives nothing";
    EXPECT_EQ(props.answerVideo(true), 0) << "and is not answered again";
    props.pressBomb();
    props.videoAsked();
    EXPECT_EQ(props.answerVideo(true), merge::kBomb);
    EXPECT_EQ(props.answerVideo(true), 0) << "once";
}

// The bomb and undo presses before the end each spend one, hence 2, 3 and 2 below. end() disarms
// without a refund and drops the pending video, and neither disarm() nor touchHandled() brings the
// props back to life.
TEST(TowProps, AfterTheEndNoPressDoesAnything) {
    TowProps props(3, 3, 3);
    props.pressBomb();
    props.pressUndo(true);
    props.videoAsked();
    props.end();
    EXPECT_FALSE(props.bombArmed());
    props.disarm();
    props.touchHandled();
    EXPECT_EQ(props.pressBomb(), Press::Ignored);
    EXPECT_EQ(props.pressReorder(), Press::Ignored);
    EXPECT_EQ(props.pressUndo(true), Press::Ignored);
    EXPECT_EQ(props.answerVideo(true), 0);
    EXPECT_EQ(props.count(merge::kBomb), 2);
    EXPECT_EQ(props.count(merge::kReorder), 3);
    EXPECT_EQ(props.count(merge::kUndo), 2);
}

// Valid kinds run from 1 to 3. Setting kind 7 must be dropped, and the undo count is checked
// because it is the last valid one.
TEST(TowProps, KindsOutsideThePropsHaveNoCount) {
    TowProps props(1, 2, 3);
    EXPECT_EQ(props.count(0), 0);
    EXPECT_EQ(props.count(4), 0);
    props.setCount(7, 9);
    EXPECT_EQ(props.count(merge::kUndo), 3);
}

}  // namespace
