/*
 * Tests the harness that other tests stand on: a fresh engine for each instance, a virtual clock,
 * log capture, tree search, taps and the headless run loop. The engine objects it reads are
 * process-wide singletons, so cases use inner scopes to control when a harness or an application
 * is destroyed. What is checked after such a scope shows whether its state was put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Node;
using engine::Scene;

TEST(Harness, EachHarnessStartsFromAFreshEngine) {
    {
        // This harness leaves a tripled time scale, an observer and five frames behind. It must be
        // destroyed before the next one is built, or the checks below would read its state.
        engine::testing::Harness h;
        h.run(Scene::create());
        h.director()->getScheduler()->setTimeScale(3);
        engine::NotificationCenter::getInstance()->addObserver(h.runningScene(), [](engine::Ref*) {}, "x");
        h.step(5);
    }
    engine::testing::Harness h;
    EXPECT_EQ(h.runningScene(), nullptr);
    EXPECT_EQ(h.director()->getTotalFrames(), 0u);
    EXPECT_FLOAT_EQ(h.director()->getScheduler()->getTimeScale(), 1);
    EXPECT_EQ(engine::NotificationCenter::getInstance()->getObserverCount(), 0u);
    EXPECT_EQ(h.director()->getWinSize(), engine::Size(540, 960));
    EXPECT_EQ(h.director()->getVisibleSize(), engine::Size(540, 960));
    EXPECT_DOUBLE_EQ(h.now(), 0);
}

TEST(Harness, VirtualClockLogCaptureAndTreeSearch) {
    engine::testing::Harness h;
    const double wall = engine::wallTimeSeconds();
    // Frames last 1/60 second, so half a second makes 30 of them.
    h.advance(0.5f);
    EXPECT_EQ(h.director()->getTotalFrames(), 30u);
    EXPECT_NEAR(h.now(), 0.5, 1e-9);
    EXPECT_NEAR(engine::wallTimeSeconds() - wall, 0.5, 1e-6) << "the engine's clock is the virtual one";

    engine::log("####OnMessage: %s", "s75");
    EXPECT_TRUE(h.logContains("OnMessage: s75"));
    EXPECT_EQ(h.logLines().size(), 1u);
    h.clearLog();
    EXPECT_FALSE(h.logContains("OnMessage"));

    h.run(Scene::create());
    Node* panel = Node::create();
    panel->setName("Panel_1");
    h.runningScene()->addChild(panel);
    Node* button = Node::create();
    button->setName("Button_close");
    button->setTag(1301);
    panel->addChild(button);
    Node* note = Node::create();
    note->setName("note");
    // The notification node is not a child of the running scene, so finding it below shows that
    // the search covers both trees.
    h.director()->setNotificationNode(note);
    EXPECT_EQ(h.findByName("Button_close"), button);
    EXPECT_EQ(h.findByTag(1301), button);
    EXPECT_EQ(h.findByName("note"), note);
    EXPECT_EQ(h.findByName("missing"), nullptr);
    // The three named nodes are the panel, the button and the note; the scene has no name and is
    // not counted.
    EXPECT_EQ(h.findAll([](Node* n) { return !n->getName().empty(); }).size(), 3u);
}

TEST(Harness, TapNodeTapsTheCentreOfTheNodesBoxInTheWorld) {
    engine::testing::Harness h;
    h.run(Scene::create());
    Node* holder = Node::create();
    holder->setPosition(engine::Vec2(100, 200));
    holder->setScale(2);
    h.runningScene()->addChild(holder);
    Node* box = Node::create();
    box->setContentSize(engine::Size(40, 20));
    box->setPosition(engine::Vec2(10, 10));
    holder->addChild(box);
    // In the holder's space the centre is (10 + 20, 10 + 10) = (30, 20). Doubling gives (60, 40),
    // and the holder's position moves it to (160, 240).
    EXPECT_EQ(engine::testing::Harness::centreOf(box), engine::Vec2(100 + 2 * (10 + 20), 200 + 2 * (10 + 10)));
    // Both start at a point no tap produces, so a callback that never ran would fail the checks.
    engine::Vec2 began(-1, -1), ended(-1, -1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch; a listener that declines it is not sent the end.
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) { began = t->getLocation(); return true; };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) { ended = t->getLocation(); };
    h.director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    h.tapNode(box);
    EXPECT_EQ(began, engine::Vec2(160, 240));
    EXPECT_EQ(ended, engine::Vec2(160, 240));
    h.tapNode(nullptr);  // nothing
    // The callbacks hold references to began and ended, which are destroyed before the harness, so
    // the listener goes first.
    h.director()->getEventDispatcher()->removeEventListener(listener);
}

// Counts its launches and, through the launch flag, either starts a scene or reports that
// launching failed.
struct App : engine::Application {
    bool launch = true;
    int launched = 0;
    bool applicationDidFinishLaunching() override {
        ++launched;
        if (!launch) return false;
        engine::Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(HeadlessLoop, RunsALaunchedApplicationForAGivenTime) {
    engine::testing::Harness h;
    {
        // The inner scope destroys the application before the last check, which expects no current
        // instance.
        App app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
        EXPECT_EQ(engine::HeadlessLoop::run(1.0), 0);
        EXPECT_EQ(app.launched, 1);
        EXPECT_EQ(h.director()->getTotalFrames(), 60u);
        EXPECT_NE(h.runningScene(), nullptr);
        app.launch = false;
        // A refused launch turns the result of run from 0 into 1.
        EXPECT_EQ(engine::HeadlessLoop::run(1.0), 1);
    }
    const double wall = engine::wallTimeSeconds();
    // Six frames of 1/60 second make the 0.1 seconds expected below.
    h.step(6);
    EXPECT_NEAR(engine::wallTimeSeconds() - wall, 0.1, 1e-6) << "the harness has its clock back";
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace
