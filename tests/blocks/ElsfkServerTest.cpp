// The falling-block game against a scripted server: a new endless record
// goes out as c78 (an equalled one does not), an undo without props and an
// offer of steps send c82 for items 2 and 1, and the server's "n75" brings
// the count and lets the game fall again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "games/blocks/ElsfkBackgroundBoard.h"
#include "games/blocks/ElsfkDefine.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkKeys.h"
#include "tests/blocks/ElsfkScreenSupport.h"
#include "tests/net/support/NetFixture.h"
#include "tests/support/ServerAnswers.h"

namespace {

using nettest::Peer;
using nettest::waitFor;

// The keys under which the peer finds the score in a c78 body and the item number in a c82 body.
constexpr std::uint16_t kScoreKey = 0xFDF9;
constexpr std::uint16_t kItemKey = 0xFDB2;

class ElsfkServerTest : public nettest::NetFixture {
protected:
    // The network fixture is set up first and taken down last, so the game's shared values are
    // reset while the harness still exists.
    void SetUp() override {
        NetFixture::SetUp();
        blocks_test::freshGame();
    }
    void TearDown() override {
        blocks::reset();
        blocks::selectGameType = 0;
        NetFixture::TearDown();
    }
    ElsfkGamesScence* open(int mode) { return blocks_test::openPlay(h(), mode); }
    // The frames the peer received, once at least one came.
    std::vector<std::string> framesFrom(Peer& peer) {
        // Pumps the peer until a frame is in, since a frame just sent need not have arrived yet.
        waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); });
        return peer.frameNames();
    }
    int intOf(Peer& peer, size_t frame, std::uint16_t key) {
        // A frame that never came reads as -1, a value no test here expects.
        int value = -1;
        if (frame < peer.frames().size()) peer.frames()[frame].body->GetInt(key, value);
        return value;
    }
};

TEST_F(ElsfkServerTest, ANewEndlessRecordIsSentAndAnEqualledOneIsNot) {
    Peer peer;
    connectTo(peer);
    h().settings()->setIntegerForKey(blocks::keys::kHistoryMaxPoint, 30);
    // The equal score is played first, while the stored record is still 30.
    for (int rows : {2, 3}) {  // 30 equals the record, 60 beats it
        SCOPED_TRACE(rows);
        peer.clearFrames();
        ElsfkGamesScence* game = open(0);
        ASSERT_NE(game, nullptr);
        game->onAddScore(rows);
        game->onGameOver();
        // Gives a frame sent by mistake the time to arrive before the list is checked for being
        // empty.
        h().step(5);
        peer.pump();
        if (rows == 2) {
            EXPECT_TRUE(peer.frames().empty());
            continue;
        }
        ASSERT_EQ(framesFrom(peer), std::vector<std::string>{"c78"});
        EXPECT_EQ(intOf(peer, 0, kScoreKey), 60);
    }
}

TEST_F(ElsfkServerTest, AnUndoWithoutPropsBuysItemTwoAndTheAnswerResumes) {
    Peer peer;
    connectTo(peer);
    // Replaces the three props of freshGame, so that the undo has to be bought.
    blocks::Elsfk_props = 0;
    blocks_test::ScriptedKinds kinds({0});
    ElsfkGamesScence* game = open(0);
    ASSERT_NE(game, nullptr);
    // Holds the fall button until something lies in the bottom row, as an undo needs a locked
    // piece. The count of rounds keeps a well that never fills from hanging the test.
    for (int i = 0; i < 30 && game->getWell()->well().rows()[0] == 0; ++i) {
        game->onDownTouch(engine::ui::Widget::TouchEventType::BEGAN);
        h().step(30);
    }
    game->onDownTouch(engine::ui::Widget::TouchEventType::ENDED);
    h().step();
    ASSERT_NE(game->getWell()->well().rows()[0], 0);
    peer.clearFrames();
    game->backStepF();
    h().step();
    engine::ui::Widget* dialog = blocks_test::dialogWith(h(), "queding");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(blocks_test::tapWidget(h(), dialog, "queding"));
    ASSERT_EQ(framesFrom(peer), std::vector<std::string>{"c82"});
    EXPECT_EQ(intOf(peer, 0, kItemKey), 2);
    // The purchase is only asked for; the well stays held until the answer comes.
    EXPECT_TRUE(game->getWell()->isHeld());

    // Item 2 with a count of 5: the count becomes the number of props and shows on the undo
    // button.
    peer.send(nettest::frameBytes("n75", testsupport::itemAnswerBody(2, 5)));
    ASSERT_TRUE(stepUntil(peer, [&] { return blocks::Elsfk_props == 5; }));
    EXPECT_EQ(engine::ui::Helper::getString(game->widget("backStepNum")), "5");
    EXPECT_FALSE(game->getWell()->isHeld());
}

TEST_F(ElsfkServerTest, AnOfferOfStepsBuysItemOne) {
    Peer peer;
    connectTo(peer);
    ElsfkGamesScence* game = open(3);
    ASSERT_NE(game, nullptr);
    // The screen has already spawned the free piece. Ten of these spawns use up the steps, and the
    // eleventh takes the count to -1 and opens the offer.
    for (int i = 0; i < 11; ++i) game->getWell()->addNewTetromino();
    h().step();
    engine::ui::Widget* offer = blocks_test::dialogWith(h(), "bugJewel5");
    ASSERT_NE(offer, nullptr);
    // Cleared just before the tap, so the c82 checked below can only come from it.
    peer.clearFrames();
    ASSERT_TRUE(blocks_test::tapWidget(h(), offer, "bugJewel5"));
    ASSERT_EQ(framesFrom(peer), std::vector<std::string>{"c82"});
    EXPECT_EQ(intOf(peer, 0, kItemKey), 1);

    peer.send(nettest::frameBytes("n75", testsupport::itemAnswerBody(1, 1)));
    ASSERT_TRUE(stepUntil(peer, [&] { return !game->getWell()->isHeld(); }));
    // Five steps on top of -1. The count of 1 in the answer is not the number of steps.
    EXPECT_EQ(engine::ui::Helper::getString(game->widget("stepNum")), "4");
}

}  // namespace
