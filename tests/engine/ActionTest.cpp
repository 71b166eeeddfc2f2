/*
 * Runs engine actions on a node in a test scene, steps frames of 1/60 s and compares the node with
 * values worked out by hand. A parameter table checks where actions end after one second; the
 * other tests look at progress midway, the frame a callback fires on, ease curves, tags and object
 * lifetimes. Tests that drive a node build a fresh Stage, so no position or running action carries
 * over between them. The frame counts rely on an action advancing on the first step after
 * runAction, so step(30) is half of a one-second move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

// A running node in a running scene, with the harness around it.
struct Stage {
    engine::testing::Harness h;
    // Borrowed: the scene holds the node after addChild, so the pointer is good only while the
    // node stays in it.
    Node* node = nullptr;
    Stage() {
        h.run(Scene::create());
        node = Node::create();
        h.runningScene()->addChild(node);
    }
};

// One row of the table. The action is made by a function because the rows are built when tests are
// registered, before a Stage exists. prepare may be null; check is called without a test and must
// be set.
struct FinalStateCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Node*)> prepare;
    std::function<void(Node*)> check;
};

// The case's name where a test prints its parameter (failures, the test list).
void PrintTo(const FinalStateCase& c, std::ostream* os) { *os << c.name; }

class ActionFinalState : public ::testing::TestWithParam<FinalStateCase> {};

TEST_P(ActionFinalState, EndsWhereItShould) {
    Stage s;
    const FinalStateCase& c = GetParam();
    // A start away from the origin tells absolute from relative actions: the same (100, 200) ends
    // at (100, 200) for MoveTo and at (110, 220) for MoveBy.
    s.node->setPosition(10, 20);
    if (c.prepare) c.prepare(s.node);
    s.node->runAction(c.make());
    // One second outlasts every row; the longest action takes 0.5 s. A new row must stay below it,
    // or the count of running actions will not be zero.
    s.h.advance(1.0f);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u) << "done actions go";
    c.check(s.node);
}

void expectAt(Node* n, float x, float y) {
    EXPECT_NEAR(n->getPositionX(), x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), y, 1e-3);
}

// Relative rows combine with the starting state: ScaleBy gives 1.5 * 2 = 3, RotateBy 10 + 270 =
// 280, and TintBy takes white to (255 - 55, 255 - 100, 255). RotateTo goes from 10 to 350 by
// turning -20, so it ends at -10, not 350. The first point of a BezierConfig is the end of the
// curve. Names become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionFinalState,
    ::testing::Values(
        FinalStateCase{"MoveTo", [] { return MoveTo::create(0.5f, Vec2(100, 200)); }, nullptr,
                       [](Node* n) { expectAt(n, 100, 200); }},
        FinalStateCase{"MoveBy", [] { return MoveBy::create(0.5f, Vec2(100, 200)); }, nullptr,
                       [](Node* n) { expectAt(n, 110, 220); }},
        FinalStateCase{"JumpTo", [] { return JumpTo::create(0.5f, Vec2(50, 60), 30, 2); }, nullptr,
                       [](Node* n) { expectAt(n, 50, 60); }},
        FinalStateCase{"JumpBy", [] { return JumpBy::create(0.5f, Vec2(50, 60), 30, 2); }, nullptr,
                       [](Node* n) { expectAt(n, 60, 80); }},
        FinalStateCase{"BezierTo",
                       [] { return BezierTo::create(0.5f, BezierConfig{{300, 400}, {0, 400}, {300, 0}}); }, nullptr,
                       [](Node* n) { expectAt(n, 300, 400); }},
        FinalStateCase{"BezierBy",
                       [] { return BezierBy::create(0.5f, BezierConfig{{300, 400}, {0, 400}, {300, 0}}); }, nullptr,
                       [](Node* n) { expectAt(n, 310, 420); }},
        FinalStateCase{"ScaleTo", [] { return ScaleTo::create(0.5f, 2, 3); }, nullptr,
                       [](Node* n) {
                           EXPECT_FLOAT_EQ(n->getScaleX(), 2);
                           EXPECT_FLOAT_EQ(n->getScaleY(), 3);
                       }},
        FinalStateCase{"ScaleBy", [] { return ScaleBy::create(0.5f, 2); }, [](Node* n) { n->setScale(1.5f); },
                       [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3); }},
        FinalStateCase{"RotateToTakesTheShortWay", [] { return RotateTo::create(0.5f, 350); },
                       [](Node* n) { n->setRotation(10); },
                       [](Node* n) { EXPECT_NEAR(n->getRotation(), -10, 1e-3); }},
        FinalStateCase{"RotateBy", [] { return RotateBy::create(0.5f, 270); }, [](Node* n) { n->setRotation(10); },
                       [](Node* n) { EXPECT_NEAR(n->getRotation(), 280, 1e-3); }},
        FinalStateCase{"FadeIn", [] { return FadeIn::create(0.5f); }, [](Node* n) { n->setOpacity(0); },
                       [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        FinalStateCase{"FadeOut", [] { return FadeOut::create(0.5f); }, nullptr,
                       [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        FinalStateCase{"FadeTo", [] { return FadeTo::create(0.5f, 100); }, nullptr,
                       [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        FinalStateCase{"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); }, nullptr,
                       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        FinalStateCase{"TintBy", [] { return TintBy::create(0.5f, -55, -100, 0); }, nullptr,
                       [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(200, 155, 255)); }},
        FinalStateCase{"BlinkRestoresVisibility", [] { return Blink::create(0.5f, 3); }, nullptr,
                       [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        FinalStateCase{"Place", [] { return Place::create(Vec2(5, 6)); }, nullptr, [](Node* n) { expectAt(n, 5, 6); }},
        FinalStateCase{"Hide", [] { return Hide::create(); }, nullptr,
                       [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        FinalStateCase{"Show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); },
                       [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        FinalStateCase{"ToggleVisibility", [] { return ToggleVisibility::create(); }, nullptr,
                       [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        FinalStateCase{"Eased", [] { return EaseBounceOut::create(MoveTo::create(0.5f, Vec2(70, 80))); }, nullptr,
                       [](Node* n) { expectAt(n, 70, 80); }},
        FinalStateCase{"Reversed", [] { return Sequence::create(MoveBy::create(0.2f, Vec2(30, 40)),
                                                               MoveBy::create(0.2f, Vec2(30, 40))->reverse(),
                                                               nullptr); },
                       nullptr, [](Node* n) { expectAt(n, 10, 20); }}),
    [](const ::testing::TestParamInfo<FinalStateCase>& info) { return std::string(info.param.name); });

TEST(Action, ProgressFollowsTimeAndTheTimeScale) {
    Stage s;
    s.node->runAction(MoveTo::create(1.0f, Vec2(60, 0)));
    // 30 frames are 0.5 s, half of the way to 60.
    s.h.step(30);
    EXPECT_NEAR(s.node->getPositionX(), 30, 1e-3);
    // At double speed 15 frames count as 0.5 s, just enough to finish the remaining half.
    s.h.director()->getScheduler()->setTimeScale(2.0f);
    s.h.step(15);
    EXPECT_NEAR(s.node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Action, MovesByADeltaStackWithEachOtherAndWithSetPosition) {
    Stage s;
    s.node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    s.node->runAction(MoveBy::create(1.0f, Vec2(0, 120)));
    s.h.step(30);
    expectAt(s.node, 30, 60);
    // The shift is made while both moves run. They must add to the current position: x is 30 +
    // 1000, then 30 more, giving 1060. A move that wrote its start plus progress would lose the
    // 1000.
    s.node->setPosition(s.node->getPosition() + Vec2(1000, 0));
    s.h.step(30);
    expectAt(s.node, 1060, 120);
    // A jump hops above its line and lands on it.
    s.node->setPosition(0, 0);
    // A single jump peaks halfway: after 30 frames x is 30 and the height is the full 40.
    s.node->runAction(JumpBy::create(1.0f, Vec2(60, 0), 40, 1));
    s.h.step(30);
    expectAt(s.node, 30, 40);
}

TEST(Action, SequenceSpawnRepeatAndSpeedTiming) {
    Stage s;
    std::vector<std::string> calls;
    // what is copied into the callback, since it runs long after mark has returned; calls is
    // shared by reference.
    auto mark = [&](const char* what) { return CallFunc::create([&, what] { calls.push_back(what); }); };
    s.node->runAction(Sequence::create(mark("start"), DelayTime::create(0.5f), mark("half"),
                                       MoveBy::create(0.5f, Vec2(60, 0)), mark("end"), nullptr));
    // An instant action at the head of a sequence fires on the very first frame, and the delay
    // after it already uses that frame.
    s.h.step(1);
    EXPECT_EQ(calls, std::vector<std::string>({"start"}));
    // Frame 30 completes the 0.5 s delay, so "half" comes exactly here and the move fills the next
    // 30 frames.
    s.h.step(29);
    EXPECT_EQ(calls, std::vector<std::string>({"start", "half"}));
    s.h.step(30);
    EXPECT_EQ(calls, std::vector<std::string>({"start", "half", "end"}));
    EXPECT_NEAR(s.node->getPositionX(), 60, 1e-3);

    // This spawn and the sequence below are never run; only the durations they compute are read. A
    // spawn takes the longest part, a sequence the sum, 0.25 + 0.5.
    auto* spawn = Spawn::create(MoveBy::create(0.25f, Vec2(10, 0)), RotateBy::create(1.0f, 90), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f) << "as long as its longest part";
    auto* seq = Sequence::createWithTwoActions(DelayTime::create(0.25f), DelayTime::create(0.5f));
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.75f);

    int repeats = 0;
    // Three rounds of 0.1 s end after 0.3 s; the rest of the second shows that no fourth round
    // follows.
    s.node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++repeats; }), nullptr), 3));
    s.h.advance(1.0f);
    EXPECT_EQ(repeats, 3);

    int forever = 0;
    auto* loop = RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++forever; }), nullptr));
    s.node->runAction(loop);
    // One second holds four rounds of 0.25 s, the last one ending on the final frame.
    s.h.advance(1.0f);
    EXPECT_EQ(forever, 4);
    EXPECT_FALSE(loop->isDone());
    // The loop never finishes by itself, so it has to be stopped for the count of running actions
    // to be zero at the end.
    s.node->stopAction(loop);

    s.node->setPosition(0, 0);
    // Speed 2 fits the one-second move into 30 frames.
    s.node->runAction(Speed::create(MoveBy::create(1.0f, Vec2(60, 0)), 2.0f));
    s.h.step(30);
    EXPECT_NEAR(s.node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Action, CallbacksInsideCompositesFireOnTheFrameOfTheirTime) {
    struct Case {
        float before, after;
        int frame;
    };
    // The expected frame is before * 60, such as 0.3 * 60 = 18 or 1.1 * 60 = 66. The second delay
    // changes the share of the whole at which the callback sits, for example 0.25 of 2.25 s, so a
    // rounding error in that split would show as a frame early or late.
    const Case cases[] = {{0.3f, 0.7f, 18}, {0.5f, 0.5f, 30}, {0.7f, 1.3f, 42}, {1.1f, 0.2f, 66}, {0.25f, 2.0f, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Stage s;
        int frame = 0, firedAt = -1;
        s.node->runAction(Sequence::create(DelayTime::create(c.before), CallFunc::create([&] { firedAt = frame; }),
                                           DelayTime::create(c.after), nullptr));
        // The callback reads this loop's counter by reference, so frames count from 1. If it never
        // fires, firedAt stays -1.
        for (frame = 1; frame <= 100; ++frame) s.h.step();
        EXPECT_EQ(firedAt, c.frame);
    }
    Stage s;
    int frame = 0;
    std::vector<int> frames;
    s.node->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { frames.push_back(frame); }),
                                        nullptr),
                       10));
    // Each round takes 6 frames, so ten rounds must end on frame 60 with no drift adding up; the
    // ten extra frames would reveal an eleventh call.
    for (frame = 1; frame <= 70; ++frame) s.h.step();
    EXPECT_EQ(frames, std::vector<int>({6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
}

TEST(Action, EasesStartAtZeroEndAtOneAndShapeTheMiddle) {
    struct EaseCase {
        const char* name;
        // The curve is asked directly through ease(t); none of these actions runs on a node.
        ActionEase* ease;
        float middle;  // eased value at t = 0.5
    };
    engine::testing::Harness h;
    auto base = [] { return MoveBy::create(1, Vec2(1, 0)); };
    // The middles follow from the formulas: rate 2 gives 0.5^2 = 0.25 in and 0.5^(1/2) = 0.7071
    // out, and ExpoIn gives 2^-5 = 0.03125. From Sine on, each In and Out pair mirrors and adds up
    // to 1, as -0.0876975 and 1.0876975 do for Back, while the InOut curves cross at 0.5.
    const std::vector<EaseCase> cases = {
        {"EaseIn", EaseIn::create(base(), 2), 0.25f},
        {"EaseOut", EaseOut::create(base(), 2), 0.70710678f},
        {"EaseInOut", EaseInOut::create(base(), 2), 0.5f},
        {"SineIn", EaseSineIn::create(base()), 0.29289322f},
        {"SineOut", EaseSineOut::create(base()), 0.70710678f},
        {"SineInOut", EaseSineInOut::create(base()), 0.5f},
        {"ExpoIn", EaseExponentialIn::create(base()), 0.03125f},
        {"ExpoOut", EaseExponentialOut::create(base()), 0.96875f},
        {"ExpoInOut", EaseExponentialInOut::create(base()), 0.5f},
        {"BackIn", EaseBackIn::create(base()), -0.0876975f},
        {"BackOut", EaseBackOut::create(base()), 1.0876975f},
        {"BounceIn", EaseBounceIn::create(base()), 0.234375f},
        {"BounceOut", EaseBounceOut::create(base()), 0.765625f},
        {"ElasticIn", EaseElasticIn::create(base()), -0.015625f},
        {"ElasticOut", EaseElasticOut::create(base()), 1.015625f},
        {"QuadIn", EaseQuadraticActionIn::create(base()), 0.25f},
        {"QuadOut", EaseQuadraticActionOut::create(base()), 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.ease, nullptr);
        EXPECT_NEAR(c.ease->ease(0), 0, 1e-5);
        EXPECT_NEAR(c.ease->ease(1), 1, 1e-5);
        EXPECT_NEAR(c.ease->ease(0.5f), c.middle, 1e-4);
        EXPECT_FLOAT_EQ(c.ease->getDuration(), 1);
        Action* copy = c.ease->clone();
        ASSERT_NE(copy, nullptr);
        // The wrapped MoveBy can be reversed, so a result is due here; a MoveTo gives null, as the
        // next test shows.
        Action* back = c.ease->reverse();
        ASSERT_NE(back, nullptr);
    }
}

TEST(Action, TagsAndQueries) {
    Stage s;
    Action* a = MoveBy::create(1, Vec2(1, 0));
    a->setTag(5);
    s.node->runAction(a);
    // An untagged action beside the tagged one shows that stopping by tag leaves others running.
    s.node->runAction(DelayTime::create(1));
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(s.node->getActionByTag(5), a);
    s.node->stopActionByTag(5);
    EXPECT_EQ(s.node->getActionByTag(5), nullptr);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 1u);
    s.node->stopAllActions();
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    // An absolute move does not know where it would go back to, so it returns null and logs the
    // reason.
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
    EXPECT_TRUE(s.h.logContains("no reverse"));
}

// Reports its own destruction through the flag. The destructor writes without a null check, so
// destroyed must be set before the node can die.
struct Mortal : Node {
    bool* destroyed = nullptr;
    ~Mortal() override { *destroyed = true; }
};

TEST(Action, StoppingFromInsideACallbackIsSafeAndRemovedNodesLiveUntilTheStepEnds) {
    // Declared before the Stage so that it outlives any node the scene may still hold.
    bool destroyed = false;
    Stage s;
    Node* other = Node::create();
    s.h.runningScene()->addChild(other);
    other->runAction(MoveBy::create(1, Vec2(60, 0)));
    // new leaves one reference with the creator and addChild adds the scene's. Once the first is
    // released, removal from the scene would destroy the node unless the engine kept it for the
    // rest of the step.
    auto* victim = new Mortal();
    victim->destroyed = &destroyed;
    s.h.runningScene()->addChild(victim);
    victim->release();  // the scene holds it
    bool aliveInStep = false;
    int after = 0;
    victim->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] {
            other->stopAllActions();
            victim->removeFromParent();  // cleanup stops this very sequence
            aliveInStep = !destroyed && victim->getNumberOfRunningActions() == 0;
        }),
        CallFunc::create([&] { ++after; }), nullptr));
    // A second action on the same node, so the zero count seen in the callback proves that removal
    // clears more than the running sequence.
    victim->runAction(MoveBy::create(1, Vec2(1, 0)));
    // Six frames are the 0.1 s delay, so the callback fires in the last of them.
    s.h.step(6);
    EXPECT_TRUE(aliveInStep);
    EXPECT_TRUE(destroyed) << "released once the step is over";
    s.h.step(6);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    // The other node moves one unit a frame and had already taken its sixth step when it was
    // stopped; the six later frames add nothing.
    EXPECT_NEAR(other->getPositionX(), 6, 1e-3);

    // RemoveSelf removes the node at its place in the sequence.
    RefPtr<Node> n(Node::create());
    s.h.runningScene()->addChild(n.get());
    n->runAction(Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(), nullptr));
    // The 0.1 s fade needs six frames. After five the node is still in the scene; the sixth
    // completes the fade and removes the node in the same frame.
    s.h.step(5);
    EXPECT_NE(n->getParent(), nullptr);
    s.h.step(1);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST(Action, ActionsStartedDuringTheActionStepWaitForTheNextFrame) {
    Stage s;
    // The move is added while actions are being stepped. It must not advance in that step: x stays
    // 0, then the next frame adds 60 / 60 = 1.
    s.node->runAction(CallFunc::create([&] { s.node->runAction(MoveBy::create(1, Vec2(60, 0))); }));
    s.h.step(1);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 0);
    s.h.step(1);
    EXPECT_NEAR(s.node->getPositionX(), 1, 1e-3);
    // A node keeps itself alive while it has actions.
    Node* loose = Node::create();
    // The node is in no scene, so the extra reference comes from the running action alone.
    const unsigned before = loose->getReferenceCount();
    loose->runAction(DelayTime::create(1));
    EXPECT_EQ(loose->getReferenceCount(), before + 1);
}

}  // namespace
