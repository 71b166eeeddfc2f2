// Buying hints against a scripted server: with none left and props sold for
// jewels, the hint prompt's yes sends c82 for item 1; the server's "n75"
// brings the new count, which the next hint uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "games/sudoku/SuduPrompts.h"
#include "shell/HostGlobals.h"
#include "tests/net/support/NetFixture.h"
#include "tests/sudoku/SuduScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace {

using nettest::Peer;
using nettest::waitFor;
namespace keys = sudoku::keys;

// Adds a scripted server to the screen tests, so the purchase runs through real frames and not
// through a posted notification.
class SuduHintPurchaseTest : public nettest::NetFixture {
protected:
    void TearDown() override {
        game_store_type = 2;
        // The override hides the base version, so it has to call it for the network side to be
        // taken down.
        NetFixture::TearDown();
    }
};

TEST_F(SuduHintPurchaseTest, TheOffersYesSendsC82AndN75BringsTheHints) {
    Peer peer;
    connectTo(peer);
    // Type 1 sells hints for jewels. It must be set before useHint builds the prompt.
    game_store_type = 1;
    sudoku_test::setInt(h(), keys::kGivePresent, 0);
    SuduGameScene* screen = sudoku_test::openLevel(h(), sudoku::kNine, 1);
    ASSERT_NE(screen, nullptr);
    // Drops whatever was sent while connecting and opening the level, so c82 must be the only
    // frame left to find.
    peer.clearFrames();

    screen->useHint();
    h().step();
    auto* prompt = dynamic_cast<SuduCnthintLayer*>(screen->getChildByTag(SuduGameScene::kHintPromptTag));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getText()->getString(), "是否用5钻石购买5个'提示'道具?");
    sudoku_test::tapNode(h(), prompt->getPanel()->getChildren().at(2));  // yes
    EXPECT_EQ(prompt->getHolder()->getParent(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
    ASSERT_EQ(peer.frameNames(), std::vector<std::string>{"c82"});
    // Starts at a value that is no valid answer, so a field that was not read cannot pass as item
    // 1.
    int item = -1;
    EXPECT_TRUE(peer.frames()[0].body->GetInt(0xFDB2, item));
    EXPECT_EQ(item, 1);
    // Buying with jewels must not also start the video offer of store type 2.
    EXPECT_FALSE(h().logContains("function:showRedioAdStatic"));

    peer.send(nettest::frameBytes("n75", testsupport::itemAnswerBody(1, 5)));
    ASSERT_TRUE(stepUntil(peer, [&] { return screen->getPlay().hints() == 5; }));
    EXPECT_EQ(sudoku_test::labelText(screen->getHintLabel()), "5");
    // Remembered before the hint is used, since filling the cell may move the selection.
    const int cell = screen->getPlay().selected();
    screen->useHint();
    EXPECT_EQ(screen->getPlay().hints(), 4);
    EXPECT_EQ(screen->getPlay().board().cell(cell).value, screen->getPlay().board().answerAt(cell));
}

}  // namespace
