/*
 * Drives a scheduler by hand in fixed steps of a sixtieth of a second and checks which callbacks
 * ran, in what order and on which frame. Callbacks write to locals of the test, and the assertions
 * compare these logs with exact values. Each test builds a Harness first; all but one then update
 * a Scheduler of their own, while the remaining one goes through a node and steps the Harness.
 * Expected frames are time divided by step, so half a second is 30 frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"

namespace {

using engine::kRepeatForever;
using engine::Node;
using engine::RefPtr;
using engine::Scheduler;

constexpr float kFrame = 1.0f / 60;

struct TimingCase {
    const char* name;
    // Seconds between calls; 0 means a call on each frame.
    float interval;
    // Calls after the first one, so a repeat of 2 gives three calls and 0 gives one.
    unsigned int repeat;
    // Seconds until the first call. When it is 0, the first call waits for one interval instead.
    float delay;
    int frames;
    std::vector<int> expectedFrames;  // frames (1-based) on which the callback runs
};

// The case's name where a test prints its parameter (failures, the test list).
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class SchedulerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SchedulerTiming, CallsComeOnTheExpectedFrames) {
    engine::testing::Harness h;
    const TimingCase& c = GetParam();
    Scheduler s;
    RefPtr<Node> target(Node::create());
    // Declared outside the loop because the callback reads it by reference to log the frame being
    // run.
    int frame = 0;
    std::vector<int> calls;
    s.schedule([&](float) { calls.push_back(frame); }, target.get(), c.interval, c.repeat, c.delay, false, "t");
    for (frame = 1; frame <= c.frames; ++frame) s.update(kFrame);
    EXPECT_EQ(calls, c.expectedFrames);
    const bool finite = c.repeat != kRepeatForever;
    // The finite test comes first so that repeat + 1 is computed only for real counts. If calls
    // are missing, the comparison above has already failed and this check is skipped.
    if (finite && calls.size() == c.repeat + 1) {
        EXPECT_FALSE(s.isScheduled("t", target.get())) << "done timers go";
    }
}

// In DelayThenInterval the delay replaces the first interval: 1 s is frame 60, then 0.25 s is 15
// frames more, giving 75 and not 75 and 90. The frame counts leave room after the last expected
// call, so an extra call soon after it would show up.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    ::testing::Values(TimingCase{"EveryFrame", 0, kRepeatForever, 0, 3, {1, 2, 3}},
                      TimingCase{"OnceNextFrame", 0, 0, 0, 5, {1}},
                      TimingCase{"HalfSecond", 0.5f, kRepeatForever, 0, 61, {30, 60}},
                      TimingCase{"RepeatTwoGivesThreeCalls", 0.5f, 2, 0, 150, {30, 60, 90}},
                      TimingCase{"OnceAfterDelay", 0, 0, 1.0f, 90, {60}},
                      TimingCase{"DelayThenInterval", 0.25f, 1, 1.0f, 120, {60, 75}},
                      TimingCase{"RepeatZeroAfterInterval", 0.1f, 0, 0, 30, {6}}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(Scheduler, ShortIntervalsCatchUpAndGetTheIntervalAsDelta) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> target(Node::create());
    std::vector<float> deltas;
    s.schedule([&](float dt) { deltas.push_back(dt); }, target.get(), 0.005f, false, "fast");
    for (int i = 0; i < 6; ++i) s.update(kFrame);  // 0.1 s of frames
    // One frame of about 16.7 ms holds three 5 ms intervals, and the remainder must carry over:
    // 0.1 / 0.005 is 20 calls, while dropping remainders would give only 18.
    EXPECT_EQ(deltas.size(), 20u);
    for (float dt : deltas) EXPECT_FLOAT_EQ(dt, 0.005f);
}

TEST(Scheduler, SchedulingAKeyAgainUpdatesItInPlace) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> target(Node::create());
    std::vector<std::string> calls;
    s.schedule([&](float) { calls.push_back("first"); }, target.get(), 1.0f, false, "k");
    for (int i = 0; i < 10; ++i) s.update(kFrame);
    s.schedule([&](float) { calls.push_back("second"); }, target.get(), 0.5f, false, "k");
    // 10 frames before the change and 20 after make 30, or 0.5 s. Had the elapsed time restarted,
    // only 0.33 s would have passed and nothing would have fired.
    for (int i = 10; i < 30; ++i) s.update(kFrame);
    // One timer only; it kept its elapsed time and fired at 0.5 s.
    EXPECT_EQ(calls, std::vector<std::string>({"second"}));
}

TEST(Scheduler, UpdatesRunInPriorityOrderBeforeTimersWithTheScaledDelta) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create()), d(Node::create());
    std::vector<std::string> order;
    std::vector<float> deltas;
    // Scheduled first on purpose, so running last can't come from the order of registration.
    s.schedule([&](float dt) { order.push_back("timer"); deltas.push_back(dt); }, d.get(), 0, false, "t");
    s.scheduleUpdate(a.get(), 5, false, [&](float) { order.push_back("p5"); });
    s.scheduleUpdate(b.get(), -1, false, [&](float dt) { order.push_back("p-1"); deltas.push_back(dt); });
    s.scheduleUpdate(c.get(), 0, false, [&](float) { order.push_back("p0"); });
    s.setTimeScale(2.0f);
    s.update(kFrame);
    EXPECT_EQ(order, std::vector<std::string>({"p-1", "p0", "p5", "timer"}));
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_FLOAT_EQ(deltas[0], 2 * kFrame);
    EXPECT_FLOAT_EQ(deltas[1], 2 * kFrame);
}

TEST(Scheduler, TimeScaleShortensTimers) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> target(Node::create());
    int frame = 0, firedAt = 0;
    s.schedule([&](float) { firedAt = frame; }, target.get(), 0.5f, 0, 0, false, "t");
    s.setTimeScale(2.0f);
    for (frame = 1; frame <= 20; ++frame) s.update(kFrame);
    // Each frame counts as 2/60 s, so 0.5 s is reached after 15 frames instead of 30.
    EXPECT_EQ(firedAt, 15);
}

TEST(Scheduler, ChangesFromInsideCallbacksAreSafe) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    std::vector<std::string> calls;
    // a unschedules itself, b's timer and schedules c: b is not called this
    // frame, c waits for the next frame.
    s.schedule(
        [&](float) {
            calls.push_back("a");
            s.unschedule("a", a.get());
            s.unscheduleAllForTarget(b.get());
            s.schedule([&](float) { calls.push_back("c"); }, c.get(), 0, false, "c");
        },
        a.get(), 0, false, "a");
    // Must be scheduled after a's timer, so that a runs first and can still cancel b within the
    // same frame.
    s.schedule([&](float) { calls.push_back("b"); }, b.get(), 0, false, "b");
    s.update(kFrame);
    EXPECT_EQ(calls, std::vector<std::string>({"a"}));
    s.update(kFrame);
    EXPECT_EQ(calls, std::vector<std::string>({"a", "c"}));
    // Clearing everything from inside a callback.
    s.schedule([&](float) { s.unscheduleAll(); }, a.get(), 0, false, "all");
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_FALSE(s.isScheduled("c", c.get()));
}

TEST(Scheduler, RescheduleFromOwnCallbackRearms) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> target(Node::create());
    int frame = 0;
    std::vector<int> calls;
    std::function<void(float)> once = [&](float) {
        calls.push_back(frame);
        // The timer has no repeats left here, so scheduling its own key must survive the cleanup
        // of the finished run. 0.1 s is 6 frames, hence calls on 6, 12 and 18; the third doesn't
        // schedule again.
        if (calls.size() < 3) s.schedule(once, target.get(), 0, 0, 0.1f, false, "once");
    };
    s.schedule(once, target.get(), 0, 0, 0.1f, false, "once");
    for (frame = 1; frame <= 40; ++frame) s.update(kFrame);
    EXPECT_EQ(calls, std::vector<int>({6, 12, 18}));
    EXPECT_FALSE(s.isScheduled("once", target.get()));
}

TEST(Scheduler, PausedTargetsKeepTheirTime) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> target(Node::create());
    int frame = 0;
    std::vector<int> calls;
    s.schedule([&](float) { calls.push_back(frame); }, target.get(), 0.5f, false, "t");
    // Logs negative frames to tell update calls from timer calls in the shared list.
    s.scheduleUpdate(target.get(), 0, false, [&](float) { calls.push_back(-frame); });
    s.pauseTarget(target.get());
    EXPECT_TRUE(s.isTargetPaused(target.get()));
    for (frame = 1; frame <= 40; ++frame) s.update(kFrame);
    EXPECT_TRUE(calls.empty());
    s.resumeTarget(target.get());
    // Goes on from frame 41, so frame 70 is the 30th after the resume. Time counted during the
    // pause would have made the timer fire earlier.
    for (; frame <= 70; ++frame) s.update(kFrame);
    // Updates run before timers, so frame 70 logs -70 and then 70; without the timer the last
    // entry would be -70.
    EXPECT_EQ(calls.back(), 70) << "the timer fires 0.5 s after the resume";
}

struct Mortal : Node {
    bool* destroyed = nullptr;
    // Writes through the pointer without a null check, so it must be set before the node can die.
    ~Mortal() override { *destroyed = true; }
};

TEST(Scheduler, ATargetRemovedInItsOwnCallbackLivesUntilTheCallbackEnds) {
    engine::testing::Harness h;
    bool destroyed = false;
    RefPtr<Node> parent(Node::create());
    auto* child = new Mortal();
    child->destroyed = &destroyed;
    parent->addChild(child);
    child->release();  // the parent holds the only reference
    bool aliveAfterRemoval = false;
    // The parent is in no scene, so the child is entered by hand before its timer is scheduled.
    child->onEnter();
    child->schedule(
        [&](float) {
            child->removeFromParent();
            // Tests the flag first, so getTag isn't called on a node that is already gone.
            aliveAfterRemoval = !destroyed && child->getTag() == Node::INVALID_TAG;
        },
        "suicide");
    h.step();
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(destroyed);
}

// Update entries of targets gone are kept and handed to new targets: a kept
// one must start clean (its old callback dropped when it is removed, never
// called again), also when its target goes from inside its own update.
TEST(Scheduler, UpdatesOfTargetsGoneLeaveNothingBehindForNewTargets) {
    engine::testing::Harness h;
    Scheduler s;
    RefPtr<Node> a(Node::create()), b(Node::create()), c(Node::create());
    std::vector<std::string> calls;
    auto held = std::make_shared<int>(0);  // what a's callback holds
    // Captures held by value, so its use count stays above 1 for as long as this callback exists.
    s.scheduleUpdate(a.get(), 0, false, [&calls, held](float) { calls.push_back("a"); });
    // b's update drops itself and starts c's.
    s.scheduleUpdate(b.get(), 1, false, [&](float) {
        calls.push_back("b");
        s.unscheduleUpdate(b.get());
        // Priority -1 comes before b's 1, a place this frame has already passed, so c is first
        // called on the next update.
        s.scheduleUpdate(c.get(), -1, false, [&](float) { calls.push_back("c"); });
    });
    s.update(kFrame);
    EXPECT_EQ(calls, std::vector<std::string>({"a", "b"}));
    s.unscheduleUpdate(a.get());
    s.update(kFrame);
    EXPECT_EQ(held.use_count(), 1) << "the callback of a removed update is dropped";
    EXPECT_EQ(calls, std::vector<std::string>({"a", "b", "c"}));
    EXPECT_FALSE(s.isUpdateScheduled(a.get()));
    EXPECT_FALSE(s.isUpdateScheduled(b.get()));

    // New targets take the kept entries: each gets its own callback,
    // priority and pause, and the old ones are never called again.
    calls.clear();
    // Starts paused, so the next update logs only b2 and c; a2 appears once the target is resumed,
    // last because of its priority 2.
    s.scheduleUpdate(a.get(), 2, true, [&](float) { calls.push_back("a2"); });
    s.scheduleUpdate(b.get(), -2, false, [&](float) { calls.push_back("b2"); });
    s.update(kFrame);
    EXPECT_EQ(calls, std::vector<std::string>({"b2", "c"}));
    s.resumeTarget(a.get());
    s.update(kFrame);
    EXPECT_EQ(calls, std::vector<std::string>({"b2", "c", "b2", "c", "a2"}));
}

}  // namespace
