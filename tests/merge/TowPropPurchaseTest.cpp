// Buying props against a scripted server: with none left and props sold for
// jewels, the offer's yes sends c82 with the prop's item id; the server's
// "n75" brings the new count, which the next press uses; "n76" opens the
// buy-jewels prompt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "hall/PromptLayer.h"
#include "net/codec/XLDataX.h"
#include "shell/HostGlobals.h"
#include "tests/merge/TowScreenSupport.h"
#include "tests/net/support/NetFixture.h"

namespace {

using nettest::Peer;
using nettest::waitFor;

// The fixture holds a live connection as well as the harness, and a test that changes a global has
// to be undone here.
class TowPropPurchaseTest : public nettest::NetFixture {
protected:
    void TearDown() override {
        // A global outlives the test that sets it, and TearDown also runs after a failed ASSERT,
        // so the 1 set below cannot carry over into later tests.
        game_store_type = 2;
        NetFixture::TearDown();
    }
};

// Takes the first Button among the panel's direct children, so it relies on yes being added before
// any other button. Gives null if there is none.
engine::Node* yesOf(PromptLayer* prompt) {
    for (engine::Node* child : prompt->getPanel()->getChildren())
        if (dynamic_cast<engine::ui::Button*>(child)) return child;
    return nullptr;
}

TEST_F(TowPropPurchaseTest, EachOffersYesSendsC82ForItsItemAndN75BringsTheCount) {
    Peer peer;
    connectTo(peer);
    game_store_type = 1;
    merge_test::giveProps(h(), 0, 0, 0);
    CompoundLayer* layer = merge_test::openCompound(h());
    ASSERT_NE(layer, nullptr);
    // Listed in the order of the prop kinds, because the loop calls presses[kind - 1]: kBomb is
    // the first entry, kUndo the last.
    const std::vector<std::function<void()>> presses = {[&] { layer->boomClick(); }, [&] { layer->reorderClick(); },
                                                       [&] { layer->userContinue(); }};
    for (int kind = merge::kBomb; kind <= merge::kUndo; ++kind) {
        SCOPED_TRACE(kind);
        // Frames of the connection or of the previous round would otherwise end the wait at once
        // and break the exact comparison of names.
        peer.clearFrames();
        presses[kind - 1]();
        h().step();
        PromptLayer* offer = nullptr;
        for (engine::Node* child : layer->getChildren())
            if (child->getTag() == TowPlayLayer::kPropOfferTag) offer = dynamic_cast<PromptLayer*>(child);
        ASSERT_NE(offer, nullptr);
        merge_test::tapNode(h(), yesOf(offer));
        ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
        // Compares the whole list, so a second c82 from the same tap fails too.
        ASSERT_EQ(peer.frameNames(), std::vector<std::string>{"c82"});
        int item = -1;
        EXPECT_TRUE(peer.frames()[0].body->GetInt(0xFDB2, item));
        EXPECT_EQ(item, kind);

        auto body = std::make_unique<XLDataX>();
        // 0xFD49 carries the new count, 0xFDB2 the item, under the same key as in the c82.
        body->PutInt(0xFD49, 5);
        body->PutInt(0xFDB2, kind);
        peer.send(nettest::frameBytes("n75", std::move(body)));
        ASSERT_TRUE(stepUntil(peer, [&] { return layer->propCount(kind) == 5; }));
        EXPECT_EQ(merge_test::labelText(layer->getCountLabel(kind)), "5");
    }
    // The bomb goes from 5 to 4 on arming, before any cell is hit, while the rearrange count stays
    // at 5.
    layer->boomClick();
    EXPECT_TRUE(layer->isBombArmed());
    EXPECT_EQ(layer->propCount(merge::kBomb), 4);
    // Reloading first makes the two checks read stored settings, not just the layer's own counts.
    h().reloadSettings();
    EXPECT_EQ(merge_test::getInt(h(), merge::keys::kBoomPresentation), 4);
    EXPECT_EQ(merge_test::getInt(h(), merge::keys::kExchangePresentation), 5);
}

TEST_F(TowPropPurchaseTest, N76OpensTheBuyJewelsPrompt) {
    Peer peer;
    connectTo(peer);
    TowGameLayer* layer = merge_test::openTow(h(), 204);
    ASSERT_NE(layer, nullptr);
    // No purchase comes before this n76: the prompt opens on the command alone, with an empty
    // body.
    peer.send(nettest::frameBytes("n76", std::make_unique<XLDataX>()));
    ASSERT_TRUE(stepUntil(peer, [&] { return layer->getChildByTag(TowPlayLayer::kBuyJewelTag) != nullptr; }));
}

}  // namespace
