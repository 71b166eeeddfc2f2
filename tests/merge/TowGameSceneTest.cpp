// The swipe game's screen on the harness: the board of each size and its
// furniture where the screen shows them, swipes with their sounds, score
// and best, the bomb, undo and rearrange presses, the game over and its
// panel, and the header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/ui/Button.h"
#include "games/merge/TowGridItem.h"
#include "games/merge/TowLook.h"
#include "hall/PromptLayer.h"
#include "tests/merge/TowScreenSupport.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;
using namespace merge_test;
namespace keys = merge::keys;

// Where a node stands on the screen (its anchor point).
Vec2 onScreen(const engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// Depth-first search that tests the root itself first, so the first match in tree order wins. It
// takes a null root and gives null when no node has the name. It looks at plain nodes as well as
// widgets.
engine::Node* named(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = named(child, name)) return found;
    return nullptr;
}

// Compares in screen coordinates, so a node inside the play layer is expected at its local
// position plus the layer's own (25, 200). The ASSERT leaves only this helper: after a null node
// the calling test runs on, so a test that uses the node again has to check it itself.
void expectAt(const engine::Node* node, Vec2 expected, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    const Vec2 at = onScreen(node);
    EXPECT_NEAR(at.x, expected.x, 0.01) << what;
    EXPECT_NEAR(at.y, expected.y, 0.01) << what;
}

// The recorded names of the effects played so far; the tests read back() as the latest one, so
// something must have been played before they do.
std::vector<std::string> effects() {
    return engine::AudioEngine::getInstance()->getRecordingBackend()->namesOf(engine::AudioOp::PlayEffect);
}

// Puts a board on the layer's play and shows it.
void setBoard(TowGameLayer* layer, const std::vector<std::string>& rows) {
    // The last string is row 0, the bottom of the board. Only the board is replaced: the score
    // carries on, which lets a test set several boards in a row and add up their merges.
    layer->getPlay().board() = merge::TowBoard::fromPicture(rows);
    // The tile items keep numbers of their own, so without this call the screen would still show
    // the old board.
    layer->showBoard();
}

// A full 4 x 4 checkerboard: no two neighbours are equal and no cell is free, so no swipe can
// change it.
const std::vector<std::string> kStuck = {"2 4 2 4", "4 2 4 2", "2 4 2 4", "4 2 4 2"};

class TowGameSceneTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so settings, log and recorded sounds start anew.
    // Tests that loop over codes make a further local harness per round for the same reason.
    Harness h;
};

TEST_F(TowGameSceneTest, EachCodeBuildsItsBoardWithOneTile) {
    for (int code : {200, 202, 204}) {
        SCOPED_TRACE(code);
        Harness local;
        TowGameLayer* layer = openTow(local, code);
        ASSERT_NE(layer, nullptr);
        const int side = merge::sideOfCode(code).side;
        EXPECT_EQ(layer->getSide(), side);
        EXPECT_EQ(layer->getPlay().board().tileCount(), 1);
        int shown = 0;
        // The distance between tiles, which shrinks as the side grows: 122.5 for 4 and 98 for 5.
        // Tile (1, 2) of the 5 x 5 board is therefore expected at 25 + 98 = 123 across and 200 +
        // 196 = 396 up.
        const float x = 490.0f / side;
        for (int c = 0; c < side; ++c) {
            for (int r = 0; r < side; ++r) {
                TowGridItem* item = layer->itemAt(c, r);
                // Empty cells have an item too, one that holds 0; a cell without an item would be
                // an error even on an almost empty board.
                ASSERT_NE(item, nullptr);
                expectAt(item, Vec2(25 + c * x, 200 + r * x), "tile");
                EXPECT_EQ(item->getNum(), layer->getPlay().board().at(c, r));
                shown += item->getNum() != 0;
            }
        }
        EXPECT_EQ(shown, 1);
        // Counted over the whole tree, so items that lie outside the grid or on top of one another
        // would show up here although the loop above cannot see them.
        EXPECT_EQ(local.findAll([](engine::Node* n) { return dynamic_cast<TowGridItem*>(n) != nullptr; }).size(),
                  static_cast<size_t>(side * side));
    }
}

TEST_F(TowGameSceneTest, AnUnknownCodePlaysFourByFourWithALogLine) {
    // 206 lies just past the last code that names a board, 204; 0 and -5 lie below the first, 200.
    for (int code : {0, 206, -5, 1}) {
        SCOPED_TRACE(code);
        Harness local;
        registerTowGame();
        // 1 stands for a damaged value: text that is no number reads as 0.
        if (code == 1) {
            // openTow takes the code as a number, so the text has to be put into the settings by
            // hand, before the scene is created.
            local.settings()->setStringForKey(keys::kTowWhichGame, "2o4");
        } else {
            setInt(local, keys::kTowWhichGame, code);
        }
        local.run(TowGameScene::createScene());
        local.step();
        TowGameLayer* layer = TowGameScene::getInstance()->getPlayLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getSide(), 4);
        EXPECT_TRUE(local.logContains("names no board; playing 4 x 4"));
        // Column 4 is the fifth one, which a 5 x 5 or 6 x 6 board would have.
        EXPECT_EQ(layer->itemAt(4, 0), nullptr) << "nothing past 4 x 4";
        // Nothing is checked after these two swipes; they show that the fallback board can be
        // played without a crash.
        swipeLeft(local);
        swipeUp(local);
    }
}

TEST_F(TowGameSceneTest, TheFurnitureStandsWhereTheScreenShowsIt) {
    // Three different counts, so that a count shown under the wrong prop is noticed.
    giveProps(h, 3, 2, 1);
    TowGameLayer* layer = openTow(h, 202);
    ASSERT_NE(layer, nullptr);
    expectAt(layer, Vec2(25, 200), "play layer");
    expectAt(layer->getChildByTag(TowPlayLayer::kJewelLabelTag), Vec2(380 + 25, 610 + 200), "jewel count");
    expectAt(named(layer, TowPlayLayer::kPauseName), Vec2(470 + 25, 540 + 200), "pause");
    expectAt(named(layer, TowPlayLayer::kBombName), Vec2(35 + 25, 610 + 200), "bomb");
    expectAt(named(layer, TowPlayLayer::kReorderName), Vec2(135 + 25, 610 + 200), "rearrange");
    expectAt(named(layer, TowPlayLayer::kUndoName), Vec2(235 + 25, 610 + 200), "undo");
    const char* counts[] = {"3", "2", "1"};
    for (int kind = 1; kind <= 3; ++kind) {
        engine::Label* count = layer->getCountLabel(kind);
        // Each count stands 40 to the right of its button and 18 above it. Kinds 1, 2 and 3 come
        // out at 100, 200 and 300 on the screen, all at height 828.
        expectAt(count, Vec2(75 + 100 * (kind - 1) + 25, 628 + 200), "count");
        EXPECT_EQ(labelText(count), counts[kind - 1]);
    }
    EXPECT_NE(spriteShowing(h, "green_dot.png"), nullptr);
    EXPECT_NE(spriteShowing(h, "game_bg.jpg"), nullptr);
    // The same point as the jewel count above, 380 + 25 and 610 + 200, so the number lies on the
    // middle of its panel.
    expectAt(spriteShowing(h, "zuan_bg.png"), Vec2(405, 810), "jewel panel");
    expectAt(spriteShowing(h, "zuan.png"), Vec2(345, 810), "jewel icon");
    const TowHeader& header = TowGameScene::getInstance()->getHeader();
    expectAt(header.getScoreLabel(), Vec2(275, 900), "score");
    expectAt(header.getBestLabel(), Vec2(415, 902), "best");
}

TEST_F(TowGameSceneTest, SwipesMoveScorePlayTheirSoundAndKeepTheBest) {
    // A best of 6 lies between the scores of the first two merges, 4 and 12, so the test sees both
    // a score that leaves the best alone and one that replaces it.
    setInt(h, keys::kFiveHeightScore, 6);
    TowGameLayer* layer = openTow(h, 202);
    setBoard(layer, {". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 2 4 . ."});
    swipeLeft(h);
    // The two 2s become a 4 and the old 4 closes up beside it. The pair of 4s this makes is not
    // merged in the same swipe, so the row starts 4 4 and the score is 4, not 12.
    EXPECT_EQ(layer->getPlay().board().at(0, 0), 4);
    EXPECT_EQ(layer->getPlay().board().at(1, 0), 4);
    EXPECT_EQ(layer->getScore(), 4);
    EXPECT_EQ(layer->getPlay().board().tileCount(), 3) << "a spawn";
    EXPECT_EQ(effects().back(), "sound/merge.wav");
    EXPECT_EQ(getInt(h, keys::kFiveHeightScore), 6) << "not passed yet";
    // The header takes over the play's score in a frame, so the labels are read only after a step.
    h.step();
    const TowHeader& header = TowGameScene::getInstance()->getHeader();
    EXPECT_EQ(labelText(header.getScoreLabel()), "4");
    EXPECT_EQ(labelText(header.getBestLabel()), "6");

    setBoard(layer, {". . . . .", ". . . . .", ". . . . .", ". . . . .", "4 4 . . ."});
    swipeRight(h);
    // The new board did not reset the score: 4 from the first merge plus 8 from this one.
    EXPECT_EQ(layer->getScore(), 12);
    swipeRight(h);  // nothing merges now, but a tile may move or not
    // Reads the settings back from storage, so the next check sees a value that was really saved
    // and not one that is only held in memory.
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kFiveHeightScore), 12) << "the new best, flushed";
    h.step();
    EXPECT_EQ(labelText(header.getBestLabel()), "12");

    setBoard(layer, {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . 2"});
    swipeLeft(h);
    // A lone tile slides without a partner, so the swipe plays the move sound in place of the
    // merge sound.
    EXPECT_EQ(effects().back(), "sound/move.wav");
}

TEST_F(TowGameSceneTest, SoundsOffPlaysNoEffect) {
    // True switches the sounds off. The merge below still scores, so the empty list of effects
    // cannot come from a swipe that did nothing.
    h.settings()->setBoolForKey(keys::kYxIsSelect, true);
    TowGameLayer* layer = openTow(h, 200);
    setBoard(layer, {". . . .", ". . . .", ". . . .", "2 2 . ."});
    swipeLeft(h);
    EXPECT_EQ(layer->getScore(), 4);
    EXPECT_TRUE(effects().empty());
}

TEST_F(TowGameSceneTest, ATapOnTheBoardMovesDownAndTouchesOffTheBoardDoNothing) {
    TowGameLayer* layer = openTow(h, 200);
    setBoard(layer, {". 2 . .", ". . . .", ". . . .", ". . . ."});
    const merge::TowGrid before = layer->getPlay().board();
    // Begun above the board: not the board's.
    swipe(h, {270, 800}, {270, 300});
    // The board's top edge is at 200 + 490 = 690, so a touch begun at 800 is not taken, even
    // though it ends inside the board.
    EXPECT_EQ(merge::TowGrid(layer->getPlay().board()), before);
    // The tapped cell (2, 2) is empty and not in the tile's column: a tap is a move down of the
    // whole board wherever it lands. The 2 falls from row 3 to row 0 and a spawn makes the second
    // tile.
    const Vec2 p = cellPoint(4, 2, 2);
    h.tap(p.x, p.y);
    h.step();
    EXPECT_EQ(layer->getPlay().board().at(1, 0), 2) << "the tile went down";
    EXPECT_EQ(layer->itemAt(1, 0)->getNum(), 2);
    EXPECT_EQ(layer->getPlay().board().tileCount(), 2);
}

TEST_F(TowGameSceneTest, AStuckBoardEndsOnceWithThePanelAndNothingActsAfter) {
    giveProps(h, 2, 2, 2);
    // A best of 50 above the score of 20 set below, so the end must choose the panel for a game
    // without a new best.
    setInt(h, keys::kHeightScore, 50);
    TowGameLayer* layer = openTow(h, 200);
    setBoard(layer, kStuck);
    layer->getPlay().setScore(20);
    // Clears what opening the screen logged, so that the count at the end of the test covers this
    // game's end alone.
    h.clearLog();
    swipeLeft(h);
    EXPECT_TRUE(layer->isGameEnded());
    auto* panel = dynamic_cast<PromptLayer*>(layer->getChildByTag(TowPlayLayer::kGameOverTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(layer->getChildByTag(TowPlayLayer::kGameOverTag)->getLocalZOrder(), TowPlayLayer::kGameOverZ);
    // The panel is a child of the play layer, which itself stands at (25, 200); it must undo that
    // offset to cover the screen from its corner.
    expectAt(panel, Vec2(0, 0), "the panel's holder at the screen's origin");
    EXPECT_NE(spriteShowing(h, "over_bg1.png"), nullptr) << "no new best";
    EXPECT_EQ(spriteShowing(h, "over_bg.png"), nullptr);
    std::vector<std::string> numbers;
    // Only the character map labels carry the two numbers; other labels on the panel are passed
    // over. The order of the children decides the order compared below.
    for (engine::Node* n : panel->getPanel()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n))
            if (label->getLabelType() == engine::LabelType::CHARMAP) numbers.push_back(label->getString());
    EXPECT_EQ(numbers, (std::vector<std::string>{"50", "20"})) << "the best above the score";
    EXPECT_TRUE(h.logContains("minLevel ")) << "the interstitial was asked for";
    EXPECT_EQ(effects().back(), "sound/gameover.mp3");
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kTowIsContinu), 299);

    // The board, the props and a second end do nothing more.
    const merge::TowGrid ended = layer->getPlay().board();
    swipeUp(h);
    // The handlers are called directly, so they have to refuse by themselves once the game has
    // ended, whether or not a button could still be reached.
    layer->boomClick();
    layer->reorderClick();
    layer->userContinue();
    layer->gameOver();
    h.step();
    EXPECT_EQ(merge::TowGrid(layer->getPlay().board()), ended);
    // With two of each in stock, a prop spent after the end would show as 1.
    for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(layer->propCount(kind), 2);
    EXPECT_EQ(h.findAll([](engine::Node* n) { return n->getTag() == TowPlayLayer::kGameOverTag; }).size(), 1u);
    EXPECT_EQ(countLog(h, "minLevel "), 1);
}

TEST_F(TowGameSceneTest, AGameOverWithANewBestShowsItsPanel) {
    TowGameLayer* layer = openTow(h, 204);
    std::vector<std::string> rows;
    // Odd and even rows are shifted by one against each other, which makes a full 6 x 6
    // checkerboard without an equal pair.
    for (int r = 0; r < 6; ++r) rows.push_back(r % 2 ? "4 2 4 2 4 2" : "2 4 2 4 2 4");
    setBoard(layer, rows);
    // The last swipes scored 8, the best so far.
    layer->getPlay().setScore(8);
    // Score and stored best are equal here, and that has to count as a new best: the best is
    // already raised while the game is played, so at the end the score can match it but not exceed
    // it.
    setInt(h, keys::kSixHeightScore, 8);
    swipeDown(h);
    ASSERT_TRUE(layer->isGameEnded());
    EXPECT_NE(spriteShowing(h, "over_bg.png"), nullptr);
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kTowSixIsContinu), 303);
}

TEST_F(TowGameSceneTest, TheBombArmsOnceAndTheNextTouchBlastsAtItsEnd) {
    giveProps(h, 2, 0, 0);
    TowGameLayer* layer = openTow(h, 200);
    setBoard(layer, {". . . .", ". . . .", "8 . . .", "2 4 . ."});
    tapNode(h, named(layer, TowPlayLayer::kBombName));
    // The second press comes while the bomb is armed and must neither spend another one nor disarm
    // it.
    tapNode(h, named(layer, TowPlayLayer::kBombName));
    EXPECT_TRUE(layer->isBombArmed());
    EXPECT_EQ(layer->propCount(merge::kBomb), 1) << "two presses spend one";
    EXPECT_EQ(labelText(layer->getCountLabel(merge::kBomb)), "1");
    h.reloadSettings();
    // The bomb is paid for when it is armed, not when it goes off, and the lower count is stored
    // at once.
    EXPECT_EQ(getInt(h, keys::kBoomPresentation), 1);
    // A swipe that ends on the 4 blasts it instead of moving.
    swipe(h, cellPoint(4, 3, 3), cellPoint(4, 1, 0));
    EXPECT_FALSE(layer->isBombArmed());
    // The 4 is gone, the other tiles have not moved and nothing has spawned, so the touch was used
    // up by the bomb and was not handled as a swipe as well.
    EXPECT_EQ(layer->getPlay().board().picture(), (std::vector<std::string>{". . . .", ". . . .", "8 . . .", "2 . . ."}));
    EXPECT_EQ(layer->itemAt(1, 0)->getNum(), 0);
}

TEST_F(TowGameSceneTest, BombingTheLastTileSpawnsANewOne) {
    giveProps(h, 1, 0, 0);
    TowGameLayer* layer = openTow(h, 200);
    setBoard(layer, {". . . .", ". . . .", ". 16 . .", ". . . ."});
    layer->boomClick();
    const Vec2 p = cellPoint(4, 1, 1);
    h.tap(p.x, p.y);
    h.step();
    // The blast leaves the board empty, and a board without tiles could not be played on; one new
    // tile is put in.
    EXPECT_EQ(layer->getPlay().board().tileCount(), 1);
    // The new tile may land in the very cell that was bombed, so the test asks only that the 16 is
    // gone and not that the cell is empty.
    EXPECT_NE(layer->getPlay().board().at(1, 1), 16);
}

TEST_F(TowGameSceneTest, UndoTwiceAfterOneSwipeUndoesOnceAndKeepsTheScore) {
    giveProps(h, 0, 0, 2);
    TowGameLayer* layer = openTow(h, 200);
    setBoard(layer, {". . . .", ". . . .", ". . . .", "2 2 . ."});
    const merge::TowGrid before = layer->getPlay().board();
    swipeLeft(h);
    ASSERT_EQ(layer->getScore(), 4);
    tapNode(h, named(layer, TowPlayLayer::kUndoName));
    tapNode(h, named(layer, TowPlayLayer::kUndoName));
    // The first press takes back the merge and the spawn together. The second finds nothing to
    // restore, so it costs nothing and one of the two undos is left.
    EXPECT_EQ(merge::TowGrid(layer->getPlay().board()), before);
    EXPECT_EQ(layer->itemAt(1, 0)->getNum(), 2);
    EXPECT_EQ(layer->getScore(), 4);
    EXPECT_EQ(layer->propCount(merge::kUndo), 1);
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kBackPresentation), 1);
}

TEST_F(TowGameSceneTest, AnUndoBeforeTheFirstTouchChangesNothingAndSpendsNothing) {
    giveProps(h, 0, 0, 2);
    TowGameLayer* first = openTow(h, 200);
    setBoard(first, {"2 4 8 16", ". . . .", ". . . .", ". . . ."});
    swipeDown(h);  // the snapshot holds this game's board
    // A new game of the same size: its undo goes neither to that board nor to an empty one.
    TowGameLayer* layer = openTow(h, 200);
    ASSERT_NE(layer, first);
    const merge::TowGrid start = layer->getPlay().board();
    // The undo's handler, called before any touch on the new board: its snapshot must be this
    // game's own start, with the single tile.
    layer->userContinue();
    EXPECT_EQ(merge::TowGrid(layer->getPlay().board()), start);
    EXPECT_EQ(layer->getPlay().board().tileCount(), 1);
    EXPECT_EQ(layer->propCount(merge::kUndo), 2);
}

TEST_F(TowGameSceneTest, RearrangeSpendsOneAndKeepsTheTiles) {
    giveProps(h, 0, 1, 0);
    TowGameLayer* layer = openTow(h, 200);
    setBoard(layer, {"2 4 8 16", "32 64 128 256", ". . . .", ". . . ."});
    // A fixed rand makes the rearrangement the same on each run.
    engine::setCRandFunction([] { return 5; });
    tapNode(h, named(layer, TowPlayLayer::kReorderName));
    // The replacement is global and would stay in force for later tests, so it is taken out before
    // the checks.
    engine::setCRandFunction(nullptr);
    EXPECT_EQ(layer->propCount(merge::kReorder), 0);
    // 2 + 4 + 8 + 16 = 30 and 32 + 64 + 128 + 256 = 480. With the count of 8 this shows that no
    // tile was lost, doubled or merged; where the tiles end up is left open.
    EXPECT_EQ(layer->getPlay().board().tileSum(), 510);
    EXPECT_EQ(layer->getPlay().board().tileCount(), 8);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(layer->itemAt(c, r)->getNum(), layer->getPlay().board().at(c, r));
}

TEST_F(TowGameSceneTest, HeaderNumbersShrinkPastFourDigits) {
    setInt(h, keys::kHeightScore, 12000);
    TowGameLayer* layer = openTow(h, 200);
    h.step();
    const TowHeader& header = TowGameScene::getInstance()->getHeader();
    EXPECT_FLOAT_EQ(header.getScoreLabel()->getScale(), 1);
    // 12000 has five digits and is drawn at three quarters, while the score beside it, still 0,
    // keeps its full size: each label is scaled by its own number.
    EXPECT_FLOAT_EQ(header.getBestLabel()->getScale(), 0.75f);
    EXPECT_EQ(labelText(header.getBestLabel()), "12000");
    // 10000 is the smallest number with five digits, so this tests the very edge of the rule.
    layer->getPlay().setScore(10000);
    h.step();
    EXPECT_FLOAT_EQ(header.getScoreLabel()->getScale(), 0.75f);
    EXPECT_EQ(labelText(header.getBestLabel()), "12000") << "below the best, the best stays";
}

TEST_F(TowGameSceneTest, ATileShowsItsValueAndColour) {
    TowGridItem* item = TowGridItem::createItem(100);
    ASSERT_NE(item, nullptr);
    // A new item holds 0 and shows an empty text, not the digit.
    EXPECT_EQ(labelText(item->getLabel()), "");
    EXPECT_EQ(item->getSquare()->getColor(), engine::Color3B(46, 88, 147));
    // The square is 10 smaller than the item's size of 100, which leaves a gap between neighbours.
    EXPECT_EQ(item->getSquare()->getContentSize().width, 90);
    item->setNum(2048);
    EXPECT_EQ(item->getSquare()->getColor(), engine::Color3B(194, 41, 233));
    item->setNum(4096);
    EXPECT_EQ(labelText(item->getLabel()), "4096");
    EXPECT_EQ(item->getSquare()->getColor(), engine::Color3B(130, 41, 233));
    // Going back to a small value must bring its colour back too, since undo and the bomb lower
    // the number of an existing item.
    item->setNum(8);
    EXPECT_EQ(item->getSquare()->getColor(), engine::Color3B(233, 126, 41));
}

}  // namespace
