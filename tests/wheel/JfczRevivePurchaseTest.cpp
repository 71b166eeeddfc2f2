// Buying revives against a scripted server: after a hit with none left, the
// revive prompt's yes offers five; the offer's yes sends c82 for item 1, the
// server's "n75" stores the new count, and yes again revives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/wheel/JfczPrompts.h"
#include "net/codec/XLDataX.h"
#include "tests/net/support/NetFixture.h"
#include "tests/wheel/JfczScreenSupport.h"

namespace {

using nettest::Peer;
using nettest::waitFor;
namespace keys = wheel::keys;

class JfczRevivePurchaseTest : public nettest::NetFixture {};

TEST_F(JfczRevivePurchaseTest, TheOffersYesSendsC82AndN75BringsTheRevives) {
    Peer peer;
    connectTo(peer);
    HelloWorld* play = wheel_test::openLevel(h(), 1);
    ASSERT_NE(play, nullptr);
    wheel_test::launchFor(h(), play, 7);
    h().advance(2.3f);
    JfczIsUserToolsLayer* prompt = nullptr;
    for (engine::Node* child : play->getChildren())
        if (auto* p = dynamic_cast<JfczIsUserToolsLayer*>(child)) prompt = p;
    ASSERT_NE(prompt, nullptr);
    peer.clearFrames();

    wheel_test::tapNode(h(), prompt->getPanel()->getChildren().at(2));  // yes, none left
    engine::RefPtr<JfczCnthintLayer> offer;                             // held: it leaves the scene
    for (engine::Node* child : prompt->getChildren())
        if (auto* o = dynamic_cast<JfczCnthintLayer*>(child)) offer = o;
    ASSERT_NE(offer, nullptr);
    wheel_test::tapNode(h(), offer->getPanel()->getChildren().at(2));  // buy
    EXPECT_EQ(offer->getParent(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
    ASSERT_EQ(peer.frameNames(), std::vector<std::string>{"c82"});
    int item = -1;
    EXPECT_TRUE(peer.frames()[0].body->GetInt(0xFDB2, item));
    EXPECT_EQ(item, 1);

    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFD49, 5);
    body->PutInt(0xFDB2, 1);
    peer.send(nettest::frameBytes("n75", std::move(body)));
    ASSERT_TRUE(stepUntil(peer, [&] { return wheel_test::getInt(h(), keys::kProps) == 5; }));
    EXPECT_EQ(wheel_test::widgetText(play->getLayout(), "heratNum"), "5");

    wheel_test::tapNode(h(), prompt->getPanel()->getChildren().at(2));  // yes again
    EXPECT_EQ(play->getPlay().state(), wheel::PlayState::Playing);
    EXPECT_EQ(wheel_test::getInt(h(), keys::kProps), 4);
    EXPECT_EQ(wheel_test::widgetText(play->getLayout(), "heratNum"), "4");
}

}  // namespace
