/*
 * Checks the NotificationCenter singleton: who is called by a post, in which order and with which
 * object. Observers supplies three target nodes and a list of labels that the callbacks append to.
 * Posts run synchronously, so the list can be compared right after each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Node;
using engine::NotificationCenter;
using engine::Ref;
using engine::RefPtr;

// The harness is the first member, so the engine is up before the nodes are created and goes down
// after they are released.
struct Observers {
    engine::testing::Harness h;
    NotificationCenter* nc = NotificationCenter::getInstance();
    RefPtr<Node> a{Node::create()}, b{Node::create()}, c{Node::create()};
    std::vector<std::string> heard;
    void observe(Node* target, const std::string& label, const std::string& name, Ref* sender = nullptr) {
        // The callback captures this, so the struct must outlive its registrations; the label is
        // copied.
        nc->addObserver(target, [this, label](Ref*) { heard.push_back(label); }, name, sender);
    }
};

TEST(NotificationCenter, PostsSynchronouslyInRegistrationOrder) {
    Observers o;
    o.observe(o.b.get(), "b", "s75");
    o.observe(o.a.get(), "a", "s75");
    o.observe(o.c.get(), "c", "n74");
    o.observe(o.a.get(), "a again", "s75");  // one observer per target and name
    o.nc->postNotification("s75");
    EXPECT_EQ(o.heard, std::vector<std::string>({"b", "a"}));
    // One, not two: the second registration for the same target and name was ignored.
    EXPECT_EQ(o.nc->removeAllObservers(o.a.get()), 1);
    o.heard.clear();
    o.nc->postNotification("s75");
    o.nc->postNotification("nobody");
    EXPECT_EQ(o.heard, std::vector<std::string>({"b"}));
}

TEST(NotificationCenter, ObserversAddedOrRemovedDuringAPost) {
    Observers o;
    o.nc->addObserver(
        o.a.get(),
        [&](Ref*) {
            o.heard.push_back("a");
            o.observe(o.c.get(), "c", "ping");     // added: not called by this post
            o.nc->removeObserver(o.b.get(), "ping");  // not yet reached: not called
        },
        "ping");
    o.observe(o.b.get(), "b", "ping");
    o.nc->postNotification("ping");
    EXPECT_EQ(o.heard, std::vector<std::string>({"a"}));
    o.heard.clear();
    // The callback observes c again here, but c is already registered for this name, so it is
    // heard once.
    o.nc->postNotification("ping");
    EXPECT_EQ(o.heard, std::vector<std::string>({"a", "c"}));
}

TEST(NotificationCenter, ObjectsAndSenders) {
    Observers o;
    RefPtr<Node> sender(Node::create()), stranger(Node::create());
    std::vector<Ref*> objects;
    o.nc->addObserver(o.a.get(), [&](Ref* obj) { objects.push_back(obj); }, "e");
    o.nc->addObserver(o.b.get(), [&](Ref* obj) { objects.push_back(obj); }, "e", sender.get());
    o.nc->postNotification("e", stranger.get());  // b listens to its sender only
    o.nc->postNotification("e", sender.get());
    o.nc->postNotification("e");  // without an object, b gets its own sender
    // Post by post: a gets the stranger; a and b get the sender; then a gets null and b its
    // sender.
    EXPECT_EQ(objects, std::vector<Ref*>({stranger.get(), sender.get(), sender.get(), nullptr, sender.get()}));
    o.nc->reset();
    EXPECT_EQ(o.nc->getObserverCount(), 0u);
}

}  // namespace
