// The tap game's screen on the harness: the dealt board, taps (a pair, an L
// of four, a lone tile, a band cell below the board) with their sounds,
// flying numbers, refill, score and best, the bomb, the end test after the
// props, the game over and what no longer acts after it, and the music's
// countdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "games/merge/TowGridItem.h"
#include "hall/PromptLayer.h"
#include "tests/merge/TowScreenSupport.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;
using namespace merge_test;
namespace keys = merge::keys;

// One pair (the 2s at the bottom left); the merged 4 meets no equal, and a
// refill of (0,0) leaves no pair unless it is a 4.
const std::vector<std::string> kOnePair = {
    "4 2 8 2 4",
    "2 8 4 8 2",
    "8 4 8 2 8",
    "4 8 2 8 4",
    "2 2 8 4 2",
};

// An L of four 8s at the bottom left.
// No pair at all.
const std::vector<std::string> kStripes = {
    "2 4 8 2 4",
    "8 2 4 8 2",
    "4 8 2 4 8",
    "2 4 8 2 4",
    "8 2 4 8 2",
};

// The 8s fill (0,2), (0,1), (0,0) and (1,0). The 2s and 4s around them alternate, so the L is the
// only group.
const std::vector<std::string> kEightsL = {
    "2 4 2 4 2",
    "4 2 4 2 4",
    "8 4 2 4 2",
    "8 2 4 2 4",
    "8 8 2 4 2",
};

// Holds what was recorded since the last clearCalls, so a test clears the record just before the
// tap it checks.
std::vector<std::string> effects() {
    return engine::AudioEngine::getInstance()->getRecordingBackend()->namesOf(engine::AudioOp::PlayEffect);
}

engine::RecordingAudioBackend* audio() { return engine::AudioEngine::getInstance()->getRecordingBackend(); }

// Replaces the board behind the layer's back and then redraws it; without showBoard the items
// would still show the dealt numbers. No end test runs here, so a pairless board can be set and
// the game stays open.
void setBoard(CompoundLayer* layer, const std::vector<std::string>& rows) {
    layer->getPlay().board() = merge::CompoundBoard::fromPicture(rows);
    layer->showBoard();
}

void tapCell(Harness& h, int column, int row) {
    const Vec2 p = cellPoint(5, column, row);
    h.tap(p.x, p.y);
    h.step();
}

// Counts the number nodes by their tag across the whole scene. There is one for each tile of the
// merged group, the tapped one included.
size_t flyingNumbers(Harness& h) {
    return h.findAll([](engine::Node* n) { return n->getTag() == CompoundLayer::kFlyTag; }).size();
}

class CompoundSceneTest : public ::testing::Test {
protected:
    // The random hook is global and some tests give it a lambda that refers to their own locals.
    // It is dropped after each test so that no later draw calls into a finished one.
    void TearDown() override { engine::setCRandFunction(nullptr); }
    Harness h;
};

TEST_F(CompoundSceneTest, ANewBoardIsDealtFullFromTheCGenerator) {
    int next = 0;
    // Set before the screen opens, because opening it deals the board. Draws 0, 1 and 2 become the
    // 2, 4 and 8 at the bottom of the first column, which also shows that nothing draws ahead of
    // the deal.
    engine::setCRandFunction([&] { return next++; });
    CompoundLayer* layer = openCompound(h);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPlay().board().emptyCount(), 0);
    EXPECT_EQ(layer->itemAt(0, 0)->getNum(), 2);
    EXPECT_EQ(layer->itemAt(0, 1)->getNum(), 4);
    EXPECT_EQ(layer->itemAt(0, 2)->getNum(), 8);
    const TowHeader& header = CompoundScene::getInstance()->getHeader();
    // A node's position is relative to its parent, so the parent converts it to screen
    // coordinates.
    const Vec2 best = header.getBestLabel()->getParent()->convertToWorldSpace(header.getBestLabel()->getPosition());
    EXPECT_NEAR(best.x, 420, 0.01);
    EXPECT_NEAR(best.y, 900, 0.01);
    const Vec2 tile = layer->itemAt(4, 4)->getParent()->convertToWorldSpace(layer->itemAt(4, 4)->getPosition());
    // Cells are 98 points apart from (25, 200), and an item's position is the lower left corner of
    // its cell: (417, 592) for (4,4).
    EXPECT_NEAR(tile.x, 25 + 4 * 98, 0.01);
    EXPECT_NEAR(tile.y, 200 + 4 * 98, 0.01);
}

TEST_F(CompoundSceneTest, APairMergesWithItsSoundTheMusicPausesTheNumbersFlyAndTheRefillComes) {
    CompoundLayer* layer = openCompound(h);
    setBoard(layer, kOnePair);
    audio()->clearCalls();
    engine::setCRandFunction([] { return 6; });  // the refill's 4: the game goes on
    tapCell(h, 1, 0);
    EXPECT_EQ(layer->getScore(), 2);
    EXPECT_EQ(layer->itemAt(1, 0)->getNum(), 4);
    EXPECT_EQ(layer->itemAt(0, 0)->getNum(), 0) << "empty until the refill";
    // A pair plays the merge sound and pauses the music; the group of four further down does
    // neither.
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/merge.wav"});
    EXPECT_EQ(audio()->namesOf(engine::AudioOp::PauseMusic).size(), 1u);
    EXPECT_EQ(flyingNumbers(h), 2u);
    // Reading the settings again shows that the best score is stored at the tap, not only when the
    // game ends.
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kComHeightScore), 2);

    // The refill waits 0.3 s: the hole is still there after 0.25 s and filled after 0.35 s.
    h.advance(0.25f);
    EXPECT_EQ(layer->itemAt(0, 0)->getNum(), 0);
    h.advance(0.1f);
    EXPECT_EQ(layer->itemAt(0, 0)->getNum(), 4) << "refilled after 0.3 s";
    EXPECT_FALSE(layer->isGameEnded());
    EXPECT_EQ(flyingNumbers(h), 2u);
    // This brings the time since the tap past 1.0 s, when the numbers are removed. They outlive
    // the refill, so both are on the screen for a while.
    h.advance(0.7f);
    EXPECT_EQ(flyingNumbers(h), 0u) << "gone after 1.0 s";
}

TEST_F(CompoundSceneTest, AnLOfFourPlaysTheMoveSoundAndRefillsThree) {
    CompoundLayer* layer = openCompound(h);
    setBoard(layer, kEightsL);
    audio()->clearCalls();
    engine::setCRandFunction([] { return 9; });  // 8s
    // The tap is on the upper end of the L, so the 16 lands there and the score is 8 * (4 - 1) =
    // 24.
    tapCell(h, 0, 2);
    EXPECT_EQ(layer->getScore(), 24);
    EXPECT_EQ(layer->itemAt(0, 2)->getNum(), 16);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/move.wav"});
    EXPECT_TRUE(audio()->namesOf(engine::AudioOp::PauseMusic).empty());
    // Four numbers fly although three cells are refilled, since the tapped tile has one too.
    EXPECT_EQ(flyingNumbers(h), 4u);
    h.advance(0.35f);
    EXPECT_EQ(layer->getPlay().board().emptyCount(), 0);
    EXPECT_EQ(layer->itemAt(0, 0)->getNum(), 8);
}

TEST_F(CompoundSceneTest, ALoneTileDoesNothing) {
    CompoundLayer* layer = openCompound(h);
    setBoard(layer, kOnePair);
    audio()->clearCalls();
    tapCell(h, 2, 2);
    EXPECT_EQ(layer->getScore(), 0);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(flyingNumbers(h), 0u);
    // Longer than the refill delay, so a refill started by mistake would show in the comparison.
    h.advance(0.5f);
    EXPECT_EQ(merge::TowGrid(layer->getPlay().board()), merge::TowGrid::fromPicture(kOnePair));
}

TEST_F(CompoundSceneTest, ATapBelowTheBoardActsOnItsBandCell) {
    CompoundLayer* layer = openCompound(h);
    setBoard(layer, kOnePair);
    engine::setCRandFunction([] { return 6; });
    // x = 160 lies in column 1, which spans 123 to 221, and y = 120 is below the board's edge at
    // 200. The tap therefore counts for (1,0), one of the two 2s.
    h.tap(160, 120);
    h.step();
    EXPECT_EQ(layer->getScore(), 2) << "row 0 of column band 1";
    EXPECT_EQ(layer->itemAt(1, 0)->getNum(), 4);
}

TEST_F(CompoundSceneTest, ARefillWithoutPairsEndsTheGameAndNothingActsAfter) {
    giveProps(h, 2, 2, 2);
    CompoundLayer* layer = openCompound(h);
    setBoard(layer, kOnePair);
    // The new 2 at (0,0) has a 4 above it and the merged 4 beside it, so no pair is left.
    engine::setCRandFunction([] { return 0; });  // the refill's 2: no pair left
    tapCell(h, 1, 0);
    h.advance(0.35f);
    ASSERT_TRUE(layer->isGameEnded());
    ASSERT_NE(layer->getChildByTag(TowPlayLayer::kGameOverTag), nullptr);
    EXPECT_NE(spriteShowing(h, "over_bg.png"), nullptr) << "its 2 points are the best";
    h.reloadSettings();
    EXPECT_EQ(getInt(h, keys::kComHeightScore), 2);

    // A copy of the values, to be compared after everything that follows.
    const merge::TowGrid ended = layer->getPlay().board();
    tapCell(h, 2, 3);
    h.tap(100, 120);  // a band cell below the board: not blocked by the panel
    h.step();
    // The handlers are called directly, so the ended game itself has to refuse them, not just a
    // panel that covers the buttons.
    layer->boomClick();
    layer->reorderClick();
    layer->userContinue();
    layer->addGridNum();
    h.advance(0.5f);
    EXPECT_EQ(merge::TowGrid(layer->getPlay().board()), ended);
    // A refused prop is not spent either.
    for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(layer->propCount(kind), 2);
    EXPECT_EQ(h.findAll([](engine::Node* n) { return n->getTag() == TowPlayLayer::kGameOverTag; }).size(), 1u);
}

TEST_F(CompoundSceneTest, TheBombSparesATwoAndTurnsAnEightIntoATwo) {
    giveProps(h, 1, 0, 0);
    CompoundLayer* layer = openCompound(h);
    setBoard(layer, kOnePair);
    layer->boomClick();
    // This 2 belongs to the pair and would merge without the bomb. The bomb changes nothing here
    // and stays armed for the next tap.
    tapCell(h, 0, 0);  // a 2
    EXPECT_TRUE(layer->isBombArmed());
    EXPECT_EQ(layer->getScore(), 0) << "the armed bomb takes the tap instead of the pair";
    // The 8 turns into a 2 beside the two others, so there is still a group and the game goes on.
    tapCell(h, 2, 0);  // an 8
    EXPECT_FALSE(layer->isBombArmed());
    EXPECT_EQ(layer->itemAt(2, 0)->getNum(), 2);
    EXPECT_FALSE(layer->isGameEnded());
}

TEST_F(CompoundSceneTest, PropsThatLeaveNoPairEndTheGame) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::function<void(Harness&, CompoundLayer*)> act;
    };
    // The only pair is the 4s at (0,0) and (1,0). The bomb turns the first into a 2, which meets
    // an 8 above and a 4 beside it.
    const std::vector<std::string> noPairAfterBomb = {"2 4 8 2 4", "8 2 4 8 2", "2 8 2 4 8", "8 2 4 2 4",
                                                      "4 4 8 4 2"};
    const std::vector<Case> cases = {
        {"Bomb", noPairAfterBomb,
         [](Harness& h, CompoundLayer* layer) {
             layer->boomClick();
             tapCell(h, 0, 0);
         }},
        {"Rearrange", kStripes,
         [](Harness&, CompoundLayer* layer) {
             // Index 0 of what is left every time: the same pairless board.
             engine::setCRandFunction([] { return 0; });
             layer->reorderClick();
         }},
        {"RearrangeVideo", kStripes,
         [](Harness& h, CompoundLayer* layer) {
             // With none left, the click opens the video offer instead of rearranging the board.
             layer->getPlay().props().setCount(merge::kReorder, 0);
             layer->reorderClick();
             h.step();
             PromptLayer* offer = dynamic_cast<PromptLayer*>(layer->getChildByTag(TowPlayLayer::kPropOfferTag));
             // A failed assertion leaves only this lambda. The loop goes on to its own checks,
             // which then fail under the case's name.
             ASSERT_NE(offer, nullptr);
             tapNode(h, panelButtons(offer)[0]);
             // Set before the video's result is posted, since that result is what triggers the
             // rearranging and its draws.
             engine::setCRandFunction([] { return 0; });
             postVideo(true);
         }},
        {"Undo", kOnePair,
         [](Harness& h, CompoundLayer* layer) {
             // A lone tap takes the snapshot of a pairless board; a pair
             // comes; undo brings back the pairless board.
             layer->getPlay().board().set(0, 0, 8);
             tapCell(h, 2, 2);  // a lone tile: the snapshot is this pairless board
             // The pair is put back directly on the board, not by a tap, so the snapshot keeps the
             // 8 at (0,0) and the undo has a pairless board to return to.
             layer->getPlay().board().set(0, 0, 2);
             layer->userContinue();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case plays in a harness of its own, as a game that has ended takes no more props.
        Harness local;
        giveProps(local, 1, 1, 1);
        CompoundLayer* layer = openCompound(local);
        setBoard(layer, c.board);
        c.act(local, layer);
        local.step();
        EXPECT_TRUE(layer->isGameEnded());
        EXPECT_NE(layer->getChildByTag(TowPlayLayer::kGameOverTag), nullptr);
        // The next case deals a board when it opens, and the constant of this one must not reach
        // that deal.
        engine::setCRandFunction(nullptr);
    }
}

TEST_F(CompoundSceneTest, ADealWithoutAPairEndsAtOnce) {
    std::vector<int> draws;
    // The deal's mapping in reverse: 2, 4 and 8 become the draws 0, 1 and 2. It relies on values()
    // listing the cells in the order of the deal, which the picture check below confirms.
    for (int value : merge::TowGrid::fromPicture(kStripes).values()) draws.push_back(value == 2 ? 0 : value == 4 ? 1 : 2);
    size_t next = 0;
    engine::setCRandFunction([&] { return draws[next++ % draws.size()]; });
    CompoundLayer* layer = openCompound(h);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPlay().board().picture(), kStripes);
    EXPECT_TRUE(layer->isGameEnded());
    EXPECT_NE(layer->getChildByTag(TowPlayLayer::kGameOverTag), nullptr);
}

TEST_F(CompoundSceneTest, TheMusicResumesOnTheCountdownsFifthTickThenOnTheFirst) {
    CompoundLayer* layer = openCompound(h);
    setBoard(layer, kOnePair);
    auto* engineAudio = engine::AudioEngine::getInstance();
    // Music has to be playing first, or there would be nothing to pause and resume.
    engineAudio->playBackgroundMusic("Music/bgm.mp3", true);
    engine::setCRandFunction([] { return 6; });
    tapCell(h, 1, 0);
    EXPECT_EQ(audio()->musicState(), engine::MusicState::Paused);
    // The countdown ticks every 0.5 s. After 2.4 s four of its five ticks have passed, leaving 1,
    // and the next 0.2 s bring the fifth.
    h.advance(2.4f);
    EXPECT_EQ(audio()->musicState(), engine::MusicState::Paused);
    EXPECT_EQ(layer->getMusicCountdown(), 1);
    h.advance(0.2f);
    EXPECT_EQ(audio()->musicState(), engine::MusicState::Playing) << "2.5 s after";
    EXPECT_EQ(layer->getMusicCountdown(), 0);

    // The countdown is not reset: the next pause lasts one tick.
    layer->getPlay().board() = merge::CompoundBoard::fromPicture(kOnePair);
    layer->showBoard();
    tapCell(h, 1, 0);
    EXPECT_EQ(audio()->musicState(), engine::MusicState::Paused);
    // The countdown is still 0, so the first tick, after 0.5 s, already resumes the music.
    h.advance(0.55f);
    EXPECT_EQ(audio()->musicState(), engine::MusicState::Playing);
}

}  // namespace
