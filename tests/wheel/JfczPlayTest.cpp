// One run as plain values: the tick, attachments at known rotations, the
// colour and line cursors, a hit, a revive, taps in flight and the win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/wheel/JfczPlay.h"

namespace {

using wheel::Attachment;
using wheel::JfczPlay;
using wheel::PlayState;
using Kind = wheel::Attachment::Kind;

const engine::Size kPin(28, 28);
const engine::Vec2 kCentre(172, 172);

// Colours 1, 2, 3 … 7, 1, 2 … in drawing order.
wheel::ColourDraw counting() {
    auto next = std::make_shared<int>(0);
    return [next](int lo, int hi) { return lo + (*next)++ % (hi - lo + 1); };
}

JfczPlay run(int level) { return JfczPlay(level, kPin, kCentre, 160, wheel::kNewSceneAngle, counting()); }

void tickTo(JfczPlay& play, int ticks) {
    while (play.ticks() < ticks) play.tick();
}

Attachment launchAt(JfczPlay& play, int tick) {
    tickTo(play, tick);
    const std::optional<int> ticket = play.tap();
    return ticket ? play.attach(*ticket) : Attachment{};
}

TEST(JfczPlay, TheTickSetsTheRotationThenTurnsTheAngle) {
    JfczPlay one = run(1);
    EXPECT_EQ(one.rotation(), 0);
    EXPECT_EQ(one.tick(), 30);
    EXPECT_EQ(one.angle(), 40);
    EXPECT_EQ(one.tick(), 40);
    JfczPlay two = run(2);
    EXPECT_EQ(two.tick(), -30);
    EXPECT_EQ(two.tick(), -40);
    JfczPlay replay(2, kPin, kCentre, 160, 250, counting());
    EXPECT_EQ(replay.tick(), -250);
}

TEST(JfczPlay, ANewRunOfLevelOne) {
    JfczPlay play = run(1);
    EXPECT_EQ(play.state(), PlayState::Playing);
    EXPECT_EQ(play.winFlag(), 1);
    EXPECT_EQ(play.launchCount(), 5);
    EXPECT_EQ(play.nextNumber(), 5);
    EXPECT_EQ(play.queueSize(), 5);
    // The disk, one start pin, five queued pins.
    EXPECT_EQ(play.colours(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(play.colourCursor(), 2);
    EXPECT_EQ(play.lineCursor(), 2);
    EXPECT_EQ(play.queueColourEntry(0), 2);
    EXPECT_EQ(play.queueNumber(0), 5);
    EXPECT_EQ(play.queueNumber(4), 1);
    EXPECT_EQ(play.text(), "L1 Playing launches 5 next 5 queue 5 rotation 0 angle 30 pins s@0");
}

TEST(JfczPlay, APinSticksAtTheBottomOfTheRotationItMeets) {
    JfczPlay play = run(1);
    const Attachment a = launchAt(play, 1);  // rotation 30: wheel angle 300
    EXPECT_EQ(a.kind, Kind::Attached);
    EXPECT_NEAR(play.angleOf(a.position), 300, 1e-3);
    EXPECT_EQ(a.number, 5);
    EXPECT_EQ(a.colourEntry, 2);  // the colour it had in the queue
    EXPECT_EQ(a.lineEntry, 2);
    EXPECT_EQ(play.launchCount(), 4);
    EXPECT_EQ(play.queueColourEntry(0), 3);
    EXPECT_EQ(play.colourCursor(), 3);
    EXPECT_EQ(play.lineCursor(), 3);
    EXPECT_EQ(launchAt(play, 4).kind, Kind::Attached);  // rotation 60: 330
    EXPECT_EQ(play.text(), "L1 Playing launches 3 next 3 queue 3 rotation 60 angle 70 pins s@0 5@300 4@330");
}

TEST(JfczPlay, AHitOnAStartPinAndTheReviveThatUndoesIt) {
    JfczPlay play = run(1);
    ASSERT_EQ(launchAt(play, 1).kind, Kind::Attached);
    // Tick 7: rotation 90, wheel angle 0, the start pin's place.
    const Attachment hit = launchAt(play, 7);
    EXPECT_EQ(hit.kind, Kind::Hit);
    EXPECT_EQ(hit.hitPin, 0);
    EXPECT_EQ(hit.number, 4);
    EXPECT_EQ(hit.colourEntry, 3);
    EXPECT_EQ(hit.lineEntry, 3);
    EXPECT_EQ(play.state(), PlayState::Hit);
    EXPECT_EQ(play.winFlag(), 0);
    EXPECT_EQ(play.wheelPins().size(), 2u);  // the hit pin never joins
    EXPECT_EQ(play.nextNumber(), 3);
    EXPECT_EQ(play.colourCursor(), 4);
    EXPECT_EQ(play.lineCursor(), 3);  // its advance undone
    EXPECT_EQ(play.launchCount(), 4);
    EXPECT_EQ(play.queueSize(), 4);
    ASSERT_TRUE(play.hitPin().has_value());
    EXPECT_FALSE(play.tap().has_value());

    EXPECT_TRUE(play.revive());
    EXPECT_EQ(play.state(), PlayState::Playing);
    EXPECT_EQ(play.winFlag(), 1);
    EXPECT_FALSE(play.hitPin().has_value());
    // The front of the queue has its number and colour again.
    EXPECT_EQ(play.nextNumber(), 4);
    EXPECT_EQ(play.queueNumber(0), 4);
    EXPECT_EQ(play.colourCursor(), 3);
    EXPECT_EQ(play.queueColourEntry(0), 3);
    EXPECT_FALSE(play.revive());
    // The wheel turns on from where it stopped.
    EXPECT_EQ(play.tick(), 100);
    const Attachment again = launchAt(play, 9);
    EXPECT_EQ(again.kind, Kind::Attached);
    EXPECT_EQ(again.number, 4);
    EXPECT_EQ(again.colourEntry, 3);
}

TEST(JfczPlay, TwoTapsInFlightAttachTwoPins) {
    JfczPlay play = run(1);
    tickTo(play, 1);
    const std::optional<int> first = play.tap();
    const std::optional<int> second = play.tap();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(play.attach(*first).kind, Kind::Attached);
    play.tick();
    const Attachment a = play.attach(*second);
    EXPECT_EQ(a.kind, Kind::Attached);
    EXPECT_EQ(a.number, 4);
    EXPECT_EQ(play.queueSize(), 3);
    // Two at one rotation: the second touches the first.
    play.tick();
    const std::optional<int> third = play.tap();
    const std::optional<int> fourth = play.tap();
    EXPECT_EQ(play.attach(*third).kind, Kind::Attached);
    const Attachment same = play.attach(*fourth);
    EXPECT_EQ(same.kind, Kind::Hit);
    EXPECT_EQ(same.hitPin, 3);
}

TEST(JfczPlay, AHitVoidsTheTapsStillInFlight) {
    JfczPlay play = run(1);
    tickTo(play, 7);
    const std::optional<int> hitting = play.tap();
    const std::optional<int> late = play.tap();
    ASSERT_EQ(play.attach(*hitting).kind, Kind::Hit);
    play.tick();
    EXPECT_EQ(play.attach(*late).kind, Kind::Ignored);
    EXPECT_EQ(play.state(), PlayState::Hit);
    EXPECT_EQ(play.nextNumber(), 4);
    EXPECT_EQ(play.queueSize(), 5);
    // Nor does a revive bring it back.
    ASSERT_TRUE(play.revive());
    EXPECT_EQ(play.attach(*late).kind, Kind::Ignored);
    EXPECT_EQ(play.queueSize(), 5);
}

TEST(JfczPlay, TheLastPinWinsSpinsFastAndVoidsTheRest) {
    JfczPlay play = run(1);
    for (int tick = 1; tick <= 4; ++tick) ASSERT_EQ(launchAt(play, tick).kind, Kind::Attached) << tick;
    tickTo(play, 5);
    const std::optional<int> last = play.tap();
    const std::optional<int> extra = play.tap();  // a tap in flight with no pin behind it
    const Attachment won = play.attach(*last);
    EXPECT_EQ(won.kind, Kind::Won);
    EXPECT_EQ(won.number, 1);
    EXPECT_EQ(play.state(), PlayState::Won);
    EXPECT_EQ(play.winFlag(), 1);
    EXPECT_EQ(play.speed(), wheel::kWinSpeed);
    EXPECT_EQ(play.launchCount(), 0);
    EXPECT_EQ(play.attach(*extra).kind, Kind::Ignored);
    EXPECT_FALSE(play.tap().has_value());
    EXPECT_FALSE(play.revive());
    EXPECT_EQ(play.wheelPins().size(), 6u);
}

TEST(JfczPlay, PulsingStartPinsAreTestedWhereTheyStand) {
    JfczPlay play = run(64);  // start pin 6 at 270°, right at the bottom at rotation 0
    ASSERT_EQ(play.startCount(), 8);
    EXPECT_EQ(play.hitAt(), 6);
    // Pulled in 20 points (the inner point) at scale 0.5: clear of the bottom.
    const engine::Vec2 inner = wheel::pulseInnerPoint(play.startPlace(6), play.wheelCentre());
    play.placeStartPin(6, inner, 0.5f);
    EXPECT_EQ(play.hitAt(), -1);
    // Grown to 1.1 there it reaches the bottom point's box again.
    play.placeStartPin(6, inner, 1.1f);
    EXPECT_EQ(play.hitAt(), 6);
    play.placeStartPin(99, inner, 0.5f);  // no such start pin: nothing changes
    EXPECT_EQ(play.hitAt(), 6);
}

}  // namespace
