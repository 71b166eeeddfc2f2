// Buying props from the play layer against a scripted server: a prop with
// none left opens its offer, whose yes sends c82 for the prop's item; the
// server's "n75" brings the new count and "n76" (not enough jewels) opens the
// buy-jewels prompt, whose yes opens the jewel store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/storage/SettingsStore.h"
#include "games/matching/MatchingPrompts.h"
#include "games/matching/TileKeys.h"
#include "hall/Store.h"
#include "net/codec/XLDataX.h"
#include "tests/matching/MatchingScreenSupport.h"
#include "tests/net/support/NetFixture.h"
#include "tests/support/ServerAnswers.h"

namespace {

using matching::CnthintLayer;
using matching::GameLayer;
using nettest::Peer;
using nettest::waitFor;

using matching_test::childOf;

// The network fixture is set up first and torn down last, so both resets of the game data run
// while its harness is there.
class MatchingPurchaseTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        matching_test::freshGameData();
    }
    void TearDown() override {
        matching_test::freshGameData();
        NetFixture::TearDown();
    }
};

// The prompt's kind and the item sent to the server are numbered differently: the bomb is kind 1
// but item 3, the tip kind 3 but item 1. Each case therefore checks both, to catch one being used
// for the other.
TEST_F(MatchingPurchaseTest, AnEmptyPropOffersFiveWhoseYesSendsC82ForItsItem) {
    struct Case {
        const char* key;
        void (GameLayer::*press)();
        int kind;
        int item;
        const char* text;
        int labelTag;
    };
    const Case cases[] = {
        {matching::keys::kBoomNum, &GameLayer::boom, 1, 3, "是否用5钻石购买5个炸弹道具?", GameLayer::kBoomLabelTag},
        {matching::keys::kChangeNum, &GameLayer::exchang, 2, 2, "是否用5钻石购买5个变换道具?",
         GameLayer::kChangeLabelTag},
        {matching::keys::kTipNum, &GameLayer::autoClear, 3, 1, "是否用5钻石购买5个提示道具?", GameLayer::kTipLabelTag},
    };
    Peer peer;
    connectTo(peer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        matching_test::freshGameData();
        GameLayer* game = matching_test::playLevel(h(), matching::kHistory, 30);
        ASSERT_NE(game, nullptr);
        // The count is emptied after the level is open, because opening a mode on a first run
        // seeds the prop counts with 5.
        h().settings()->setIntegerForKey(c.key, 0);
        h().settings()->flush();
        // Drops the frames received so far, so that the single "c82" expected below must come from
        // this press.
        peer.clearFrames();
        (game->*c.press)();
        h().step();
        auto* offer = childOf<CnthintLayer>(game);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(matching::JudgeNum, c.kind);
        EXPECT_EQ(offer->getLocalZOrder(), GameLayer::kPromptZ);
        EXPECT_EQ(offer->getText()->getString(), c.text);
        const auto& parts = offer->getPanel()->getChildren();
        ASSERT_EQ(parts.size(), 4u);  // logo, text, yes, cancel
        matching_test::tapNode(h(), parts.at(2));
        // Yes takes the holder off the screen while the offer layer itself is still there to be
        // asked.
        EXPECT_EQ(offer->getHolder()->getParent(), nullptr);
        ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
        ASSERT_EQ(peer.frameNames(), std::vector<std::string>{"c82"});
        // The start value of -1 matches none of the items, so a body without the field cannot
        // pass.
        int item = -1;
        EXPECT_TRUE(peer.frames()[0].body->GetInt(0xFDB2, item));
        EXPECT_EQ(item, c.item);

        peer.send(nettest::frameBytes("n75", testsupport::itemAnswerBody(c.item, 5)));
        // The answer arrives over the connection, so peer and harness are stepped together until
        // the stored count changes; the label is checked after that.
        ASSERT_TRUE(stepUntil(peer, [&] { return h().settings()->getIntegerForKey(c.key) == 5; }));
        auto* count = dynamic_cast<engine::Label*>(game->getChildByTag(c.labelTag));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "5");
    }
}

TEST_F(MatchingPurchaseTest, N76OpensTheBuyJewelsPromptWhoseYesOpensTheStore) {
    Peer peer;
    connectTo(peer);
    GameLayer* game = matching_test::playLevel(h(), matching::kHistory, 30);
    ASSERT_NE(game, nullptr);
    // The message has an empty body and no purchase comes before it: its name alone has to bring
    // up the prompt.
    peer.send(nettest::frameBytes("n76", std::make_unique<XLDataX>()));
    ASSERT_TRUE(stepUntil(peer, [&] { return childOf<matching::BuyJewelLayer>(game) != nullptr; }));
    auto* prompt = childOf<matching::BuyJewelLayer>(game);
    EXPECT_EQ(prompt->getLocalZOrder(), GameLayer::kResultZ);
    EXPECT_EQ(prompt->getText()->getString(), "是否前往商城购买钻石?");
    matching_test::tapNode(h(), prompt->getPanel()->getChildren().at(2));
    // The store is added to the prompt layer, so that layer must stay while its holder is removed.
    EXPECT_NE(childOf<Store>(prompt), nullptr);
    EXPECT_EQ(prompt->getHolder()->getParent(), nullptr);
}

}  // namespace
