// The level mode on the harness: the first tap of level 1, groups under
// three ignored, won, lost and completed boards with their settings, the
// panels' buttons, and the back key, back button and store around the pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "games/stars/Star.h"
#include "games/stars/StarLook.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarLevel.h"
#include "games/stars/StarLevelData.h"
#include "games/stars/StarLevelGame.h"
#include "games/stars/StarPauseGame.h"
#include "tests/stars/StarScreenSupport.h"
#include "tools/star_levels/StarSolver.h"

namespace {

using engine::Vec2;
using stars_test::labelText;
using stars::StarBoard;
using stars::StarCell;
using stars::StarMode;

// Each test gets a new fixture and so its own harness, but settings, the running scene and the
// global stars::grade carry over between loop passes inside one test. Loops that play a level
// several times therefore fetch the screen again after each play() and reset what the next case
// depends on.
class StarLevelGameTest : public ::testing::Test {
protected:
    void SetUp() override { registerStarGame(); }

    // createScene() takes no level, so the choice travels through the "star_at_present_level"
    // setting, which has to be written before the scene is created.
    StarLevelGame* play(int level) {
        h.settings()->setIntegerForKey("star_at_present_level", level);
        engine::Scene* scene = StarLevelGame::createScene();
        EXPECT_NE(scene, nullptr);
        h.run(scene);
        return game();
    }
    // Looks the screen up in the running scene on each call, so after a button has changed the
    // scene it gives the new screen and not a stale pointer.
    StarLevelGame* game() const { return stars_test::screenOf<StarLevelGame>(h); }
    // Taps the middle of a cell's resting square and lets the stars settle.
    void tapCell(const StarCell& cell) {
        // positionOfItem gives the corner of the square, and adding 27 both ways reaches the
        // middle: a cell resting at (x, y) is tapped at (x + 27, y + 27).
        const Vec2 at = stars::positionOfItem(cell.column, cell.row) + Vec2(27, 27);
        h.tap(at.x, at.y);
        h.advance(0.2f);
    }
    // Sends the release of the back key and runs two frames, so panels opened or closed by it can
    // be checked straight afterwards.
    void back() {
        h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
        h.step(2);
    }
    // The star nodes agree with the board: one node per star, of its colour,
    // at its cell's resting place.
    static void expectNodesMatchBoard(const StarLevelGame* screen) {
        // The board is the reference and the nodes are checked against it. The ASSERT below leaves
        // only this helper, so the calling test runs on after a mismatch.
        const StarBoard& board = screen->getBoard();
        for (int c = 0; c < stars::kColumns; ++c) {
            for (int r = 0; r < stars::kRows; ++r) {
                SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
                // The cast gives null both for a missing node and for a node that is not a Star,
                // so either one counts as "no star here" in the comparison with the board.
                auto* star = dynamic_cast<Star*>(screen->starAt(c, r));
                ASSERT_EQ(star != nullptr, board.hasStar(c, r));
                if (!star) continue;
                EXPECT_EQ(star->getStarColor(), board.colourAt(c, r));
                EXPECT_EQ(star->getPosition(), stars::positionOfItem(c, r));
                EXPECT_EQ(star->getParent(), screen);
            }
        }
    }
    // Plays a solver's clearing sequence of a level through the screen.
    void clearLevel(int level) {
        // Solves a freshly built board, not the one on the screen, so call this directly after
        // play() of the same level, before any other tap. A failed ASSERT returns only from here;
        // callers check getResult() themselves.
        StarBoard board;
        ASSERT_TRUE(stars::createByTag(board, level));
        const stars::SolveResult solved = stars::solveLevelBoard(board);
        ASSERT_EQ(solved.outcome, stars::SolveResult::Cleared);
        // Each cell refers to the board as the earlier taps left it, so the order must be kept and
        // the stars must have settled before the next tap; tapCell waits for that.
        for (const StarCell& cell : solved.taps) tapCell(cell);
    }
    engine::testing::Harness h;
};

TEST_F(StarLevelGameTest, FirstTapOfLevelOneScoresTheGreenFrame) {
    StarLevelGame* screen = play(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(h.settings()->getIntegerForKey("which_picture"), 2);
    EXPECT_EQ(labelText(screen->getChildByTag(StarLevelGame::kLevelNumberTag)), "1");
    EXPECT_EQ(labelText(screen->getChildByTag(StarLevelGame::kScoreTag)), "0");
    expectNodesMatchBoard(screen);

    // The corner belongs to the green left column and the green bottom row: 10 + 10 stars with the
    // corner shared make 19, and 5 x 19 x 19 is the 1805 expected below.
    tapCell({0, 0});
    EXPECT_EQ(labelText(screen->getChildByTag(StarLevelGame::kScoreTag)), "1805");
    EXPECT_EQ(labelText(screen->getChildByTag(StarLevelGame::kMessageTag)), "消除19颗星星,得分:1805 ");
    // The full board of 100 loses 19 stars, which leaves 81.
    EXPECT_EQ(screen->getBoard().totalStarNum(), 81);
    // The running score also lives in the global stars::grade, which has to agree with the label.
    EXPECT_EQ(stars::grade, 1805);
    expectNodesMatchBoard(screen);
    EXPECT_EQ(screen->getResult(), StarLevelGame::Result::None);
}

TEST_F(StarLevelGameTest, GroupsUnderThreeAreIgnored) {
    StarLevelGame* screen = play(1);
    // Find a single star and a pair on the first board by the rules.
    StarBoard probe = screen->getBoard();
    std::vector<StarCell> small;
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            // Resets the selection before every count, so that the search from one cell cannot
            // influence the result for the next.
            probe.initAllStarSelected();
            // Three is the smallest group that can be removed, so single stars and both cells of a
            // pair are collected.
            if (probe.findAllSame(c, r) < 3) small.push_back({c, r});
        }
    }
    ASSERT_FALSE(small.empty());
    // Taken from the screen and not from probe, whose selection the searches above have changed.
    const StarBoard before = screen->getBoard();
    // The cells were found on the untouched board and stay valid for the whole loop only because
    // ignored taps move nothing.
    for (const StarCell& cell : small) tapCell(cell);
    EXPECT_EQ(screen->getBoard(), before);
    EXPECT_EQ(labelText(screen->getChildByTag(StarLevelGame::kScoreTag)), "0");
    expectNodesMatchBoard(screen);
}

TEST_F(StarLevelGameTest, WinningStoresTheScoreAndRaisesMaxLevel) {
    struct Case {
        int storedMax;  // 0: never stored
        int expectedMax;
    };
    // Winning level 5 opens level 6, and the stored maximum may only grow: nothing or 3 becomes 6,
    // while 9 stays 9. The never stored case must come first, because the reset at the end of the
    // loop writes a 0 and does not remove the key.
    const Case cases[] = {{0, 6}, {3, 6}, {9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedMax);
        if (c.storedMax > 0) h.settings()->setIntegerForKey("max_level", c.storedMax);
        play(5);
        clearLevel(5);
        StarLevelGame* screen = game();
        ASSERT_EQ(screen->getResult(), StarLevelGame::Result::Won);
        // Kept from the global score, to be compared with the grade read back from storage.
        const int score = stars::grade;
        EXPECT_GT(score, 0);
        h.reloadSettings();  // what was flushed
        EXPECT_EQ(h.settings()->getIntegerForKey("level_5_grade"), score);
        EXPECT_EQ(h.settings()->getIntegerForKey("star_at_present_level"), 6);
        EXPECT_EQ(h.settings()->getIntegerForKey("max_level"), c.expectedMax);
        EXPECT_NE(screen->getChildByTag(StarLevelGame::kOverlayTag), nullptr);
        // Takes back the maximum this win has stored, so the next case does not inherit it.
        h.settings()->setIntegerForKey("max_level", 0);
    }
}

TEST_F(StarLevelGameTest, WinPanelButtonsReplayOrMoveOn) {
    struct Case {
        const char* button;
        int nextLevel;  // 0: the map
    };
    // Winning level 5 has already stored 6 as the present level, so the replay button is expected
    // to lead back to 5 in spite of that setting.
    const Case cases[] = {{"over/again.png", 5}, {"over/next.png", 6}, {"over/back.png", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        play(5);
        clearLevel(5);
        // Finds the button by a part of its image path, since the panel gives the test no tag for
        // it.
        std::vector<engine::Node*> found = h.findAll([&](engine::Node* n) {
            auto* b = dynamic_cast<engine::ui::Button*>(n);
            return b && b->getNormalFile().find(c.button) != std::string::npos;
        });
        // Exactly one match is required: none would make found[0] invalid, and two would leave
        // open which button was tapped.
        ASSERT_EQ(found.size(), 1u);
        h.tapNode(found[0]);
        h.step(2);
        // Whichever way the panel is left, the global score starts again from 0; otherwise the
        // points of the won board would run into the next one.
        EXPECT_EQ(stars::grade, 0);
        // The map is a different screen, so its case ends here, before the checks that need a
        // level screen.
        if (c.nextLevel == 0) {
            engine::Scene* scene = h.runningScene();
            EXPECT_NE(dynamic_cast<StarLevel*>(scene->getChildren().front()), nullptr);
            continue;
        }
        ASSERT_NE(game(), nullptr);
        EXPECT_EQ(game()->getCurrentLevel(), c.nextLevel);
        EXPECT_EQ(labelText(game()->getChildByTag(StarLevelGame::kScoreTag)), "0");
    }
}

TEST_F(StarLevelGameTest, ClearingTheLastLevelChangesNoSetting) {
    play(75);
    // Set and flushed before the board is cleared, so the checks below compare with a known state.
    h.settings()->setIntegerForKey("max_level", 75);
    h.settings()->flush();
    clearLevel(75);
    // Level 75 ends as Completed and not as Won. The win path seen with level 5 would store a next
    // level, here 76, which has no board.
    ASSERT_EQ(game()->getResult(), StarLevelGame::Result::Completed);
    EXPECT_EQ(h.settings()->getIntegerForKey("star_at_present_level"), 75);
    EXPECT_EQ(h.settings()->getIntegerForKey("max_level"), 75);
    // The default of -1 comes back only when the key is absent, which shows that no grade was
    // written for this level.
    EXPECT_EQ(h.settings()->getIntegerForKey("level_75_grade", -1), -1);
}

TEST_F(StarLevelGameTest, LostBoardIgnoresTapsBackButtonAndBackKey) {
    // Tap the first removable group until level 1 is finished; with stars
    // left that is a loss.
    StarLevelGame* screen = play(1);
    // Every successful tap removes at least 3 of the 100 stars, so 33 taps are the most a game can
    // take. The guard of 100 ends the loop if taps stop having an effect, and the Lost check then
    // fails instead of the test hanging.
    for (int guard = 0; guard < 100 && screen->getResult() == StarLevelGame::Result::None; ++guard) {
        StarBoard probe = screen->getBoard();
        // Column -1 means that no group has been found yet. Setting the target ends the outer loop
        // through its condition, as the break leaves only the inner one.
        StarCell target{-1, -1};
        for (int c = 0; c < stars::kColumns && target.column < 0; ++c) {
            for (int r = 0; r < stars::kRows; ++r) {
                probe.initAllStarSelected();
                if (probe.findAllSame(c, r) >= 3) {
                    target = {c, r};
                    break;
                }
            }
        }
        // Fails if the screen still counts the level as running although no group of three is
        // left.
        ASSERT_GE(target.column, 0);
        tapCell(target);
    }
    ASSERT_EQ(screen->getResult(), StarLevelGame::Result::Lost);
    EXPECT_GT(screen->getBoard().totalStarNum(), 0);
    // With 1 as the default, this holds for a missing key as well as a stored 1: a loss opens no
    // further level.
    EXPECT_EQ(h.settings()->getIntegerForKey("max_level", 1), 1);
    const StarBoard finished = screen->getBoard();
    const std::string score = labelText(screen->getChildByTag(StarLevelGame::kScoreTag));

    // The key and the on-screen button are separate ways to the pause, so both are tried before
    // checking that it stayed closed.
    back();
    screen->backClick();
    h.step();
    EXPECT_EQ(screen->getChildByTag(StarLevelGame::kPauseTag), nullptr);
    for (int c = 0; c < stars::kColumns; ++c) tapCell({c, 0});
    EXPECT_EQ(screen->getBoard(), finished);
    EXPECT_EQ(labelText(screen->getChildByTag(StarLevelGame::kScoreTag)), score);
    h.advance(2.1f);  // the tears keep falling while the panel is shown
    // Tears are recognised by their texture path; the texture is tested first because a sprite may
    // have none.
    EXPECT_FALSE(h.findAll([](engine::Node* n) {
                      auto* s = dynamic_cast<engine::Sprite*>(n);
                      return s && s->getTexture() && s->getTexture()->getPath().find("game/tear") != std::string::npos;
                  }).empty());
}

TEST_F(StarLevelGameTest, BackKeyStatesAroundThePauseAndTheStore) {
    // Only a marker here: playing, pausing and continuing in the level mode must leave it set,
    // which the last line checks.
    h.settings()->setBoolForKey("isArchive", true);  // a classic save
    StarLevelGame* screen = play(4);
    back();  // opens the pause, keeping only the level
    ASSERT_NE(screen->getChildByTag(StarLevelGame::kPauseTag), nullptr);
    EXPECT_EQ(screen->getChildByTag(StarLevelGame::kPauseTag)->getLocalZOrder(), 5);
    EXPECT_EQ(h.settings()->getIntegerForKey("star_at_present_level"), 4);
    back();  // closes it
    EXPECT_EQ(screen->getChildByTag(StarLevelGame::kPauseTag), nullptr);
    EXPECT_FALSE(screen->isPauseOpen());

    screen->storeBut();
    h.step();
    ASSERT_NE(screen->getChildByTag(StarLevelGame::kStoreTag), nullptr);
    // One press closes one layer. The same press must not go on to open the pause, hence the check
    // on both tags.
    back();  // closes only the store
    EXPECT_EQ(screen->getChildByTag(StarLevelGame::kStoreTag), nullptr);
    EXPECT_EQ(screen->getChildByTag(StarLevelGame::kPauseTag), nullptr);

    screen->backClick();
    h.step();
    ASSERT_NE(screen->getChildByTag(StarLevelGame::kPauseTag), nullptr);
    // The pause's continue in the level mode leaves the classic save alone.
    auto* pause = dynamic_cast<StarPauseGame*>(screen->getChildByTag(StarLevelGame::kPauseTag));
    ASSERT_NE(pause, nullptr);
    pause->continueGame();
    h.step();
    EXPECT_EQ(screen->getChildByTag(StarLevelGame::kPauseTag), nullptr);
    // Reads the settings back from storage, so the flag is checked as saved and not as held in
    // memory.
    h.reloadSettings();
    EXPECT_TRUE(h.settings()->getBoolForKey("isArchive"));
}

}  // namespace
