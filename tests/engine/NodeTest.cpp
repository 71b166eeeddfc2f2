/*
 * Checks the scene graph's Node through a Harness, which brings up the engine and advances a
 * virtual clock by 1/60 s a step. Probe journals draw, enter, exit and cleanup calls, and Timed
 * records scheduler callbacks, so tests compare whole sequences and not just end states. Ordering,
 * transforms and cascades are checked on bare nodes, without stepping the clock. Timers, actions
 * and listeners need a running scene first, because a node outside it stays paused. Nodes from
 * create() are autoreleased, so a test holds a RefPtr where no parent keeps the node alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Color3B;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Vec2;

// A node that writes its name into a journal when drawn, entered or exited.
struct Probe : Node {
    // Borrowed, not owned: the vector must outlive the node, since exit and cleanup write to it as
    // well. draw() and the lifecycle methods use it without a null check.
    std::vector<std::string>* journal = nullptr;
    static Probe* make(const std::string& name, std::vector<std::string>* journal) {
        auto* p = new Probe();
        p->setName(name);
        p->journal = journal;
        // Hands the reference from new to the pool, so the caller must add the node to a parent or
        // retain it.
        p->autorelease();
        return p;
    }
    void draw(engine::Renderer*, const engine::AffineTransform&, uint32_t) override {
        journal->push_back("draw " + getName());
    }
    // The entry is written after the base call, which enters the children first, so a child's line
    // comes before its parent's.
    void onEnter() override {
        Node::onEnter();
        journal->push_back("enter " + getName());
    }
    // The reverse of onEnter: the entry is written before the base call passes the exit on to the
    // children, so a parent's line comes first.
    void onExit() override {
        journal->push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override {
        journal->push_back("cleanup " + getName());
        Node::cleanup();
    }
};

std::vector<std::string> childNames(const Node* n) {
    std::vector<std::string> names;
    for (Node* c : n->getChildren()) names.push_back(c->getName());
    return names;
}

TEST(Node, ChildrenAreOrderedByZThenArrival) {
    engine::testing::Harness h;
    RefPtr<Node> parent(Node::create());
    // Sorted by z and then by arrival: b and e at -1, a and d at 0, c at 2. The adds are
    // interleaved so that plain insertion order would fail.
    const std::vector<std::pair<std::string, int>> adds = {{"a", 0}, {"b", -1}, {"c", 2}, {"d", 0}, {"e", -1}};
    for (const auto& [name, z] : adds) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
    }
    EXPECT_EQ(childNames(parent.get()), std::vector<std::string>({"b", "e", "a", "d", "c"}));
    parent->getChildByName("a")->setLocalZOrder(0);  // unchanged z keeps the place
    EXPECT_EQ(childNames(parent.get()), std::vector<std::string>({"b", "e", "a", "d", "c"}));
    parent->reorderChild(parent->getChildByName("a"), 0);  // reordering moves it behind its equals
    EXPECT_EQ(childNames(parent.get()), std::vector<std::string>({"b", "e", "d", "a", "c"}));
    parent->getChildByName("c")->setLocalZOrder(-5);
    EXPECT_EQ(childNames(parent.get()), std::vector<std::string>({"c", "b", "e", "d", "a"}));
}

// Any reorder, to the front, the middle or the back, one child at a time or
// several in one pass, keeps the children in z-order and, among equals, in
// order of arrival, the reordered ones last in the order given.
TEST(Node, ReorderingKeepsZThenArrivalOrder) {
    engine::testing::Harness h;
    RefPtr<Node> parent(Node::create());
    std::vector<Node*> nodes;
    for (int i = 0; i < 12; ++i) {
        Node* n = Node::create();
        n->setName(std::to_string(i));
        // Gives z -1, 0, 1, -1 and so on: four nodes in each of three layers, so ties are there
        // from the start.
        parent->addChild(n, i % 3 - 1);
        nodes.push_back(n);
    }
    // The expected order, kept alongside: z, then when it last arrived.
    std::vector<std::pair<std::pair<int, int>, Node*>> expected;
    int clock = 0;
    // Pairs compare by z first and then by clock. Each clock value is handed out once, so the
    // pointer behind them never decides the order.
    for (Node* n : nodes) expected.push_back({{n->getLocalZOrder(), clock++}, n});
    uint32_t seed = 7;
    // A small fixed generator, so a failing step repeats on the next run. Unsigned overflow wraps
    // by definition, and the shift keeps the upper 16 bits, giving 0 to 65535.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    RefPtr<Node> stranger(Node::create());  // not a child: skipped
    for (int step = 0; step < 300; ++step) {
        const int z = static_cast<int>(next() % 5) - 2;
        std::vector<Node*> batch;
        // Even steps move one node; odd steps draw 1 to 5, and a draw of 1 also takes the
        // single-child path.
        const size_t size = step % 2 == 0 ? 1 : 1 + next() % 5;
        // The same node may be drawn twice in a batch. The model below then stamps it twice, so
        // its last place in the batch counts.
        for (size_t i = 0; i < size; ++i) batch.push_back(nodes[next() % nodes.size()]);
        if (size == 1) {
            parent->reorderChild(batch[0], z);
        } else {
            batch.push_back(stranger.get());
            parent->reorderChildren(batch, z);
        }
        for (Node* n : batch) {
            for (auto& e : expected) {
                // The stranger matches no entry here, so the model ignores it just as the parent
                // must.
                if (e.second == n) e.first = {z, clock++};
            }
        }
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> want;
        for (const auto& e : expected) want.push_back(e.second->getName());
        // Stops at the first wrong step, because the order carries over and later steps would fail
        // with it.
        ASSERT_EQ(childNames(parent.get()), want) << "step " << step;
    }
    // Drops the references that create() left in the pool; without this the counts below would
    // include them.
    engine::AutoreleasePool::getInstance()->clear();
    for (Node* n : nodes) EXPECT_EQ(n->getReferenceCount(), 1u) << "only the parent holds it";
}

TEST(Node, ChildLookupAndRemoval) {
    engine::testing::Harness h;
    RefPtr<Node> parent(Node::create());
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 0, 7);
    parent->addChild(named, 0, "n");
    Node* grandchild = Node::create();
    named->addChild(grandchild, 0, 8);
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByName("n"), named);
    EXPECT_EQ(parent->getChildByTag(8), nullptr) << "lookups are of direct children";
    EXPECT_EQ(tagged->getParent(), parent.get());

    // Adding a node that already has a parent is refused with a log line.
    parent->addChild(grandchild);
    // The refused add leaves the first parent in place; the node is not moved over.
    EXPECT_EQ(grandchild->getParent(), named);
    EXPECT_TRUE(h.logContains("already has a parent"));

    // Removing every child while iterating over the snapshot is safe.
    for (Node* c : parent->getChildren()) c->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->removeChildByTag(99);
    EXPECT_TRUE(h.logContains("no child with tag 99"));
}

TEST(Node, VisitDrawsNegativeChildrenThenSelfThenTheRestAndSkipsInvisible) {
    // Declared before the harness, so it is destroyed after it: nodes that are let go during
    // teardown can still write their last entries.
    std::vector<std::string> journal;
    engine::testing::Harness h;
    RefPtr<Probe> root(Probe::make("root", &journal));
    root->addChild(Probe::make("front", &journal), 1);
    root->addChild(Probe::make("back", &journal), -1);
    Probe* hidden = Probe::make("hidden", &journal);
    hidden->addChild(Probe::make("under-hidden", &journal));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    root->getChildByName("back")->addChild(Probe::make("back-child", &journal));
    // No renderer is needed, since Probe::draw ignores its arguments. The node called back has z
    // -1 and goes before root, and its own child, at the default z, follows it directly; hidden
    // takes its subtree with it.
    root->visit(nullptr, engine::AffineTransform::IDENTITY, 0);
    EXPECT_EQ(journal, std::vector<std::string>({"draw back", "draw back-child", "draw root", "draw front"}));
}

// One placement of a node and a point seen from both sides. The world value leaves out the
// parent's offset of (10, 20), which the test adds.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    engine::Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Vec2 local;
    Vec2 world;
};

// The case's name where a test prints its parameter (failures, the test list).
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsPointsBothWays) {
    engine::testing::Harness h;
    const TransformCase& c = GetParam();
    RefPtr<Node> parent(Node::create());
    parent->setPosition(10, 20);
    Node* n = Node::create();
    parent->addChild(n);
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    const Vec2 world = n->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.world.x + 10, 1e-3);
    EXPECT_NEAR(world.y, c.world.y + 20, 1e-3);
    // Mapping the result back must give the starting point, so the inverse is tested against the
    // same numbers.
    const Vec2 back = n->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3);
    EXPECT_NEAR(back.y, c.local.y, 1e-3);
}

// With anchor (0.5, 0.5) and size 20 x 10 the anchor point is (10, 5), so local (0, 0) lands at
// (100 - 10, 50 - 5) = (90, 45). Scaled by (2, 3), local (20, 10) lies (10, 5) from the anchor,
// which becomes (20, 15), giving (120, 65). Ignoring the anchor puts the node's corner itself at
// (100, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"Translate", {100, 50}, {0, 0}, {20, 10}, 1, 1, 0, false, {5, 5}, {105, 55}},
        TransformCase{"AnchorMiddle", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {0, 0}, {90, 45}},
        TransformCase{"ScaleAroundAnchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, false, {20, 10}, {120, 65}},
        // Clockwise: the local +x axis points down after 90 degrees.
        TransformCase{"RotateClockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {10, 0}, {0, -10}},
        TransformCase{"IgnoreAnchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, true, {0, 0}, {100, 50}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST(Node, BoundingBoxAndAnchorRelativeConversions) {
    engine::testing::Harness h;
    RefPtr<Node> n(Node::create());
    n->setContentSize(engine::Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    n->setScale(2);
    // Scale 2 makes 40 x 20 into 80 x 40, and half of that on either side of (100, 100) puts the
    // origin at (60, 80).
    const engine::Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 60);
    EXPECT_FLOAT_EQ(box.origin.y, 80);
    EXPECT_FLOAT_EQ(box.size.width, 80);
    EXPECT_FLOAT_EQ(box.size.height, 40);
    // Relative to the anchor: 10 points to the right in the world are 10 / 2 = 5 in the scaled
    // node.
    const Vec2 ar = n->convertToNodeSpaceAR(Vec2(110, 100));
    EXPECT_NEAR(ar.x, 5, 1e-4);
    EXPECT_NEAR(ar.y, 0, 1e-4);
    const Vec2 w = n->convertToWorldSpaceAR(Vec2(0, 0));
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 100, 1e-4);
}

TEST(Node, OpacityAndColourCascadeOnlyWhenEnabled) {
    engine::testing::Harness h;
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    child->setColor(Color3B(200, 100, 50));
    parent->setOpacity(128);
    parent->setColor(Color3B(128, 255, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 200) << "no cascade by default";

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Integer arithmetic that drops the fraction: 25600 / 255 gives 100. Colour works channel by
    // channel, so blue times 0 gives 0.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getOpacity(), 200) << "the real value is the child's own";
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200 * 128 / 255, 100, 0));

    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later takes the parent's opacity";

    // Switching the cascade off must recompute the children at once, back to their own opacity.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST(Node, LifecycleReachesChildrenAndGatesSchedulesActionsAndListeners) {
    std::vector<std::string> journal;
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    h.run(scene);
    RefPtr<Probe> holder(Probe::make("holder", &journal));
    Probe* child = Probe::make("child", &journal);
    // The pair is still outside the scene, so what is set up on the child next must wait for
    // onEnter.
    holder->addChild(child);
    int ticks = 0, touches = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    child->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    RefPtr<engine::EventListenerTouchOneByOne> listener(engine::EventListenerTouchOneByOne::create());
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++touches, true; };
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), child);

    h.step(10);
    h.tap(1, 1);
    EXPECT_EQ(ticks, 0) << "not in the running scene: nothing runs";
    EXPECT_EQ(touches, 0);
    EXPECT_FLOAT_EQ(child->getPositionX(), 0);

    scene->addChild(holder.get());
    EXPECT_EQ(journal, std::vector<std::string>({"enter child", "enter holder"}));
    EXPECT_TRUE(child->isRunning());
    h.step(30);
    h.tap(1, 1);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(touches, 1);
    // The move covers 60 points in one second, so 30 frames bring 30 points. The 10 frames before
    // entering must not count.
    EXPECT_NEAR(child->getPositionX(), 30, 1e-3);

    journal.clear();
    // Without cleanup the timer, action and listener stay registered but paused. The RefPtr keeps
    // holder alive meanwhile.
    holder->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal, std::vector<std::string>({"exit holder", "exit child"}));
    h.step(10);
    EXPECT_EQ(ticks, 30) << "paused while out of the scene";
    scene->addChild(holder.get());
    h.step(1);
    EXPECT_EQ(ticks, 31) << "kept (no cleanup) and resumed";

    // Called while holder is still in the running scene, so what stops the child's work is the
    // cleanup and not an exit. It must reach the child, where the timer, action and listener were
    // set.
    holder->cleanup();
    h.step(10);
    h.tap(1, 1);
    EXPECT_EQ(ticks, 31);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(listener->isRegistered());
}

TEST(Node, PauseAndResumeStopEverythingOfTheNode) {
    engine::testing::Harness h;
    h.run(Scene::create());
    Node* n = Node::create();
    h.runningScene()->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    n->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    // The node stays in the running scene, so only the explicit pause holds back its timer and
    // action.
    n->pause();
    h.step(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    n->resume();
    h.step(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
}

// Keeps one list for three kinds of callback, so their order within a frame can be compared.
struct Timed : Node {
    std::vector<std::string> calls;
    void tick(float) { calls.push_back("tick"); }
    void once(float) { calls.push_back("once"); }
    void update(float) override { calls.push_back("update"); }
};

// The managers skip their lookups for a node under which they hold nothing,
// so what a node holds must follow every timer, update, action and listener
// made and dropped, also when the managers reuse spare entries for the nodes
// that come after.
TEST(Node, ManagersFollowWhatNodesThatComeAndGoHold) {
    engine::testing::Harness h;
    h.run(Scene::create());
    Scene* scene = h.runningScene();
    // The conditions on 2, 3 and 4 repeat after 12 rounds, so 40 rounds see each mix of timer,
    // update and listener several times.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        RefPtr<Timed> n(new Timed());
        // Gives up the reference from new, leaving the RefPtr as the owner until the scene takes
        // its own.
        n->release();
        EXPECT_FALSE(n->hasManagerEntries());
        scene->addChild(n.get());
        int ticks = 0;
        if (round % 2 == 0) n->schedule([&](float) { ++ticks; }, "t");
        if (round % 3 != 2) n->scheduleUpdate();
        // Runs in every round and lasts 10 s, far longer than a round, so the node holds at least
        // this entry and x moves about one point a frame.
        n->runAction(engine::MoveBy::create(10, Vec2(600, 0)));
        RefPtr<engine::EventListenerTouchOneByOne> listener(engine::EventListenerTouchOneByOne::create());
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        if (round % 4 == 0) {
            h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), n.get());
        }
        EXPECT_TRUE(n->hasManagerEntries());
        h.step(2);
        const float x = n->getPositionX();
        const size_t updates = n->calls.size();
        n->removeFromParentAndCleanup(false);
        h.step(3);
        EXPECT_EQ(n->getPositionX(), x) << "paused off the scene";
        EXPECT_EQ(n->calls.size(), updates);
        scene->addChild(n.get());
        h.step(1);
        EXPECT_GT(n->getPositionX(), x) << "resumed";
        // Two frames before the removal and one after the return make 3; the three frames off the
        // scene add none.
        EXPECT_EQ(ticks, round % 2 == 0 ? 3 : 0);
        n->removeFromParentAndCleanup(true);
        // The entries are checked after a further frame, so the test does not require them to be
        // gone at the moment of removal.
        h.step(1);
        EXPECT_FALSE(n->hasManagerEntries());
        EXPECT_FALSE(listener->isRegistered());
    }
    // An action that ends lets go of its node.
    Node* n = Node::create();
    scene->addChild(n);
    // 0.05 s is three frames; five leave room for rounding and for the entry to be dropped.
    n->runAction(engine::DelayTime::create(0.05f));
    EXPECT_TRUE(n->hasManagerEntries());
    h.step(5);
    EXPECT_FALSE(n->hasManagerEntries());
}

TEST(Node, MemberCallbacksScheduleUnderTheirOwnKey) {
    engine::testing::Harness h;
    h.run(Scene::create());
    auto* n = new Timed();
    n->autorelease();
    h.runningScene()->addChild(n);
    n->schedule(&Timed::tick, 0.1f);
    n->scheduleOnce(&Timed::once, 0.05f);
    n->scheduleUpdate();
    EXPECT_TRUE(n->isScheduled(&Timed::tick));
    h.step(6);
    // At 1/60 s a frame, 0.05 s falls due on frame 3 and 0.1 s on frame 6. The update comes first
    // within a frame, so each timer's entry follows that frame's update.
    EXPECT_EQ(n->calls, std::vector<std::string>({"update", "update", "update", "once", "update", "update",
                                                  "update", "tick"}));
    n->unschedule(&Timed::tick);
    n->unscheduleUpdate();
    n->calls.clear();
    // Twelve frames are two intervals of the dropped timer, so one left behind would show.
    h.step(12);
    EXPECT_TRUE(n->calls.empty());
    EXPECT_FALSE(n->isScheduled(&Timed::once)) << "a one-shot goes after it ran";
}

TEST(Node, SceneUserObjectAndLayers) {
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), engine::Size(540, 960));
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    a->addChild(b);
    EXPECT_EQ(b->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);

    RefPtr<Node> owner(Node::create());
    Node* payload = Node::create();
    // Compared as a difference, because the pool still holds a reference of its own.
    const unsigned before = payload->getReferenceCount();
    owner->setUserObject(payload);
    EXPECT_EQ(payload->getReferenceCount(), before + 1);
    owner->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), before);

    auto* layer = engine::LayerColor::create(engine::Color4B(10, 20, 30, 40), 100, 50);
    ASSERT_NE(layer, nullptr);
    // The four-part colour is split: red, green and blue become the node's colour and the fourth
    // part its opacity.
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(layer->getContentSize(), engine::Size(100, 50));
    layer->changeWidthAndHeight(540, 960);
    EXPECT_EQ(layer->getContentSize(), engine::Size(540, 960));
    EXPECT_EQ(engine::LayerColor::create()->getContentSize(), engine::Size(540, 960));
}

}  // namespace
