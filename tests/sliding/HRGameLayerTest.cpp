// The play screen: set-up from the stored size and level, moves from touches
// (shift, step, sound, colour), the clock, the solve (times, unlock, result
// one second later, nothing reacting in between), refused levels and sizes,
// the quit prompt and the back button, the banner.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "games/sliding/HRLevel.h"
#include "games/sliding/HRLook.h"
#include "games/sliding/HRPrompts.h"
#include "games/sliding/HRWinLayer.h"
#include "hall/HallScene.h"
#include "shell/GameJsonConfData.h"
#include "tests/sliding/HRScreenSupport.h"
#include "tools/sliding_levels/HRLevelCheck.h"

namespace {

using namespace sliding_test;
using sliding::Direction;
using sliding::HRBoard;

// Drives the play screen with simulated touches, keys and time, then checks four things that can
// drift apart: the board in memory, the cells drawn from it, the stored settings and the log. Most
// tests create a Harness, write any settings or level file they need, and only then open the
// screen, because set-up reads them. The play screen is held in a static instance, so a test that
// opens several screens in a row calls HRGameScene::clear() between them, except where leaving
// that out is the point. Solving is split in time: the times are stored at once, the unlock and
// the result follow a second later.
constexpr const char* kInsertShown = "function:showInsertStatic";

// Level 1 of 3 x 3: "1 2 ." / "5 6 3" / "4 7 8", the blank top right.
const std::vector<std::string> kLevelOne = {"1 2 .", "5 6 3", "4 7 8"};

// The audio engine is a singleton, so its record may already hold sounds from opening the screen;
// tests clear it just before the touch they measure.
engine::RecordingAudioBackend* recorder() { return engine::AudioEngine::getInstance()->getRecordingBackend(); }

using HRGameLayerTest = SlidingScreen;

TEST_F(HRGameLayerTest, SetUpShowsTheStoredLevelItsBestAndEmptyCounters) {
    Harness h;
    // Has to be written before openPlay(), since the best-time label is filled during set-up.
    h.settings()->setIntegerForKey("three_1_min_time", 42);
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPosition(), sliding::look::kGameLayerAt);
    EXPECT_TRUE(game->isLoaded());
    EXPECT_EQ(game->getBoard().picture(), kLevelOne);
    // The drawn cells are compared with the board apart from the picture check, so a board that
    // loads correctly but is not drawn also fails.
    EXPECT_EQ(shownBoard(game), game->getBoard());
    EXPECT_FLOAT_EQ(game->getCellSize(), 490.0f / 3);
    EXPECT_EQ(game->getClockLabel()->getString(), "0");
    EXPECT_EQ(game->getBestLabel()->getString(), "42");
    EXPECT_EQ(game->getStepsLabel()->getString(), "0");
    // The blank's square is white, a tile's blue; the numbers start white.
    EXPECT_EQ(game->getItem(2, 2)->getBackground()->getColor(), sliding::look::kBlankColour);
    EXPECT_EQ(game->getItem(0, 2)->getBackground()->getColor(), sliding::look::kTileColour);
    EXPECT_EQ(game->getItem(2, 2)->getLabel()->getString(), "");
    // The 1 in this cell is already at home, yet it starts in the off-goal colour: colouring by
    // goal begins with the first move.
    EXPECT_EQ(game->getItem(0, 2)->getLabel()->getColor(), sliding::look::kOffGoalColour);
    EXPECT_EQ(countLog(h, "function:showBannerStatic"), 2) << "the screen and the game layer each ask";
}

TEST_F(HRGameLayerTest, EverySizeFillsItsBoardWithItsLabelScale) {
    for (int n = 3; n <= 10; ++n) {
        Harness h;
        HRGameLayer* game = openPlay(h, n, 100);
        ASSERT_NE(game, nullptr) << n;
        EXPECT_EQ(game->getSize(), n);
        EXPECT_TRUE(game->isLoaded()) << n;
        EXPECT_EQ(shownBoard(game), game->getBoard()) << n;
        EXPECT_FLOAT_EQ(game->getItem(n - 1, n - 1)->getLabel()->getScale(), sliding::labelScale(n)) << n;
        // Columns are spaced by the cell size, 490 / n, so the last one starts at 490 / n * (n -
        // 1): about 326.7 for n = 3 and 441 for n = 10.
        EXPECT_FLOAT_EQ(game->getItem(n - 1, n - 1)->getPositionX(), 490.0f / static_cast<float>(n) * (n - 1));
        // Drops the static play screen before this pass's Harness goes, so the next size gets a
        // new screen.
        HRGameScene::clear();
    }
}

// Steps and tile moves are expected separately because the screen counts them by different rules:
// a swipe that shifts nothing may add a step, and a gesture that shifts tiles may add none.
struct ScreenMove {
    const char* name;
    sliding::HRCell from;
    Vec2 delta;  // (0, 0): a tap
    std::vector<std::string> after;
    int steps;
    const char* sound;  // null: none
};

void PrintTo(const ScreenMove& m, std::ostream* os) { *os << m.name; }

using HRScreenMove = SlidingScreenCases<ScreenMove>;

TEST_P(HRScreenMove, ShiftsCountsAndSounds) {
    const ScreenMove& m = GetParam();
    Harness h;
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    // Leaves only the sounds of the gesture under test in the record.
    recorder()->clearCalls();
    const Vec2 at = cellCentre(game, m.from.column, m.from.row);
    // A zero delta presses and releases on the same point, which makes it a tap; the board then
    // treats it as a Down move.
    swipe(h, at, at + m.delta);
    EXPECT_EQ(game->getBoard().picture(), m.after);
    EXPECT_EQ(shownBoard(game), game->getBoard());
    EXPECT_EQ(game->getSteps(), m.steps);
    EXPECT_EQ(game->getStepsLabel()->getString(), std::to_string(m.steps));
    const std::vector<std::string> sounds = recorder()->namesOf(engine::AudioOp::PlayEffect);
    EXPECT_EQ(sounds, m.sound ? std::vector<std::string>{m.sound} : std::vector<std::string>{});
}

// The blank starts at (2, 2) with nothing above it or to its right, so taps and left swipes shift
// no tile. That exposes the four-point right swipe: read as right it would move the 2, read as
// left it only adds a step. The equal diagonal from (2, 0) acts as Up with a budget of 2, so the 3
// gets home first and the 8 follows off its goal, which gives the plain move sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, HRScreenMove,
    ::testing::Values(
        ScreenMove{"swipe_right_in_the_blank_row", {1, 2}, {40, 0}, {"1 . 2", "5 6 3", "4 7 8"}, 1, "music/move.wav"},
        ScreenMove{"swipe_up_onto_the_goal", {2, 1}, {0, 40}, {"1 2 3", "5 6 .", "4 7 8"}, 1, "music/true.mp3"},
        ScreenMove{"swipe_right_from_two_away", {0, 2}, {40, 0}, {". 1 2", "5 6 3", "4 7 8"}, 1, "music/move.wav"},
        ScreenMove{"tap_below_with_the_blank_on_top_moves_none", {2, 1}, {0, 0}, kLevelOne, 0, nullptr},
        ScreenMove{"tap_in_another_column_moves_none_here", {0, 0}, {0, 0}, kLevelOne, 0, nullptr},
        ScreenMove{"swipe_left_toward_no_tile_counts_a_step", {0, 2}, {-40, 0}, kLevelOne, 1, nullptr},
        ScreenMove{"a_four_point_right_swipe_is_a_left_one", {1, 2}, {4, 1}, kLevelOne, 1, nullptr},
        ScreenMove{"an_equal_diagonal_is_no_step_yet_moves", {2, 0}, {20, 20}, {"1 2 3", "5 6 8", "4 7 ."}, 0,
                   "music/move.wav"}),
    [](const ::testing::TestParamInfo<ScreenMove>& info) { return std::string(info.param.name); });

TEST_F(HRGameLayerTest, ATapCountsNoStepYetMoves) {
    Harness h;
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    slideTile(h, game, {2, 1}, Direction::Up);  // the 3 home, the blank below it
    ASSERT_EQ(game->getSteps(), 1);
    const Vec2 three = cellCentre(game, 2, 2);
    // The blank is now at (2, 1), right under the tapped 3, so the vertical budget is 1 and the
    // Down move has a tile to shift.
    h.tap(three.x, three.y);
    h.step();
    EXPECT_EQ(game->getBoard().picture(), kLevelOne) << "the tap slid the 3 down again";
    EXPECT_EQ(game->getSteps(), 1);
}

// After the slide the 1, 2 and 3 are at home and the other tiles are not. The 1 and 2 never moved,
// so this also shows that the whole board is recoloured and not just the tile that slid.
TEST_F(HRGameLayerTest, NumbersOnTheirGoalTurnGoldAfterAMove) {
    Harness h;
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    slideTile(h, game, {2, 1}, Direction::Up);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const engine::Color3B want =
                game->getBoard().onGoal(i, j) ? sliding::look::kOnGoalColour : sliding::look::kOffGoalColour;
            EXPECT_EQ(game->getItem(i, j)->getLabel()->getColor(), want) << i << "," << j;
        }
    EXPECT_EQ(game->getItem(2, 2)->getLabel()->getColor(), sliding::look::kOnGoalColour) << "3 is home";
}

TEST_F(HRGameLayerTest, EffectsOffPlaysNothing) {
    Harness h;
    // The value 1 means effects are off; it is set before the screen opens.
    h.settings()->setIntegerForKey("yx_isSelect", 1);
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    recorder()->clearCalls();
    // With effects on, this same slide plays music/true.mp3, as the table above shows.
    slideTile(h, game, {2, 1}, Direction::Up);
    slideTile(h, game, {2, 1}, Direction::Down);
    EXPECT_TRUE(recorder()->namesOf(engine::AudioOp::PlayEffect).empty());
}

TEST_F(HRGameLayerTest, TouchesOffTheBoardAreNotTakenAndItsEdgeIsTheLastCell) {
    Harness h;
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    swipe(h, Vec2(270, 150), Vec2(330, 150));  // below the board
    swipe(h, Vec2(20, 500), Vec2(20, 560));    // left of it
    // A swipe on the board adds a step even when no tile moves, so zero steps proves that these
    // two were not taken at all.
    EXPECT_EQ(game->getSteps(), 0);
    // The right edge is column 2 (the blank's): a right swipe there has
    // nothing to move, where column 3 would have moved the 2.
    swipe(h, Vec2(515, 650), Vec2(560, 650));
    // The step shows that the touch on the edge was accepted, and the unchanged board shows which
    // column it was given.
    EXPECT_EQ(game->getSteps(), 1);
    EXPECT_EQ(game->getBoard().picture(), kLevelOne);
    // The top edge is row 2, the blank's own: a swipe up from there moves
    // nothing, where row 3 would have moved the 3 up; from the bottom row it
    // moves two.
    swipe(h, Vec2(515, 710), Vec2(515, 760));
    EXPECT_EQ(game->getBoard().picture(), kLevelOne);
    // From row 0 the blank in row 2 is two away, so the 3 and then the 8 go up.
    swipe(h, Vec2(515, 221), Vec2(515, 300));
    EXPECT_EQ(game->getBoard().picture(), (std::vector<std::string>{"1 2 3", "5 6 8", "4 7 ."}));
}

TEST_F(HRGameLayerTest, ClockCountsSecondsAndShrinksAtOneHundred) {
    Harness h;
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    h.advance(99.5f);
    EXPECT_EQ(game->getClockLabel()->getString(), "99");
    EXPECT_FLOAT_EQ(game->getClockLabel()->getScale(), 0.75f);
    EXPECT_FLOAT_EQ(game->getClockSeconds()->getScale(), 1.0f);
    h.advance(1.0f);
    EXPECT_EQ(game->getSeconds(), 100);
    EXPECT_EQ(game->getClockLabel()->getString(), "100");
    EXPECT_FLOAT_EQ(game->getClockLabel()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(game->getClockSeconds()->getScale(), 0.5f);
}

// Plays the 3 x 3 solver's slides on the screen.
void solveOnScreen(Harness& h, HRGameLayer* game) {
    // The solver takes screen order while numbers() goes by columns. The slides are worked out
    // once from the current board, so nothing else may move a tile while they are played.
    const std::vector<int> screen = sliding::screenOrder(3, game->getBoard().numbers());
    for (const auto& s : sliding::ThreeByThree::instance().solve(screen)) slideTile(h, game, s.tile, s.direction);
}

class HRSolve : public SlidingScreen {
protected:
    // The configuration object is shared by the whole process, so the text a test sets is replaced
    // here, before the base class cleans up, and does not reach the next test.
    void TearDown() override {
        GameJsonConfData::getInstance()->setJsonText("");
        SlidingScreen::TearDown();
    }
};

TEST_F(HRSolve, StoresTimesThenUnlocksAndShowsTheResultOneSecondLater) {
    Harness h;
    // Interstitials on even levels only: the solve asks for level 2, the
    // result screen for level 1.
    GameJsonConfData::getInstance()->setJsonText("{\"minLeven\":0,\"levelInterval\":2}");
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    // Leaves half a second for the slides before the clock would read 13.
    h.advance(12.5f);
    solveOnScreen(h, game);
    ASSERT_EQ(game->getState(), HRGameLayer::State::Solved);
    EXPECT_TRUE(game->getBoard().hadOver());
    const int seconds = game->getSeconds();
    EXPECT_EQ(seconds, 12);
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("three_1_level_time"), 12);
    EXPECT_EQ(h.settings()->getIntegerForKey("three_1_min_time"), 12);
    EXPECT_EQ(h.settings()->getIntegerForKey("_three_maxlel_"), 0) << "unlocked only with the result";
    // No interstitial is up at the moment of the solve; the single one allowed has been shown by
    // the time the result is there.
    EXPECT_EQ(countLog(h, kInsertShown), 0);

    // Within the second nothing reacts: a move, the back key, the back button.
    const HRBoard solved = game->getBoard();
    slideTile(h, game, {2, 1}, Direction::Up);
    backKey(h);
    EXPECT_FALSE(game->isQuitPromptOpen());
    tapNode(h, buttonOf(h, sliding::look::kBackButton));
    // Still inside the one-second wait, so a late reaction to the key or the button would show in
    // the checks below.
    h.advance(0.5f);
    EXPECT_EQ(game->getBoard(), solved);
    EXPECT_EQ(gameLayer(h), game) << "still on the play screen";
    EXPECT_EQ(frontOf<HRLevel>(h), nullptr);

    // Together with the half second above this makes 1.1 s, just past the delay.
    h.advance(0.6f);
    EXPECT_EQ(game->getState(), HRGameLayer::State::Result);
    EXPECT_EQ(game->getSeconds(), 12) << "the clock stopped at the solve";
    h.reloadSettings();
    // The stored value is the highest open level, so solving level 1 writes 2.
    EXPECT_EQ(h.settings()->getIntegerForKey("_three_maxlel_"), 2);
    EXPECT_EQ(h.findAll([](engine::Node* n) { return dynamic_cast<HRWinLayer*>(n) != nullptr; }).size(), 1u);
    EXPECT_EQ(countLog(h, "minLevel 0 levelInterval:2"), 2) << "asked at the solve and by the result";
    EXPECT_EQ(countLog(h, kInsertShown), 1) << "level 2 shows, level 1 does not";
}

// The last time is overwritten by each solve, the best only by a lower one, and the unlock only by
// a higher one: 7 is stored as the last time, 5 stays the best, and the 2 that level 1 would give
// does not replace 9.
TEST_F(HRSolve, ASlowerSolveKeepsTheBestAndAReplayNeverLowersTheUnlock) {
    Harness h;
    h.settings()->setIntegerForKey("three_1_min_time", 5);
    h.settings()->setIntegerForKey("_three_maxlel_", 9);
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    h.advance(7.5f);
    solveOnScreen(h, game);
    // The unlock is written with the result, so without this wait the 9 would be unchanged for the
    // wrong reason.
    h.advance(1.1f);
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("three_1_level_time"), 7);
    EXPECT_EQ(h.settings()->getIntegerForKey("three_1_min_time"), 5);
    EXPECT_EQ(h.settings()->getIntegerForKey("_three_maxlel_"), 9);
}

// The unlock goes one past the last level and is not capped at 100, although opening level 101 is
// refused.
TEST_F(HRSolve, LevelOneHundredStoresOneHundredAndOne) {
    Harness h;
    // A 3 x 3 file whose last level is one slide from the goal.
    useLevelFile(h, 3, fileWithLine(3, 100, "7,4,1,0,5,2,8,6,3,"));
    HRGameLayer* game = openPlay(h, 3, 100);
    ASSERT_TRUE(game && game->isLoaded());
    // In the line above the blank is the 0 at column 1, row 0, and the 8 is to its right, so this
    // one slide completes the board.
    slideTile(h, game, {2, 0}, Direction::Left);
    ASSERT_EQ(game->getState(), HRGameLayer::State::Solved);
    h.advance(1.1f);
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("_three_maxlel_"), 101);
}

// A level can be refused for its number or for the contents of its file; the logged text tells
// which check turned it down.
struct Refusal {
    const char* name;
    int n;
    int level;
    const char* file;  // the level file used instead of the committed one; null: the committed one
    const char* logged;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

using HRRefusedLevel = SlidingScreenCases<Refusal>;

TEST_P(HRRefusedLevel, LeavesTheBoardBlankTakesNoMovesAndBackStillWorks) {
    const Refusal& r = GetParam();
    Harness h;
    // Null keeps the committed file; any other pointer, even to an empty text, replaces it.
    if (r.file) useLevelFile(h, r.n, r.file);
    HRGameLayer* game = openPlay(h, r.n, r.level);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isLoaded());
    EXPECT_GE(countLog(h, "refused: "), 1);
    EXPECT_TRUE(h.logContains(r.logged)) << r.logged;
    // HRBoard(n) is blank in every cell, so no part of a rejected level may reach the screen.
    EXPECT_EQ(shownBoard(game), HRBoard(r.n)) << "nothing written into the cells";
    // On a loaded board this right swipe would add a step even with nothing to shift, so the zero
    // below shows that input is ignored.
    swipe(h, cellCentre(game, 0, 0), cellCentre(game, 0, 0) + Vec2(40, 0));
    h.tap(cellCentre(game, 1, 1).x, cellCentre(game, 1, 1).y);
    // A running clock would read 2 by now.
    h.advance(2.5f);
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_EQ(game->getState(), HRGameLayer::State::Playing);
    EXPECT_EQ(game->getClockLabel()->getString(), "0");
    backKey(h);
    EXPECT_TRUE(game->isQuitPromptOpen());
    // Closes the prompt again, because while it is open it takes the touches and the back button
    // would not get the tap.
    backKey(h);
    tapNode(h, buttonOf(h, sliding::look::kBackButton));
    h.step();
    EXPECT_NE(frontOf<HRLevel>(h), nullptr) << "the back button leads to the map";
}

// The number cases sit on both sides of the valid 1 to 100 and below zero. The short file holds
// one valid line, which shows that the length of the whole file is checked even when the wanted
// level is present.
INSTANTIATE_TEST_SUITE_P(
    Cases, HRRefusedLevel,
    ::testing::Values(Refusal{"level_0", 3, 0, nullptr, "no such level"},
                      Refusal{"level_101", 3, 101, nullptr, "no such level"},
                      Refusal{"level_minus_5", 5, -5, nullptr, "no such level"},
                      Refusal{"empty_file", 4, 1, "", "missing file"},
                      Refusal{"short_file", 3, 1, "4,5,1,7,6,2,8,3,0,\r\n", "wrong file length"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Lines are checked one at a time when their level is opened. The second 3 stands where the
// blank's 0 belongs; as the ninth number, with a comma after each one before it, it is byte 17
// counted from 1.
TEST_F(HRGameLayerTest, ADamagedLineIsRefusedWhileTheOthersPlay) {
    Harness h;
    useLevelFile(h, 3, fileWithLine(3, 1, "4,5,1,7,6,2,8,3,3,"));
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isLoaded());
    EXPECT_TRUE(h.logContains("a number repeated (line 1: 3 at byte 17)"));
    // Forgets the refused screen so that level 2 opens on a new one, still reading the same
    // replaced file.
    HRGameScene::clear();
    game = openPlay(h, 3, 2);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isLoaded());
}

// A size below 3 becomes 3 and one above 10 becomes 10, and the level then loads from that size's
// file. The log line names the stored value, not the one played.
TEST_F(HRGameLayerTest, ASizeOutsideThreeToTenIsClampedWithALogLine) {
    const struct {
        int stored, played;
    } cases[] = {{0, 3}, {2, 3}, {11, 10}, {-40, 3}, {1 << 20, 10}};
    for (const auto& c : cases) {
        Harness h;
        HRGameLayer* game = openPlay(h, c.stored, 1);
        ASSERT_NE(game, nullptr) << c.stored;
        EXPECT_EQ(game->getSize(), c.played) << c.stored;
        EXPECT_TRUE(game->isLoaded()) << c.stored;
        EXPECT_TRUE(h.logContains("board size " + std::to_string(c.stored) + " is not 3 … 10")) << c.stored;
        HRGameScene::clear();
    }
}

TEST_F(HRGameLayerTest, BackKeyOpensAndClosesTheQuitPromptAndCancelClosesItToo) {
    Harness h;
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    // Searches the whole tree and not just the game layer, so a second or leftover prompt is
    // counted wherever it hangs.
    const auto prompts = [&h] {
        return h.findAll([](engine::Node* n) { return dynamic_cast<HREscCouncilLayer*>(n) != nullptr; }).size();
    };
    backKey(h);
    EXPECT_TRUE(game->isQuitPromptOpen());
    ASSERT_NE(game->getChildByTag(HRGameLayer::kQuitHolderTag), nullptr);
    EXPECT_EQ(game->getChildByTag(HRGameLayer::kQuitHolderTag)->getPosition(), sliding::look::kHolderAt);
    EXPECT_EQ(prompts(), 1u);
    // The prompt takes the touches: the board beneath does not move.
    slideTile(h, game, {2, 1}, Direction::Up);
    EXPECT_EQ(game->getBoard().picture(), kLevelOne);
    backKey(h);
    EXPECT_FALSE(game->isQuitPromptOpen());
    EXPECT_EQ(prompts(), 0u);

    // Cancel closes it with its holder; the next back key opens one again.
    backKey(h);
    tapNode(h, buttonOf(h, "tips/esc.png"));
    EXPECT_FALSE(game->isQuitPromptOpen());
    EXPECT_EQ(prompts(), 0u);
    // The holder has to go with the prompt, or an empty one would stay in the game layer after
    // each cancel.
    EXPECT_EQ(game->getChildByTag(HRGameLayer::kQuitHolderTag), nullptr);
    backKey(h);
    EXPECT_TRUE(game->isQuitPromptOpen());
    EXPECT_EQ(prompts(), 1u);
    backKey(h);
    EXPECT_EQ(prompts(), 0u) << "the back key closes the prompt it opened";

    // Yes leaves for the hall.
    backKey(h);
    tapNode(h, buttonOf(h, "tips/yes.png"));
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

TEST_F(HRGameLayerTest, BackButtonOpensTheMapOnANewPlayScreenNextTime) {
    Harness h;
    HRGameLayer* game = openPlay(h, 3, 1);
    ASSERT_NE(game, nullptr);
    // The reference keeps the left screen alive, so a new one cannot get the same address and the
    // comparison at the end stays meaningful.
    const engine::RefPtr<HRGameScene> screen = frontOf<HRGameScene>(h);
    tapNode(h, buttonOf(h, sliding::look::kBackButton));
    h.step();
    EXPECT_NE(frontOf<HRLevel>(h), nullptr);
    EXPECT_EQ(countLog(h, "function:closeBannerStatic"), 2);
    EXPECT_NE(HRGameScene::getInstance(), screen.get()) << "the left play screen was forgotten";
}

// Opening level 2 while the first play screen is still held must build a new scene and log the
// omission, since a node can have only one parent. The reference to the first screen again rules
// out a reused address.
TEST_F(HRGameLayerTest, APlayScreenLeftWithoutClearIsNotPutIntoASecondScene) {
    Harness h;
    ASSERT_NE(openPlay(h, 3, 1), nullptr);
    const engine::RefPtr<HRGameScene> first = frontOf<HRGameScene>(h);
    ASSERT_NE(openPlay(h, 3, 2), nullptr);
    EXPECT_NE(frontOf<HRGameScene>(h), first.get());
    // Confirms that the screen in front is the one set up for the second call, not the first one
    // shown again.
    EXPECT_EQ(gameLayer(h)->getLevel(), 2);
    EXPECT_TRUE(h.logContains("left without clear()"));
}

}  // namespace
