/*
 * Checks how the director runs frames, keeps its stack of scenes and maps screen to design
 * coordinates. Scene changes are requests: replace, push, pop and end are carried out in a later
 * frame, after that frame's timers and actions, so most tests make a request, step the harness and
 * compare a journal of life-cycle calls. Probe scenes and nodes write that journal and report when
 * they are freed. Tick counts depend on the same order, since a scene entered during a frame has
 * missed that frame's timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Vec2;

using Journal = std::vector<std::string>;

// A scene that records its life cycle and draws, and counts touches and ticks.
struct ProbeScene : Scene {
    // Not owned, and used without a null check as soon as the scene is entered, so it must be set
    // first and outlive the scene.
    Journal* journal = nullptr;
    // Set from the destructor, which tells a freed scene from one that was merely exited. May be
    // null.
    bool* destroyed = nullptr;
    int ticks = 0;
    int touches = 0;
    // Returns an autoreleased scene. The caller has to hand it to the director or hold a reference
    // before the pool is drained, or the pointer dangles.
    static ProbeScene* make(const std::string& name, Journal* journal, bool* destroyed = nullptr) {
        auto* s = new ProbeScene();
        s->init();
        s->setName(name);
        s->journal = journal;
        s->destroyed = destroyed;
        // The timer and the listener below capture the bare pointer and hold no reference. A
        // counted reference here would keep the scene alive through its own callbacks.
        s->schedule([s](float) { ++s->ticks; }, "tick");
        auto* l = engine::EventListenerTouchOneByOne::create();
        // Counts the touch and then, through the comma operator, returns true to claim it.
        l->onTouchBegan = [s](engine::Touch*, engine::Event*) { return ++s->touches, true; };
        s->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s);
        s->autorelease();
        return s;
    }
    ~ProbeScene() override {
        if (destroyed) *destroyed = true;
    }
    // The entry is written after the base class has done its work, while exit and cleanup are
    // written before theirs. Keep this in mind when children add lines to the same journal.
    void onEnter() override {
        Scene::onEnter();
        journal->push_back("enter " + getName());
    }
    void onExit() override {
        journal->push_back("exit " + getName());
        Scene::onExit();
    }
    void cleanup() override {
        journal->push_back("cleanup " + getName());
        Scene::cleanup();
    }
    void draw(engine::Renderer*, const engine::AffineTransform&, uint32_t) override {
        journal->push_back("draw " + getName());
    }
};

// A node whose drawing and destruction run callbacks. Both are optional, and onGone marks the
// moment the memory is released, not the moment the node leaves the scene.
struct DrawProbe : Node {
    std::function<void()> onDraw;
    std::function<void()> onGone;
    ~DrawProbe() override {
        if (onGone) onGone();
    }
    void draw(engine::Renderer*, const engine::AffineTransform&, uint32_t) override {
        if (onDraw) onDraw();
    }
};

// One step has to produce the whole journal in this order. "draw A" is missing from it because the
// scene changes before drawing.
TEST(Director, OneFrameRunsTimersActionsSceneChangeSceneNotificationNodeThenTheDrain) {
    Journal j;
    engine::testing::Harness h;
    h.run(ProbeScene::make("A", &j));
    auto* note = new DrawProbe();
    note->onDraw = [&] { j.push_back("draw note"); };
    h.director()->setNotificationNode(note);
    // The director holds its own reference by now, so the one from new can be given up.
    note->release();
    j.clear();

    Node* actor = Node::create();
    h.runningScene()->addChild(actor);
    actor->runAction(engine::CallFunc::create([&] { j.push_back("action"); }));
    actor->scheduleOnce(
        [&](float) {
            j.push_back("timer");
            // Asked for inside a timer, the change still waits until this frame's actions have
            // run, so "action" comes before "exit A".
            h.director()->replaceScene(ProbeScene::make("B", &j));
            auto* temp = new DrawProbe();
            temp->onGone = [&] { j.push_back("drained"); };
            // Nothing else holds this node, so it dies when the pool is drained. That puts
            // "drained" after the last draw of the frame.
            temp->autorelease();
        },
        0, "once");
    h.step();
    EXPECT_EQ(j, Journal({"timer", "action", "exit A", "cleanup A", "enter B", "draw B", "draw note", "drained"}));
}

TEST(Director, ReplaceTakesEffectAtTheNextFrame) {
    Journal j;
    bool aGone = false;
    engine::testing::Harness h;
    h.run(ProbeScene::make("A", &j, &aGone));
    // Keeps the pointer for an identity check: right after replaceScene the running scene must
    // still be A.
    Scene* a = h.runningScene();
    h.director()->replaceScene(ProbeScene::make("B", &j));
    EXPECT_EQ(h.runningScene(), a);
    j.clear();
    h.step();
    EXPECT_EQ(h.runningScene()->getName(), "B");
    EXPECT_EQ(j, Journal({"exit A", "cleanup A", "enter B", "draw B"}));
    EXPECT_TRUE(aGone) << "the replaced scene is released";
}

// Follows A's tick count through a push and a pop. It is 10 after ten steps, 11 because the push
// frame runs its timers before the change, and still 11 after ten covered frames.
TEST(Director, PushedOverScenesPauseAndComeBackOnPop) {
    Journal j;
    engine::testing::Harness h;
    auto* a = ProbeScene::make("A", &j);
    h.run(a);  // entered after the first frame's timers
    h.step(10);
    EXPECT_EQ(a->ticks, 10);
    j.clear();

    auto* b = ProbeScene::make("B", &j);
    h.director()->pushScene(b);
    h.step();
    EXPECT_EQ(j, Journal({"exit A", "enter B", "draw B"})) << "covered, not cleaned up";
    h.step(10);
    h.tap(5, 5);
    EXPECT_EQ(a->ticks, 11) << "the covered scene's schedules are paused (after the push frame's own)";
    EXPECT_EQ(a->touches, 0) << "and its listeners";
    EXPECT_EQ(b->touches, 1);

    j.clear();
    h.director()->popScene();
    h.step();
    EXPECT_EQ(j, Journal({"exit B", "cleanup B", "enter A", "draw A"}));
    EXPECT_EQ(h.runningScene(), a);
    h.tap(5, 5);
    EXPECT_EQ(a->touches, 1);
    h.step();
    // The pop frame ran its timers before A was entered again, so the single step after the tap
    // brings the count from 11 to 12.
    EXPECT_EQ(a->ticks, 12);

    h.director()->popScene();  // the last scene: the director ends
    h.step();
    EXPECT_TRUE(h.director()->isEnded());
}

// A hall, a game pushed over it and a dialog scene pushed over the game.
// The harness goes first: its reset still reaches the journal.
struct ThreeDeep {
    Journal j;
    // Set by the scenes' destructors. Like the journal, these flags are declared before the
    // harness, so they still exist when it releases the scenes.
    bool gone[3] = {false, false, false};
    ProbeScene* scenes[3] = {};
    engine::testing::Harness h;
    // The first scene is started with run, and each later one is pushed and stepped so that it
    // really enters before the next covers it. The journal is then cleared, so a test sees only
    // what it causes itself.
    ThreeDeep() {
        const char* names[3] = {"hall", "game", "dialog"};
        for (int i = 0; i < 3; ++i) {
            scenes[i] = ProbeScene::make(names[i], &j, &gone[i]);
            if (i == 0) {
                h.run(scenes[i]);
            } else {
                h.director()->pushScene(scenes[i]);
                h.step();
            }
        }
        j.clear();
    }
};

TEST(Director, PopToRootSceneCleansUpEveryCoveredSceneAndEntersTheRoot) {
    ThreeDeep t;
    auto& h = t.h;
    EXPECT_EQ(h.director()->getSceneStackDepth(), 3u);

    // The stack is cut at once, while the running scene leaves in the next frame. That is why the
    // depth is already 1 before the step.
    h.director()->popToRootScene();
    EXPECT_EQ(h.director()->getSceneStackDepth(), 1u);
    EXPECT_EQ(t.j, Journal({"cleanup game"})) << "the covered game goes at once; the running dialog at the change";
    EXPECT_TRUE(t.gone[1]) << "nothing else holds the game: it is freed";
    h.step();
    EXPECT_EQ(t.j, Journal({"cleanup game", "exit dialog", "cleanup dialog", "enter hall", "draw hall"}));
    EXPECT_TRUE(t.gone[2]);
    EXPECT_EQ(h.runningScene(), t.scenes[0]);
    h.tap(5, 5);
    EXPECT_EQ(t.scenes[0]->touches, 1) << "the root runs again";

    t.j.clear();
    // Asking again adds no exit or enter lines and does not end the director. The step merely
    // draws the root.
    h.director()->popToRootScene();  // already at the root: nothing happens
    h.step();
    EXPECT_EQ(t.j, Journal({"draw hall"}));
    EXPECT_EQ(h.director()->getSceneStackDepth(), 1u);
    EXPECT_FALSE(h.director()->isEnded());
}

TEST(Director, ReplaceAndClearStackLeavesOnlyTheNewScene) {
    ThreeDeep t;
    auto& h = t.h;
    // The covered scenes are cleaned up from the top down, game before hall, without an exit line,
    // since they already exited when they were covered. The running dialog leaves in the next
    // frame.
    h.director()->replaceSceneAndClearStack(ProbeScene::make("new hall", &t.j));
    EXPECT_EQ(h.director()->getSceneStackDepth(), 1u);
    h.step();
    EXPECT_EQ(t.j, Journal({"cleanup game", "cleanup hall", "exit dialog", "cleanup dialog", "enter new hall",
                            "draw new hall"}));
    for (bool gone : t.gone) EXPECT_TRUE(gone);
    EXPECT_EQ(h.runningScene()->getName(), "new hall");

    h.director()->popScene();  // nothing beneath: the director ends
    h.step();
    EXPECT_TRUE(h.director()->isEnded());
}

TEST(Director, AScenePushedButNotYetRunningIsCutToo) {
    Journal j;
    bool pendingGone = false;
    engine::testing::Harness h;
    h.run(ProbeScene::make("hall", &j));
    h.director()->pushScene(ProbeScene::make("game", &j));
    h.step();
    // No step follows, so this scene is on the stack while "game" is still the running one.
    h.director()->pushScene(ProbeScene::make("pending", &j, &pendingGone));
    j.clear();
    h.director()->replaceSceneAndClearStack(ProbeScene::make("new hall", &j));
    h.step();
    EXPECT_EQ(j, Journal({"cleanup pending", "cleanup hall", "exit game", "cleanup game", "enter new hall",
                          "draw new hall"}))
        << "the pending scene never entered: it is only cleaned up";
    EXPECT_TRUE(pendingGone);
    // A null scene leaves the stack as it was and writes a log line.
    h.director()->replaceSceneAndClearStack(nullptr);
    EXPECT_TRUE(h.logContains("no scene ignored"));
    EXPECT_EQ(h.director()->getSceneStackDepth(), 1u);
}

// The first node installs the second while being drawn itself. The director must keep the first
// alive until its visit is over and free it afterwards.
TEST(Director, TheNotificationNodeMayBeReplacedDuringItsOwnVisit) {
    Journal j;
    bool firstGone = false;
    int secondDraws = 0;
    int ticksOfFirst = 0;
    engine::testing::Harness h;
    h.run(ProbeScene::make("A", &j));
    // Keeps the reference from new until the director is known to hold the node. Releasing it
    // earlier would leave the lambda below with a dangling pointer.
    auto* second = new DrawProbe();
    second->onDraw = [&] { ++secondDraws; };
    auto* first = new DrawProbe();
    first->onGone = [&] { firstGone = true; };
    // Runs once: the timers of the only frame come before the drawing in which this node is
    // replaced.
    first->schedule([&](float) { ++ticksOfFirst; }, "t");
    first->onDraw = [&, first, second] {
        h.director()->setNotificationNode(second);
        EXPECT_FALSE(firstGone) << "kept alive during its visit";
        EXPECT_FALSE(first->isRunning());
    };
    h.director()->setNotificationNode(first);
    // From here the director alone holds the first node, so replacing it must free it.
    first->release();
    EXPECT_TRUE(first->isRunning()) << "the notification node is entered";
    h.step();
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(ticksOfFirst, 1);
    EXPECT_EQ(h.director()->getNotificationNode(), second);
    second->release();
    // The frame that installed the second node did not draw it, so two more frames give exactly
    // two draws.
    h.step(2);
    EXPECT_EQ(secondDraws, 2);
}

TEST(Director, EndPurgesAtTheNextFrame) {
    Journal j;
    bool gone = false;
    engine::testing::Harness h;
    h.run(ProbeScene::make("A", &j, &gone));
    j.clear();
    // Only a request: the scene is exited, cleaned up and freed in the next frame, and isEnded()
    // stays false until then.
    h.director()->end();
    EXPECT_FALSE(h.director()->isEnded());
    h.step();
    EXPECT_TRUE(h.director()->isEnded());
    EXPECT_EQ(j, Journal({"exit A", "cleanup A"}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(h.runningScene(), nullptr);
    // Once ended, further steps no longer count as frames.
    const auto frames = h.director()->getTotalFrames();
    h.step(5);
    EXPECT_EQ(h.director()->getTotalFrames(), frames);
}

// Runs the same checks on three kinds of transition. At 60 frames a second 0.5 s takes 30 frames:
// one step starts the transition, 29 leave it running, and one more makes B the running scene.
TEST(Director, TransitionsRunTheirTimeThenSwap) {
    struct Case {
        const char* name;
        std::function<Scene*(Scene*)> make;
    };
    const std::vector<Case> cases = {
        {"plain", [](Scene* s) -> Scene* { return engine::TransitionScene::create(0.5f, s); }},
        {"fade", [](Scene* s) -> Scene* { return engine::TransitionFade::create(0.5f, s); }},
        {"fadeTR", [](Scene* s) -> Scene* { return engine::TransitionFadeTR::create(0.5f, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        bool aGone = false;
        // A fresh harness for each case, declared after the journal and the flag, so that it goes
        // before them while scenes may still write to both.
        engine::testing::Harness h;
        auto* a = ProbeScene::make("A", &j, &aGone);
        h.run(a);
        auto* b = ProbeScene::make("B", &j);
        j.clear();
        h.director()->replaceScene(c.make(b));
        h.step();
        ASSERT_GE(j.size(), 2u);
        // The incoming scene is entered before the first frame of the transition is drawn, and the
        // outgoing one is still drawn in it.
        EXPECT_EQ(j[0], "enter B");
        EXPECT_EQ(j[1], "draw A");
        EXPECT_TRUE(a->isRunning()) << "the outgoing scene keeps running";
        h.tap(5, 5);
        EXPECT_EQ(a->touches + b->touches, 0) << "no touches during the transition";

        j.clear();
        h.step(29);
        // Until the swap the transition itself is the running scene, although B has been entered
        // and its timers run.
        EXPECT_NE(h.runningScene(), b);
        h.step();  // 0.5 s after the transition began
        EXPECT_EQ(h.runningScene(), b);
        EXPECT_EQ(j.front(), "draw A");
        EXPECT_EQ(std::count(j.begin(), j.end(), "enter B"), 0) << "no second onEnter";
        EXPECT_NE(std::find(j.begin(), j.end(), "exit A"), j.end());
        EXPECT_NE(std::find(j.begin(), j.end(), "cleanup A"), j.end());
        EXPECT_TRUE(aGone);
        h.tap(5, 5);
        EXPECT_EQ(b->touches, 1);
        // The starting frame ran its timers before B was entered, so the count is 29 + 1 = 30 and
        // not 31.
        EXPECT_EQ(b->ticks, 30) << "the incoming scene ran during the transition";
    }
}

// A scene replaced before it ever ran: the action its child started while
// off screen (paused, the child retained by the action manager) is stopped,
// so the child goes with the scene, also when a transition brought it.
TEST(Director, AReplacedSceneThatNeverRanLeavesNoNodeBehind) {
    for (const bool throughTransition : {false, true}) {
        SCOPED_TRACE(throughTransition ? "through a transition" : "directly");
        Journal j;
        engine::testing::Harness h;
        h.run(ProbeScene::make("hall", &j));
        bool childGone = false;
        auto* never = ProbeScene::make("never shown", &j);
        auto* child = new DrawProbe();
        // Created with new instead of a create function, so init and autorelease are called by
        // hand. After addChild the parent keeps the child alive.
        child->init();
        child->autorelease();
        child->onGone = [&childGone] { childGone = true; };
        never->addChild(child);
        // The node is not running, so this action cannot advance or finish by itself. Only
        // stopping it lets go of the child.
        child->runAction(engine::MoveBy::create(2.0f, Vec2(0, 100)));
        Scene* first = never;
        if (throughTransition) first = engine::TransitionFade::create(1.0f, never);
        // Two requests without a frame between them: the second displaces the first before it was
        // ever entered.
        h.director()->replaceScene(first);
        h.director()->replaceScene(ProbeScene::make("shown", &j));
        h.step(3);
        EXPECT_EQ(h.runningScene()->getName(), "shown");
        EXPECT_TRUE(childGone) << "the paused action kept the child of a scene that never ran";
    }
}

// Cuts a one-second fade short after a single frame, when both A and B are entered. Both have to
// be exited although neither is the running scene.
TEST(Director, ATransitionReplacedBeforeItEndsTakesBothScenesOut) {
    Journal j;
    engine::testing::Harness h;
    // The references keep A and B alive after the director drops them, so that isRunning() can
    // still be asked.
    RefPtr<ProbeScene> a(ProbeScene::make("A", &j));
    h.run(a.get());
    RefPtr<ProbeScene> b(ProbeScene::make("B", &j));
    h.director()->replaceScene(engine::TransitionFade::create(1.0f, b.get()));
    h.step();
    h.director()->replaceScene(ProbeScene::make("C", &j));
    j.clear();
    h.step();
    EXPECT_EQ(h.runningScene()->getName(), "C");
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    // Touches are off during a transition. One that is cut short must leave the dispatcher
    // enabled, or the next scene would get no input.
    EXPECT_TRUE(h.director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(j.back(), "draw C");
}

TEST(Director, VisibleSizeFollowsTheResolutionPolicy) {
    struct Case {
        engine::ResolutionPolicy policy;
        engine::Size visible;
        Vec2 origin;
    };
    using P = engine::ResolutionPolicy;
    // The frame is 1080x1620 for a 540x960 design, so the axis scales are 2 and 1.6875. NO_BORDER
    // uses the larger: 1620 / 2 = 810 units of height are visible, starting at (960 - 810) / 2 =
    // 75. FIXED_HEIGHT uses 1.6875 and widens the design to 1080 / 1.6875 = 640. FIXED_WIDTH uses
    // 2 and shortens it to 810, with the origin at 0.
    const Case cases[] = {
        {P::EXACT_FIT, {540, 960}, {0, 0}},   {P::NO_BORDER, {540, 810}, {0, 75}},
        {P::SHOW_ALL, {540, 960}, {0, 0}},    {P::FIXED_HEIGHT, {640, 960}, {0, 0}},
        {P::FIXED_WIDTH, {540, 810}, {0, 0}},
    };
    engine::testing::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        auto* view = engine::GLView::createWithRect("t", engine::Rect(0, 0, 1080, 1620));
        view->setDesignResolutionSize(540, 960, c.policy);
        h.director()->setOpenGLView(view);
        EXPECT_EQ(h.director()->getVisibleSize(), c.visible);
        EXPECT_EQ(h.director()->getVisibleOrigin(), c.origin);
    }
}

TEST(Director, ViewSizesAndScreenToDesignConversion) {
    engine::testing::Harness h;
    Director* d = h.director();
    auto* view = engine::GLView::createWithRect("t", engine::Rect(0, 0, 1080, 1920));
    view->setDesignResolutionSize(540, 960, engine::ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(view);
    EXPECT_EQ(d->getWinSize(), engine::Size(540, 960));
    EXPECT_EQ(d->getVisibleSize(), engine::Size(540, 960));
    EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
    // Screen coordinates run down from the top and design coordinates up from the bottom. At scale
    // 2, screen (108, 192) is 54 across and 96 down, which gives 960 - 96 = 864.
    const struct {
        Vec2 screen, design;
    } points[] = {{{0, 0}, {0, 960}}, {{1080, 1920}, {540, 0}}, {{540, 960}, {270, 480}}, {{108, 192}, {54, 864}}};
    for (const auto& p : points) {
        const Vec2 gl = d->convertToGL(p.screen);
        EXPECT_NEAR(gl.x, p.design.x, 1e-3);
        EXPECT_NEAR(gl.y, p.design.y, 1e-3);
        // The way back has to return the same screen point, so the two conversions are inverses of
        // each other.
        const Vec2 ui = d->convertToUI(p.design);
        EXPECT_NEAR(ui.x, p.screen.x, 1e-3);
        EXPECT_NEAR(ui.y, p.screen.y, 1e-3);
    }
    // Exact fit stretches each axis on its own.
    view->setFrameSize(1080, 960);
    EXPECT_FLOAT_EQ(view->getScaleX(), 2);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1);
    EXPECT_EQ(d->getVisibleSize(), engine::Size(540, 960));

    engine::GLContextAttrs attrs{8, 8, 8, 8, 24, 8};
    engine::GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(engine::GLView::getGLContextAttrs().depth, 24);
}

// Stopping the animation holds back timers and frame counting but not the clock: ten steps still
// take 10/60 s.
TEST(Director, StoppedAnimationSkipsFramesWhileTheClockRuns) {
    Journal j;
    engine::testing::Harness h;
    auto* a = ProbeScene::make("A", &j);
    h.run(a);
    h.director()->stopAnimation();
    const double t0 = h.now();
    h.step(10);
    EXPECT_EQ(a->ticks, 0);
    EXPECT_NEAR(h.now() - t0, 10.0 / 60, 1e-9);
    h.director()->startAnimation();
    h.step(10);
    EXPECT_EQ(a->ticks, 10);
    // One frame from run plus the ten after the restart. The ten stopped steps are not counted.
    EXPECT_EQ(h.director()->getTotalFrames(), 11u);
    EXPECT_FLOAT_EQ(h.director()->getDeltaTime(), 1.0f / 60);
    // The frame interval is the headless clock's step.
    h.director()->setAnimationInterval(1.0 / 30);
    const double t1 = h.now();
    // Three steps of 1/30 s take 0.1 s. The timer fires once per frame whatever the frame's
    // length, so the count goes from 10 to 13.
    h.step(3);
    EXPECT_FLOAT_EQ(h.director()->getDeltaTime(), 1.0f / 30);
    EXPECT_NEAR(h.now() - t1, 0.1, 1e-9);
    EXPECT_EQ(a->ticks, 13);
}

}  // namespace
