#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Node;
using engine::Scene;

TEST(Harness, EachHarnessStartsFromAFreshEngine) {
    {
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
    h.director()->setNotificationNode(note);
    EXPECT_EQ(h.findByName("Button_close"), button);
    EXPECT_EQ(h.findByTag(1301), button);
    EXPECT_EQ(h.findByName("note"), note);
    EXPECT_EQ(h.findByName("missing"), nullptr);
    EXPECT_EQ(h.findAll([](Node* n) { return !n->getName().empty(); }).size(), 3u);
}

TEST(Harness, TapNodeTapsTheCentreOfAMovedScaledNode) {
    engine::testing::Harness h;
    h.run(Scene::create());
    Node* parent = Node::create();
    parent->setPosition(engine::Vec2(100, 200));
    parent->setScale(2);
    h.runningScene()->addChild(parent);
    Node* button = Node::create();
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setContentSize(engine::Size(40, 20));
    button->setPosition(engine::Vec2(10, 5));
    parent->addChild(button);
    EXPECT_EQ(engine::testing::Harness::centreOf(button), engine::Vec2(100 + 2 * 30, 200 + 2 * 15));

    std::vector<engine::Vec2> ended;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [&](engine::Touch* t, engine::Event*) { ended.push_back(t->getLocation()); };
    h.director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    h.tapNode(button);
    h.tapNode(nullptr);  // nothing
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], engine::Vec2(160, 230));
}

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
        App app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
        EXPECT_EQ(engine::HeadlessLoop::run(1.0), 0);
        EXPECT_EQ(app.launched, 1);
        EXPECT_EQ(h.director()->getTotalFrames(), 60u);
        EXPECT_NE(h.runningScene(), nullptr);
        app.launch = false;
        EXPECT_EQ(engine::HeadlessLoop::run(1.0), 1);
    }
    const double wall = engine::wallTimeSeconds();
    h.step(6);
    EXPECT_NEAR(engine::wallTimeSeconds() - wall, 0.1, 1e-6) << "the harness has its clock back";
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace
