/*
 * Pins down which listeners hear an event, and in which order, for touches, keys and custom
 * events. Listeners append short texts to a journal, and the tests compare the whole journal, so a
 * missing, extra or misplaced call fails. Touch and key listeners are mostly tied to nodes of a
 * running scene, where the node drawn last hears first; fixed priorities come before or after the
 * nodes. Touches and keys are sent through the Harness, custom events straight through the
 * dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;
using Journal = std::vector<std::string>;
using KeyCode = EventKeyboard::KeyCode;

// Builds listeners that write "<name> <phase>" into a journal.
struct Recorder {
    // The listeners reach this through a captured pointer to the Recorder, so it must stay where
    // it is and outlive them. The tests declare it before the Harness, which is therefore
    // destroyed first.
    Journal journal;
    // Read when the Recorder is built, before the Harness in these tests, so the Director must
    // keep the same dispatcher from then on.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

    // Builds the listener without registering it. The value of claims is what the began callback
    // returns, and that decides whether moved, ended and cancelled arrive at all.
    EventListenerTouchOneByOne* touch(const std::string& name, bool claims, bool swallows) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time a touch arrives.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + " cancelled"); };
        return l;
    }
    void onNode(Node* node, const std::string& name, bool claims = false, bool swallows = false) {
        dispatcher->addEventListenerWithSceneGraphPriority(touch(name, claims, swallows), node);
    }
    void fixed(int priority, const std::string& name, bool claims = false, bool swallows = false) {
        dispatcher->addEventListenerWithFixedPriority(touch(name, claims, swallows), priority);
    }
};

// The caller gets a plain pointer and the parent keeps the node. A test that takes a node out of
// the tree and uses it again must hold a RefPtr meanwhile.
Node* child(Node* parent, int z) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
}

// Nodes are heard in the reverse of the drawing order. Drawing goes back, parent, front,
// grandchild, later, so hearing starts with later. Fixed priorities go from low to high, and the
// two listeners at -3 keep the order in which they were added. No listener claims the touch, so it
// gets through to the last one.
TEST(EventDispatcher, TouchOrderIsFixedNegativeThenFrontMostNodeThenFixedPositive) {
    Recorder r;
    engine::testing::Harness h;
    h.run(Scene::create());
    Node* parent = child(h.runningScene(), 0);
    Node* front = child(parent, 1);
    Node* back = child(parent, -1);
    Node* later = child(h.runningScene(), 0);  // a later sibling is drawn over the parent's tree
    Node* grandchild = child(front, 0);
    r.fixed(5, "fixed+5");
    r.onNode(back, "back");
    r.onNode(parent, "parent");
    r.fixed(-3, "fixed-3");
    r.onNode(front, "front");
    r.onNode(later, "later");
    r.onNode(grandchild, "grandchild");
    r.fixed(1, "fixed+1");
    r.fixed(-3, "fixed-3b");
    h.touchDown(10, 10);
    EXPECT_EQ(r.journal, Journal({"fixed-3 began", "fixed-3b began", "later began", "grandchild began",
                                  "front began", "parent began", "back began", "fixed+1 began",
                                  "fixed+5 began"}));
}

// The order follows the tree as it is at each touch: reordered and moved
// nodes, z-orders changed, and the notification node drawn over the scene.
TEST(EventDispatcher, TouchOrderFollowsTheTreeAsItChanges) {
    Recorder r;
    engine::testing::Harness h;
    h.run(Scene::create());
    Node* left = child(h.runningScene(), 0);
    Node* right = child(h.runningScene(), 0);
    Node* a = child(left, 0);
    Node* b = child(left, 0);
    // The unnamed node in between has z -2 and is drawn before right with all it holds, so deep is
    // heard after right.
    Node* deep = child(child(right, -2), 0);
    RefPtr<Node> notification(Node::create());
    h.director()->setNotificationNode(notification.get());
    Node* note = child(notification.get(), -1);
    r.onNode(a, "a");
    r.onNode(b, "b");
    r.onNode(left, "left");
    r.onNode(right, "right");
    r.onNode(deep, "deep");
    r.onNode(note, "note");
    r.onNode(notification.get(), "notification");
    // Sends one whole touch and returns a copy of the journal. No listener claims, so lifting the
    // finger adds no line.
    auto touch = [&] {
        r.journal.clear();
        h.touchDown(1, 1);
        h.touchUp(1, 1);
        return r.journal;
    };
    EXPECT_EQ(touch(), Journal({"notification began", "note began", "right began", "deep began", "b began",
                                "a began", "left began"}));
    left->reorderChild(a, 0);  // a comes after b among equals
    // Below zero it is drawn before its parent and thus before left's tree, so right and deep move
    // to the end.
    right->setLocalZOrder(-1);
    EXPECT_EQ(touch(), Journal({"notification began", "note began", "a began", "b began", "left began",
                                "right began", "deep began"}));
    // Keeps the node alive between its two parents. Removing it without cleanup leaves its
    // listener registered, so deep is heard in its new place without being added again.
    RefPtr<Node> keep(deep);
    deep->removeFromParentAndCleanup(false);
    a->addChild(deep, -5);  // drawn before a, after b
    EXPECT_EQ(touch(), Journal({"notification began", "note began", "a began", "deep began", "b began",
                                "left began", "right began"}));
    // The RefPtr still holds the notification node, but it no longer belongs to what is running,
    // so its listeners and those of its child fall silent.
    h.director()->setNotificationNode(nullptr);
    EXPECT_EQ(touch(), Journal({"a began", "deep began", "b began", "left began", "right began"}));
}

TEST(EventDispatcher, ASwallowingClaimerEndsBeganAndOnlyClaimersGetTheRest) {
    struct Case {
        const char* name;
        bool childClaims, childSwallows, parentClaims;
        Journal expected;
    };
    // Swallowing counts only together with a claim: DecliningChild swallows but does not claim, so
    // the parent still hears the touch. SharingChild claims without swallowing, so both get each
    // later phase, in the same order as began. Without a claim, nothing follows began.
    const std::vector<Case> cases = {
        {"SwallowingChild", true, true, true, {"child began", "child moved", "child ended"}},
        {"SharingChild", true, false, true,
         {"child began", "parent began", "child moved", "parent moved", "child ended", "parent ended"}},
        {"DecliningChild", false, true, true, {"child began", "parent began", "parent moved", "parent ended"}},
        {"NobodyClaims", false, false, false, {"child began", "parent began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no listener or journal line carries over.
        Recorder r;
        engine::testing::Harness h;
        h.run(Scene::create());
        Node* parent = child(h.runningScene(), 0);
        r.onNode(parent, "parent", c.parentClaims, false);
        r.onNode(child(parent, 0), "child", c.childClaims, c.childSwallows);
        h.touchDown(10, 10);
        h.touchMove(12, 14);
        h.touchUp(12, 14);
        EXPECT_EQ(r.journal, c.expected);
    }
}

TEST(EventDispatcher, TouchLocationsAndCancel) {
    Recorder r;
    engine::testing::Harness h;
    h.run(Scene::create());
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    // The comma expression records the location and then returns true. Without that claim neither
    // the move nor the cancel would arrive.
    l->onTouchBegan = [&](Touch* t, Event*) { return seen.push_back(t->getLocation()), true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        // The delta is the step since the last position: 110 - 100 = 10 and 190 - 200 = -10. The
        // start location stays at (100, 200).
        seen.push_back(t->getDelta());
        seen.push_back(t->getStartLocation());
    };
    l->onTouchCancelled = [&](Touch* t, Event*) { seen.push_back(t->getLocation()); };
    r.dispatcher->addEventListenerWithSceneGraphPriority(l, h.runningScene());
    h.touchDown(100, 200);
    h.touchMove(110, 190);
    // A cancel carries no new position, so the listener sees the last one, (110, 190).
    h.cancelTouch();
    EXPECT_EQ(seen, std::vector<Vec2>({{100, 200}, {10, -10}, {100, 200}, {110, 190}}));
}

TEST(EventDispatcher, ListenersOfNodesNotRunningOrPausedAreSkipped) {
    Recorder r;
    engine::testing::Harness h;
    h.run(Scene::create());
    // Never added to the scene, so it is not running and its listener must stay silent although it
    // is registered.
    RefPtr<Node> offstage(Node::create());
    r.onNode(offstage.get(), "offstage", true);
    Node* paused = child(h.runningScene(), 0);
    r.onNode(paused, "paused", true);
    // Lies behind the paused node and still gets the touch, so a paused listener does not claim it
    // either.
    Node* live = child(h.runningScene(), -1);
    r.onNode(live, "live", true);
    r.dispatcher->pauseEventListenersForTarget(paused);
    h.tap(1, 1);
    EXPECT_EQ(r.journal, Journal({"live began", "live ended"}));
    r.journal.clear();
    r.dispatcher->resumeEventListenersForTarget(paused);
    // Switches off the whole dispatcher after the single node has been resumed, so the empty
    // journal below comes from this alone.
    r.dispatcher->setEnabled(false);
    h.tap(1, 1);
    EXPECT_TRUE(r.journal.empty()) << "a disabled dispatcher delivers nothing";
    r.dispatcher->setEnabled(true);
    h.tap(1, 1);
    EXPECT_EQ(r.journal, Journal({"paused began", "live began", "paused ended", "live ended"}));
}

TEST(EventDispatcher, AddingAndRemovingDuringADispatchIsSafe) {
    Recorder r;
    engine::testing::Harness h;
    h.run(Scene::create());
    Node* a = child(h.runningScene(), 2);
    Node* b = child(h.runningScene(), 1);
    Node* c = child(h.runningScene(), 0);
    // Held by a RefPtr because the test still asks it whether it is registered after the
    // dispatcher has let it go.
    RefPtr<EventListenerTouchOneByOne> lc(r.touch("c", false, false));
    auto* la = EventListenerTouchOneByOne::create();
    la->onTouchBegan = [&](Touch*, Event*) {
        r.journal.push_back("a began");
        r.onNode(a, "added");               // new: does not hear this touch
        r.dispatcher->removeEventListener(lc.get());  // not reached yet: not called
        return false;
    };
    r.dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    r.onNode(b, "b");
    r.dispatcher->addEventListenerWithSceneGraphPriority(lc.get(), c);
    // A listener that removes itself and its node's other listeners mid-call.
    Node* d = child(h.runningScene(), -1);
    auto* ld = EventListenerTouchOneByOne::create();
    // The callback goes on using its captures after removing its own listener, so the dispatcher
    // must keep the listener alive until the call returns.
    ld->onTouchBegan = [&](Touch*, Event*) {
        r.dispatcher->removeEventListenersForTarget(d);
        d->removeFromParent();
        r.journal.push_back("d began");
        return true;
    };
    r.dispatcher->addEventListenerWithSceneGraphPriority(ld, d);
    h.touchDown(1, 1);
    EXPECT_EQ(r.journal, Journal({"a began", "b began", "d began"}));
    EXPECT_FALSE(lc->isRegistered());
    // Finishes the first touch before the second one starts.
    h.touchUp(1, 1);
    r.journal.clear();
    h.touchDown(1, 1);
    // The listener added during the first touch now hears, after the older one on the same node.
    // The callback on a runs again and adds one more, which stays silent for this touch, hence a
    // single "added began".
    EXPECT_EQ(r.journal, Journal({"a began", "added began", "b began"}));
}

TEST(EventDispatcher, KeyReleasesReachEveryListener) {
    engine::testing::Harness h;
    h.run(Scene::create());
    EventDispatcher* d = h.director()->getEventDispatcher();
    Journal journal;
    // Each node is a later sibling and so lies in front of the one before: third hears first.
    for (const char* name : {"first", "second", "third"}) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [&journal, name](KeyCode code, Event* e) {
            journal.push_back(std::string(name) + (code == KeyCode::KEY_BACK ? " back" : " other"));
            e->stopPropagation();  // has no effect on releases
        };
        l->onKeyPressed = [&journal, name](KeyCode, Event* e) {
            journal.push_back(std::string(name) + " pressed");
            e->stopPropagation();
        };
        d->addEventListenerWithSceneGraphPriority(l, child(h.runningScene(), 0));
    }
    // Fixes the number itself, so a change in the order of the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    EXPECT_EQ(KeyCode::KEY_ESCAPE, KeyCode::KEY_BACK);
    h.keyRelease(KeyCode::KEY_BACK);
    EXPECT_EQ(journal, Journal({"third back", "second back", "first back"}));
    journal.clear();
    // The front-most listener stops the event, so the two behind it hear nothing, unlike with the
    // release above.
    h.keyPress(KeyCode::KEY_SPACE);
    EXPECT_EQ(journal, Journal({"third pressed"})) << "presses can be stopped";
}

TEST(EventDispatcher, CustomEventsCarryTheirDataAndCanBeRemovedByName) {
    engine::testing::Harness h;
    EventDispatcher* d = h.director()->getEventDispatcher();
    std::vector<std::string> heard;
    int payload = 42;
    d->addCustomEventListener("backStepL", [&](EventCustom* e) {
        // The user data is an untyped pointer. The sender must pass a pointer to an int for this
        // name, since the cast cannot check it and null would be read as well.
        heard.push_back(e->getEventName() + ":" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    auto* second = EventListenerCustom::create("backStepL", [&](EventCustom*) { heard.push_back("second"); });
    d->addEventListenerWithFixedPriority(second, 2);
    d->addCustomEventListener("other", [&](EventCustom*) { heard.push_back("other"); });
    d->dispatchCustomEvent("backStepL", &payload);
    EXPECT_EQ(heard, std::vector<std::string>({"backStepL:42", "second"}));
    // Removes the listeners of this name whichever way they were added, the one from
    // addCustomEventListener and the one with priority 2. The listener for "other" stays.
    d->removeCustomEventListeners("backStepL");
    heard.clear();
    d->dispatchCustomEvent("backStepL", &payload);
    d->dispatchCustomEvent("other");
    EXPECT_EQ(heard, std::vector<std::string>({"other"}));
    EXPECT_FALSE(d->hasEventListener(EventListenerCustom::listenerIDFor("backStepL")));
    // Priority 0 is not a fixed priority.
    d->addEventListenerWithFixedPriority(EventListenerCustom::create("x", [](EventCustom*) {}), 0);
    EXPECT_TRUE(h.logContains("fixed priority 0"));
}

}  // namespace
