// Buying a prop from the classic screen against a scripted server: a prop
// button with no count left opens the prop prompt, whose yes sends c82 for
// that prop's item id; the server's "n75" then makes the prop usable.
#include <gtest/gtest.h>

#include <string>

#include "shell/HostGlobals.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarPrompts.h"
#include "tests/net/support/NetFixture.h"
#include "tests/stars/StarScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace {

using nettest::Peer;
using nettest::waitFor;

// Fixture that connects the stars screen to a scripted server. Level and score live in globals, so
// SetUp() resets them to 1 and 0 after the base fixture is up, and a test does not inherit a run
// from an earlier one.
class StarPropPurchaseTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        registerStarGame();
        stars::level = 1;
        stars::grade = 0;
    }
    void TearDown() override {
        // The cases overwrite this global, so it is set to 2 here; otherwise the last case's 1
        // would reach later tests in the same process.
        game_store_type = 2;
        NetFixture::TearDown();
    }
    // Steps once before looking, so that the new scene is the running one. Returns null when that
    // scene's first child is not a StarGameLayer.
    StarGameLayer* open() {
        h().run(StarGameLayer::createScene());
        h().step();
        return stars_test::screenOf<StarGameLayer>(h());
    }
};

TEST_F(StarPropPurchaseTest, AnEmptyPropOpensItsOfferWhoseYesSendsC82ForThatProp) {
    struct Case {
        int prop;
        const char* key;
        // A member pointer lets one loop call three different button handlers directly, without
        // finding the buttons on screen.
        void (StarGameLayer::*press)();
        const char* text;
        int storeType;
        bool yes;
    };
    const Case cases[] = {
        {1, "boom_property", &StarGameLayer::props_boom, "是否用5钻石购买5个'炸弹'道具?", 1, true},
        {2, "one_exch_property", &StarGameLayer::props_trans, "是否用5钻石购买5个'单个换色'道具?", 1, true},
        {3, "all_exch_property", &StarGameLayer::props_stick, "是否用5钻石购买5个'随机换色'道具?", 1, true},
        // This game's offer is a jewel purchase whatever the store type.
        {2, "one_exch_property", &StarGameLayer::props_trans, "是否用5钻石购买5个'单个换色'道具?", 2, true},
        {1, "boom_property", &StarGameLayer::props_boom, "是否用5钻石购买5个'炸弹'道具?", 1, false},
    };
    Peer peer;
    connectTo(peer);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "prop " << c.prop << ", store type " << c.storeType << ", yes " << c.yes);
        game_store_type = c.storeType;
        // The other two props keep a count of 3 and only the tested one is empty, so a handler
        // that looked at the wrong count would open no prompt.
        for (const char* key : {"boom_property", "one_exch_property", "all_exch_property"})
            h().settings()->setIntegerForKey(key, 3);
        h().settings()->setIntegerForKey(c.key, 0);
        StarGameLayer* game = open();
        ASSERT_NE(game, nullptr);
        const stars::StarBoard before = game->board();
        // Cleared after opening, so that the checks below see only what the press and the answer
        // to the prompt caused.
        h().clearLog();
        peer.clearFrames();

        (game->*c.press)();
        h().step();
        EXPECT_EQ(stars::wh_property, c.prop);
        EXPECT_FALSE(game->isBoomArmed());
        EXPECT_FALSE(game->isOneColourArmed());
        EXPECT_EQ(game->board(), before);
        EXPECT_EQ(game->propCount(c.prop), 0);
        auto* prompt = dynamic_cast<StarCnthintLayer*>(game->getChildByTag(StarGameLayer::kPropPromptTag));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->getLocalZOrder(), 10);
        EXPECT_EQ(prompt->getText()->getString(), c.text);
        const auto& parts = prompt->getPanel()->getChildren();
        ASSERT_EQ(parts.size(), 4u);  // logo, text, yes, cancel

        // The size check above guards these positions: index 2 is yes, index 3 is cancel.
        testsupport::tapNode(h(), parts.at(c.yes ? 2 : 3));
        if (!c.yes) {
            EXPECT_EQ(prompt->getHolder()->getParent(), nullptr);
            // Five steps and a pump give a wrongly sent request time to show up before the frames
            // are checked for being empty.
            h().step(5);
            peer.pump();
            EXPECT_TRUE(peer.frames().empty());
            continue;
        }
        EXPECT_EQ(game->getChildByTag(StarGameLayer::kPropPromptTag), nullptr);
        ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
        ASSERT_EQ(peer.frameNames(), std::vector<std::string>{"c82"});
        // Starts at -1, which is no prop id, so a field that could not be read cannot pass for
        // prop 1, 2 or 3.
        int item = -1;
        EXPECT_TRUE(peer.frames()[0].body->GetInt(0xFDB2, item));
        EXPECT_EQ(item, c.prop);
        EXPECT_FALSE(h().logContains("function:showRedioAdStatic"));

        // The server's answer brings five: the prop works at once.
        peer.send(nettest::frameBytes("n75", testsupport::itemAnswerBody(c.prop, 5)));
        ASSERT_TRUE(stepUntil(peer, [&] { return game->propCount(c.prop) == 5; }));
        // The count labels have consecutive tags starting with prop 1, so prop 3 is found at
        // kBoomCountTag + 2.
        auto* count = dynamic_cast<engine::Label*>(game->getChildByTag(StarGameLayer::kBoomCountTag + c.prop - 1));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "5");
        (game->*c.press)();
        h().step();
        EXPECT_EQ(game->getChildByTag(StarGameLayer::kPropPromptTag), nullptr);
        // The second press uses up one prop by itself, 5 to 4, with no tap on the board.
        EXPECT_EQ(game->propCount(c.prop), 4);
    }
}

}  // namespace
