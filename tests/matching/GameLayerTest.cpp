// The tile-matching play layer on the harness: taps, lines and bursts, each
// pair's own after-match step, the pictures kept in step with the board
// through every board move, the props and their stored counts, the buy
// buttons, the server's answers, the countdown and a level that ends once.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/storage/SettingsStore.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "games/matching/GameOverLayer.h"
#include "games/matching/MatchingPrompts.h"
#include "games/matching/PauseScene.h"
#include "games/matching/TileKeys.h"
#include "tests/matching/MatchingScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace {

using matching::GameLayer;
using matching::TileBoard;
using matching::TileCell;
using namespace matching_test;
using testsupport::postPackage;

// Every draw from a seeded generator, so that a test deals the same boards.
void seedRand(unsigned seed) {
    // The generator is held by a shared pointer because the function object may be copied: all
    // copies then draw from one sequence. The shift turns a 32-bit draw into 31 bits, which fit an
    // int without becoming negative.
    auto rng = std::make_shared<std::mt19937>(seed);
    engine::setCRandFunction([rng] { return static_cast<int>((*rng)() >> 1); });
}

template <typename T>
int countChildren(const engine::Node* node) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
    return n;
}

int spritesShowing(const engine::Node* node, const std::string& picture) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += showsPicture(dynamic_cast<engine::Sprite*>(child), picture);
    return n;
}


class GameLayerTest : public ::testing::Test {
protected:
    // The game data, the jewels and the random source are shared by the whole process, so each
    // test sets them before it builds a layer.
    void SetUp() override {
        freshGameData();
        UserData::getInstance()->gold = 0;
        seedRand(5);
    }
    void TearDown() override {
        // Takes the seeded generator out again, so that it does not go on feeding tests that run
        // later.
        engine::setCRandFunction({});
        freshGameData();
    }
    int stored(const char* key) const { return h.settings()->getIntegerForKey(key); }
    // Writes and flushes at once. Tests call it after the layer is built to change a count behind
    // its back.
    void store(const char* key, int value) {
        h.settings()->setIntegerForKey(key, value);
        h.settings()->flush();
    }
    engine::testing::Harness h;
};

TEST_F(GameLayerTest, ATapSelectsAndASecondLinksRemovingThePairWithLinesAndBursts) {
    GameLayer* game = playLevel(h, matching::kHistory, 30);
    ASSERT_NE(game, nullptr);
    // A copy of the board finds the pair, so the search cannot change the board in play. The two
    // ends of the path are the tiles to tap; the path is read only after isDead has ruled out a
    // board with no pair left.
    TileBoard probe = game->getRun().board();
    ASSERT_FALSE(probe.isDead());
    const std::vector<TileCell> path = probe.linkPath();
    const TileCell a = path.front(), b = path.back();
    const int tiles = probe.tileCount();

    tapCell(h, game, a);
    // At level 30 a selected tile has scale 0.825, which at level 5 is the scale of a tile that is
    // not selected, so the number means nothing without its level.
    EXPECT_FLOAT_EQ(tileSprite(game, a)->getScale(), 0.825f);
    EXPECT_EQ(game->getRun().selected(), a);

    tapCell(h, game, b);
    EXPECT_EQ(tileSprite(game, a), nullptr);
    EXPECT_EQ(tileSprite(game, b), nullptr);
    EXPECT_EQ(game->getRun().board().tileCount(), tiles - 2);
    // A path of n cells is drawn with n - 1 lines: two neighbours need one, a path of four cells
    // three.
    EXPECT_EQ(spritesShowing(game, "images/shacking") , static_cast<int>(path.size()) - 1);
    EXPECT_EQ(spritesShowing(game->getParent(), "1.png"), 2) << "a burst at each tile";
    // The pair leaves the board at once, while its after-match step is still waiting. The match
    // count starts at 1 and rises only when that step has run.
    EXPECT_EQ(game->pendingSteps(), 1);
    EXPECT_EQ(game->getRun().matchCount(), 1);

    h.advance(0.25f);
    EXPECT_EQ(game->pendingSteps(), 0);
    EXPECT_EQ(game->getRun().matchCount(), 2);
    EXPECT_EQ(game->getRun().selected(), (TileCell{}));
    h.advance(0.1f);
    EXPECT_EQ(spritesShowing(game, "images/shacking"), 0) << "the lines go after 0.3 s";
    // A burst may be showing either picture at this point, so both must be gone.
    h.advance(0.5f);
    EXPECT_EQ(spritesShowing(game->getParent(), "1.png") + spritesShowing(game->getParent(), "5.png"), 0);
}

TEST_F(GameLayerTest, AnotherKindMovesTheSelectionAndTheTilesScaleBack) {
    GameLayer* game = playLevel(h, matching::kHistory, 5);
    const TileBoard& board = game->getRun().board();
    TileCell a, other;
    // The first cell visited becomes the first tile, and the scan goes on until it meets another
    // kind. Coordinates start at 1, so a default cell can stand for "not found yet", and setting
    // the second tile ends both loops.
    for (int x = 1; x <= 5 && other == TileCell{}; ++x)
        for (int y = 1; y <= 7 && other == TileCell{}; ++y) {
            if (a == TileCell{}) a = {x, y};
            else if (board.kindAt(x, y) != board.kindAt(a)) other = {x, y};
        }
    tapCell(h, game, a);
    EXPECT_FLOAT_EQ(tileSprite(game, a)->getScale(), 0.975f);
    tapCell(h, game, other);
    EXPECT_FLOAT_EQ(tileSprite(game, a)->getScale(), 0.825f);
    EXPECT_FLOAT_EQ(tileSprite(game, other)->getScale(), 0.975f);
    tapCell(h, game, other);
    EXPECT_EQ(game->getRun().selected(), other) << "a second tap keeps the selection";
    tapAt(h, engine::Vec2(20, 300));  // left of the board: nothing
    EXPECT_EQ(game->getRun().selected(), other);
}

TEST_F(GameLayerTest, APairTakenBeforeTheLastStepRanGetsItsOwnStep) {
    GameLayer* game = playLevel(h, matching::kRelive, 5);
    // Copies the board anew on each call, because the pair before it has changed what can be
    // linked. A failed assertion leaves only this lambda, not the test.
    auto quickPair = [&] {
        TileBoard probe = game->getRun().board();
        ASSERT_FALSE(probe.isDead());
        tapCell(h, game, probe.linkPath().front());
        tapCell(h, game, probe.linkPath().back());
    };
    quickPair();
    quickPair();  // within 0.2 s of the first
    // Both steps wait side by side; a single shared timer would lose one, and the count below
    // would be 2 instead of 3.
    EXPECT_EQ(game->pendingSteps(), 2);
    h.advance(0.3f);
    EXPECT_EQ(game->getRun().matchCount(), 3);
    quickPair();
    quickPair();  // the fourth removal brings the relive pair
    h.advance(0.3f);
    EXPECT_EQ(game->getRun().matchCount(), 5);
    // Level 5 deals 35 tiles. Four pairs take 8 and the relive step puts 2 back, which leaves 29.
    EXPECT_EQ(game->getRun().board().tileCount(), 35 - 8 + 2);
    h.advance(1);
    expectPicturesAgree(game);
}

// Stands outside the fixture because every case needs a harness of its own, built and torn down
// within the loop.
TEST(GameLayerMoves, PicturesFollowTheBoardThroughEveryStep) {
    struct Case {
        int mode, level;
    };
    const Case cases[] = {
        {1, 51}, {1, 52}, {1, 53}, {1, 54}, {1, 55}, {1, 56}, {1, 57}, {1, 58}, {1, 59}, {1, 60},
        {4, 51}, {4, 52}, {4, 53}, {4, 54}, {4, 55}, {2, 5},  {2, 60}, {3, 30}, {1, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        engine::testing::Harness h;
        freshGameData();
        // The mode is the last digit of the seed, so no two cases share one: mode 1 level 51 gives
        // 511, mode 4 level 51 gives 514.
        seedRand(static_cast<unsigned>(c.level * 10 + c.mode));
        GameLayer* game = playLevel(h, c.mode, c.level);
        ASSERT_NE(game, nullptr);
        for (int pair = 0; pair < 6; ++pair) {
            ASSERT_TRUE(playOnePair(h, game));
            // One second lets the after-match step and the tile moves finish before pictures and
            // board are compared.
            h.advance(1);
            expectPicturesAgree(game);
            // Stops at the first disagreement, since every later pair would only repeat it.
            if (::testing::Test::HasFailure()) return;
        }
        engine::setCRandFunction({});
    }
    freshGameData();
}

TEST_F(GameLayerTest, TheHintRemovesAPairAndSpendsAStoredTip) {
    GameLayer* game = playLevel(h, matching::kHistory, 30);
    const int tiles = game->getRun().board().tileCount();
    game->autoClear();
    EXPECT_EQ(game->getRun().board().tileCount(), tiles - 2);
    // The count starts at 5; the stored value and the label must drop together.
    EXPECT_EQ(stored(matching::keys::kTipNum), 4);
    EXPECT_EQ(labelText(game->getChildByTag(GameLayer::kTipLabelTag)), "4");
    // A call made too soon must neither remove a pair nor spend a tip; 0.3 s later the same call
    // works again.
    game->autoClear();  // still shaking: nothing
    EXPECT_EQ(stored(matching::keys::kTipNum), 4);
    h.advance(0.3f);
    game->autoClear();
    EXPECT_EQ(stored(matching::keys::kTipNum), 3);
    EXPECT_EQ(game->getRun().board().tileCount(), tiles - 4);
    h.advance(1);
    expectPicturesAgree(game);
}

TEST_F(GameLayerTest, TheHintWithoutTipsOpensItsPurchaseAndRemovesNothing) {
    GameLayer* game = playLevel(h, matching::kHistory, 30);
    // The layer already exists when the count is set to 0, so the test passes only if the hint
    // reads the stored count at the moment of use.
    store(matching::keys::kTipNum, 0);
    const int tiles = game->getRun().board().tileCount();
    game->autoClear();
    EXPECT_EQ(game->getRun().board().tileCount(), tiles);
    EXPECT_EQ(countChildren<matching::CnthintLayer>(game), 1);
    EXPECT_EQ(matching::JudgeNum, 3);
}

TEST_F(GameLayerTest, TheBombIsSpentOnlyOnATileAndReadsTheStoredCount) {
    GameLayer* game = playLevel(h, matching::kHistory, 30);
    game->boom();
    // A miss costs nothing but still disarms the bomb, so it has to be armed again for the next
    // tap.
    tapAt(h, engine::Vec2(10, 300));  // the ring: no tile
    EXPECT_EQ(stored(matching::keys::kBoomNum), 5);
    EXPECT_FALSE(game->getRun().bombArmed());

    TileCell tile;
    for (int x = 1; x <= 8 && tile == TileCell{}; ++x)
        for (int y = 1; y <= 9 && tile == TileCell{}; ++y)
            if (game->getRun().board().hasTile({x, y})) tile = {x, y};
    // Bombing a copy first tells which two tiles the real bomb must take; afterwards the pictures
    // of exactly these cells are looked up.
    TileBoard probe = game->getRun().board();
    const std::vector<TileCell> taken = probe.bombAt(tile);
    ASSERT_EQ(taken.size(), 2u);
    h.advance(0.3f);
    game->boom();
    tapCell(h, game, tile);
    EXPECT_EQ(stored(matching::keys::kBoomNum), 4);
    EXPECT_EQ(labelText(game->getChildByTag(GameLayer::kBoomLabelTag)), "4");
    for (const TileCell& c : taken) EXPECT_EQ(tileSprite(game, c), nullptr) << matching::cellText(c);
    EXPECT_EQ(game->getRun().matchCount(), 1) << "a bomb runs no mode step";
    h.advance(1);
    expectPicturesAgree(game);

    // Bombs used up since the game data was made: the stored count decides.
    store(matching::keys::kBoomNum, 0);
    const int tiles = game->getRun().board().tileCount();
    game->boom();
    EXPECT_EQ(countChildren<matching::CnthintLayer>(game), 1);
    EXPECT_EQ(matching::JudgeNum, 1);
    // The prompts are gathered into a list before the first one is removed, so the removal does
    // not disturb the search.
    for (engine::Node* prompt : h.findAll([](engine::Node* n) { return dynamic_cast<matching::CnthintLayer*>(n); }))
        prompt->removeFromParent();
    h.step();
    TileCell another;
    for (int x = 1; x <= 8 && another == TileCell{}; ++x)
        for (int y = 1; y <= 9 && another == TileCell{}; ++y)
            if (game->getRun().board().hasTile({x, y})) another = {x, y};
    // With no bomb armed this is an ordinary first tap, so the tile count must stay as it was.
    tapCell(h, game, another);
    EXPECT_EQ(game->getRun().board().tileCount(), tiles);
    EXPECT_FALSE(game->getRun().bombArmed());
}

TEST_F(GameLayerTest, BuyButtonsStopTheBarAndOfferByThePlayersJewels) {
    GameLayer* game = playLevel(h, matching::kHistory, 30);
    engine::Node* buyHint = engine::ui::Helper::seekWidgetByName(game, GameLayer::kBuyHintName);
    ASSERT_NE(buyHint, nullptr);
    // The jewels decide which prompt opens: with 10 the purchase itself is offered, with 4 the
    // layer for buying jewels.
    UserData::getInstance()->gold = 10;
    tapNode(h, buyHint);
    EXPECT_EQ(game->getBuyKind(), 3);
    EXPECT_EQ(countChildren<matching::CnthintLayer>(game), 1);
    EXPECT_EQ(matching::JudgeNum, 3);
    // The offer halts the countdown, and removing the prompt does not start it again; only the tap
    // on the board further down does.
    EXPECT_FALSE(game->isTicking());
    const float bar = game->getBar()->getPercentage();
    h.advance(3);
    EXPECT_FLOAT_EQ(game->getBar()->getPercentage(), bar) << "the bar stands still";
    for (engine::Node* prompt : h.findAll([](engine::Node* n) { return dynamic_cast<matching::CnthintLayer*>(n); }))
        prompt->removeFromParent();
    h.step();

    UserData::getInstance()->gold = 4;
    // Buy kinds are 3 for the hint and 1 for the bomb, the same numbers JudgeNum takes.
    tapNode(h, engine::ui::Helper::seekWidgetByName(game, GameLayer::kBuyBombName));
    EXPECT_EQ(game->getBuyKind(), 1);
    EXPECT_EQ(countChildren<matching::BuyJewelLayer>(game), 1);
    for (engine::Node* prompt : h.findAll([](engine::Node* n) { return dynamic_cast<matching::BuyJewelLayer*>(n); }))
        prompt->removeFromParent();
    h.step();

    tapAt(h, engine::Vec2(10, 300));  // a tap on the board starts the bar again
    EXPECT_TRUE(game->isTicking());
    // Just over one second, enough for one tick of the bar.
    h.advance(1.05f);
    EXPECT_LT(game->getBar()->getPercentage(), bar);
}

TEST_F(GameLayerTest, N75StoresTheBoughtCountAndLogsTheItem) {
    GameLayer* game = playLevel(h, matching::kHistory, 30);
    // 0xFD49 carries the new count and 0xFDB2 the item. The item numbers run opposite to the buy
    // kinds: here 1 is the tip and 3 the bomb. The last two packages must change nothing, which is
    // why the third count stays at 5.
    postPackage("n75", "n75", {{0xFD49, 9}, {0xFDB2, 1}});
    postPackage("n75", "n75", {{0xFD49, 8}, {0xFDB2, 3}});
    postPackage("n75", "n75", {{0xFDB2, 2}});               // no count
    postPackage("n75", "n76", {{0xFD49, 7}, {0xFDB2, 2}});  // another command
    EXPECT_TRUE(h.logContains("tempBean:1,Bean 9"));
    EXPECT_TRUE(h.logContains("tempBean:3,Bean 8"));
    EXPECT_EQ(labelText(game->getChildByTag(GameLayer::kTipLabelTag)), "9");
    EXPECT_EQ(labelText(game->getChildByTag(GameLayer::kBoomLabelTag)), "8");
    EXPECT_EQ(labelText(game->getChildByTag(GameLayer::kChangeLabelTag)), "5");
    // Reading the settings back from storage shows that the counts were written out and not just
    // held in memory.
    h.reloadSettings();
    EXPECT_EQ(stored(matching::keys::kTipNum), 9);
    EXPECT_EQ(stored(matching::keys::kBoomNum), 8);
    EXPECT_EQ(stored(matching::keys::kChangeNum), 5);
}

TEST_F(GameLayerTest, TheCountdownPutsOutStarsAndFailsTheLevelOnce) {
    GameLayer* game = playLevel(h, matching::kHistory, 5);
    // The bar ticks once a second. The first star is still lit after 18 ticks and out a second
    // later; the half second keeps each check away from a tick.
    h.advance(18.5f);
    EXPECT_NE(game->getChildByName("starLight1"), nullptr);
    h.advance(1);
    EXPECT_EQ(game->getChildByName("starLight1"), nullptr);
    EXPECT_EQ(game->getRun().countdown().starLight(), 2);
    EXPECT_EQ(spritesShowing(game, "loadingBarStarGray"), 1);
    // Three more ticks add three grey sprites to the first, which makes 4.
    h.advance(3);
    EXPECT_EQ(spritesShowing(game, "loadingBarStarGray"), 4) << "one more grey star every tick in the band";
    // The waits add up to 18.5 + 1 + 3 + 23.5 = 46 s.
    h.advance(23.5f);  // 46 ticks
    ASSERT_EQ(countChildren<matching::GameOverLayer>(game), 1);
    // Type 2 marks a failed level, type 1 a won one.
    EXPECT_EQ(matching::type, 2);
    EXPECT_FALSE(game->isTicking());

    // The ended level takes no taps, props or buys.
    const TileBoard before = game->getRun().board();
    // A linkable pair is taken from a copy, so that the taps below would remove it if the level
    // were still running.
    TileBoard probe = before;
    ASSERT_FALSE(probe.isDead());
    tapCell(h, game, probe.linkPath().front());
    tapCell(h, game, probe.linkPath().back());
    game->autoClear();
    game->exchang();
    // With 10 jewels a running level would offer the purchase, so the missing prompt shows that
    // the ended level refused it.
    UserData::getInstance()->gold = 10;
    game->addTipNum();
    EXPECT_EQ(game->getRun().board(), before);
    EXPECT_EQ(countChildren<matching::CnthintLayer>(game), 0);
    EXPECT_FALSE(game->isTicking());
    h.advance(5);
    EXPECT_EQ(countChildren<matching::GameOverLayer>(game), 1);
    EXPECT_EQ(stored(matching::keys::kTipNum), 5);
}

TEST_F(GameLayerTest, AClearedBoardWinsAtTheNextTickWithTheStarsLitThen) {
    GameLayer* game = playLevel(h, matching::kHistory, 5);
    // Places the clearing between two ticks, so the board can be seen empty before the tick that
    // declares the win.
    h.advance(0.5f);
    ASSERT_TRUE(clearBoard(h, game));
    EXPECT_EQ(countChildren<matching::GameOverLayer>(game), 0) << "the win waits for the tick";
    h.advance(1);
    ASSERT_EQ(countChildren<matching::GameOverLayer>(game), 1);
    EXPECT_EQ(matching::type, 1);
    EXPECT_EQ(stored(matching::keys::passStarKey(1, 5).c_str()), 3);
    EXPECT_FALSE(game->isTicking());
}

TEST_F(GameLayerTest, FastModePairsAddTimeUpToTheFullBar) {
    GameLayer* game = playLevel(h, matching::kFast, 5);
    h.advance(10.05f);  // ten ticks of 2.68
    // The bar starts at 93 and has fallen to 66.2. The first pair adds 20 and makes 86.2; the
    // second would reach 106.2 and is held at 93.
    EXPECT_NEAR(game->getBar()->getPercentage(), 93 - 26.8f, 0.01f);
    ASSERT_TRUE(playOnePair(h, game));
    EXPECT_NEAR(game->getBar()->getPercentage(), 93 - 26.8f + 20, 0.01f);
    ASSERT_TRUE(playOnePair(h, game));
    EXPECT_FLOAT_EQ(game->getBar()->getPercentage(), 93);
}

TEST_F(GameLayerTest, ThePausePushesASnapshotAndContinueComesBack) {
    GameLayer* game = playLevel(h, matching::kHistory, 30);
    engine::Scene* scene = h.runningScene();
    game->goBack();
    // The pause scene is looked for only after a frame has run, and the same holds for the way
    // back.
    h.step();
    ASSERT_NE(dynamic_cast<matching::PauseScene*>(h.runningScene()), nullptr);
    const float bar = game->getBar()->getPercentage();
    h.advance(3);
    EXPECT_FLOAT_EQ(game->getBar()->getPercentage(), bar) << "the play waits under the pause";
    auto pause = h.findAll([](engine::Node* n) { return dynamic_cast<matching::PauseLayer*>(n) != nullptr; });
    ASSERT_EQ(pause.size(), 1u);
    // The plain cast is enough, because the search above kept only nodes of this class.
    static_cast<matching::PauseLayer*>(pause[0])->continueGame();
    h.step();
    // The very same scene object must come back: a rebuilt one would have lost the board and the
    // bar.
    EXPECT_EQ(h.runningScene(), scene);
    h.advance(1.05f);
    EXPECT_LT(game->getBar()->getPercentage(), bar);
}

}  // namespace
