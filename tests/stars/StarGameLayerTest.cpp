// The classic screen on the harness: scores and floating values, the end
// bonus and the sweep, the props, "n75", the save and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "games/stars/Star.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarFeedback.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarLook.h"
#include "games/stars/StarPauseGame.h"
#include "net/UserData.h"
#include "tests/stars/StarScreenSupport.h"
#include "tests/support/ServerAnswers.h"

namespace {

using engine::Vec2;
using namespace stars_test;

class StarGameLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stars::level = 1;
        stars::grade = 0;
        UserData::getInstance()->gold = 50;
        for (const char* key : {"boom_property", "one_exch_property", "all_exch_property"})
            h.settings()->setIntegerForKey(key, 3);
        h.settings()->flush();
    }
    StarGameLayer* open() {
        h.run(StarGameLayer::createScene());
        h.step();
        return layer();
    }
    StarGameLayer* layer() const { return screenOf<StarGameLayer>(h); }
    void tapCell(int column, int row) {
        const Vec2 p = cellCentre(column, row);
        h.tap(p.x, p.y);
        h.step();
    }
    engine::testing::Harness h;
};

TEST_F(StarGameLayerTest, ARemovalScoresWithFloatingValuesAndASingleStarIsNotTaken) {
    writeSave(h, {"B...", "B...", "BGGR"}, 1, 0);
    StarGameLayer* game = open();
    ASSERT_NE(game, nullptr);

    tapCell(3, 0);  // a lone red star: nothing happens
    EXPECT_EQ(stars::grade, 0);
    EXPECT_EQ(game->totalStarNum(), 6);

    tapCell(0, 0);
    EXPECT_EQ(game->getGroupSize(), 3);
    EXPECT_EQ(stars::grade, 45);
    const std::vector<std::string> texts = labelTexts(h);
    EXPECT_EQ(static_cast<engine::Label*>(game->getChildByTag(StarGameLayer::kScoreLabelTag))->getString(), "45");
    EXPECT_EQ(static_cast<engine::Label*>(game->getChildByTag(StarGameLayer::kMessageLabelTag))->getString(),
              "消除3颗星星,得分:45");
    for (const char* value : {"25", "15", "5"}) EXPECT_EQ(countText(texts, value), 1) << value;
    // The columns close to the left and the stars slide to their cells.
    h.advance(0.2f);
    ASSERT_NE(game->starAt(0, 0), nullptr);
    EXPECT_EQ(game->starAt(0, 0)->getPosition(), Vec2(0, 105));
    EXPECT_EQ(game->starAt(2, 0)->getStarColor(), stars::kRed);
    EXPECT_FALSE(game->isBoardEnded());
    // The values fly off and go.
    h.advance(1.2f);
    EXPECT_EQ(countText(labelTexts(h), "25"), 0);
}

// The screen makes the flashes and values its board's stars will need when
// it deals the board; removals show them (on top, as new nodes would be) and
// make none, even while the last removal's values still fly.
TEST_F(StarGameLayerTest, RemovalsShowFlashesAndValuesMadeWithTheBoard) {
    writeSave(h, {"RRRY", "GGGY", "BBBY"}, 1, 0);
    StarGameLayer* game = open();
    ASSERT_NE(game, nullptr);
    auto labels = [&] {
        return h.findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; }).size();
    };
    auto flashes = [&](bool onScreenOnly) {
        return h.findAll([&](engine::Node* n) {
                    auto* s = dynamic_cast<engine::Sprite*>(n);
                    return s && s->getTexture() && s->getTexture()->getPath().find("land_logo") != std::string::npos &&
                           (!onScreenOnly || shown(s));
                })
            .size();
    };
    const size_t made = labels();
    EXPECT_EQ(flashes(false), 12u);
    EXPECT_EQ(flashes(true), 0u);

    tapCell(0, 0);  // the blue row
    EXPECT_EQ(flashes(true), 3u);
    h.advance(0.05f);
    EXPECT_EQ(flashes(true), 0u);
    h.advance(1.2f);
    EXPECT_EQ(countText(labelTexts(h), "15"), 0);
    game->addChild(engine::Node::create());  // something shown since

    tapCell(0, 0);  // the green row, fallen to the bottom
    EXPECT_EQ(flashes(true), 3u);
    const std::vector<std::string> texts = labelTexts(h);
    for (const char* value : {"25", "15", "5"}) EXPECT_EQ(countText(texts, value), 1) << value;
    // Drawn last of the layer's nodes of z-order 0, the last value last.
    engine::Node* lastOfItsOrder = nullptr;
    for (engine::Node* child : game->getChildren()) {
        if (child->getLocalZOrder() == 0) lastOfItsOrder = child;
    }
    ASSERT_NE(lastOfItsOrder, nullptr);
    ASSERT_GT(lastOfItsOrder->getChildrenCount(), 0u);
    auto* last = dynamic_cast<engine::Label*>(lastOfItsOrder->getChildren().back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getString(), "5");

    h.advance(0.2f);
    tapCell(0, 0);  // the red row, while the green values still fly
    EXPECT_EQ(countText(labelTexts(h), "25"), 2);
    EXPECT_EQ(labels(), made);
    EXPECT_EQ(flashes(false), 12u);
}

// Bursts: those made ahead are used first; once all are on the layer, one
// whose particles have all died is started again, over the layer's other
// nodes of its z-order, and a new one is made only while all still run.
TEST(StarRemovalMarks, BurstsAreMadeAheadAndStartedAgainOnceFinished) {
    engine::testing::Harness h;
    h.run(engine::Scene::create());
    h.step();
    engine::Layer* layer = engine::Layer::create();
    h.runningScene()->addChild(layer);
    stars::RemovalMarks marks(layer);
    marks.prepare(2, engine::Size(720, 1280));
    EXPECT_EQ(marks.burstCount(), 2u);
    auto bursts = [&](bool liveOnly) {
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : layer->getChildren()) {
            auto* b = dynamic_cast<engine::ParticleSystem*>(child);
            if (b && (!liveOnly || b->getParticleCount() > 0)) found.push_back(b);
        }
        return found;
    };
    EXPECT_TRUE(bursts(false).empty()) << "made ahead, off the layer";

    marks.burst(stars::kBlue, Vec2(100, 200), 6);
    marks.burst(stars::kRed, Vec2(160, 200), 6);
    h.step();
    EXPECT_EQ(bursts(true).size(), 2u);
    EXPECT_EQ(marks.burstCount(), 2u);
    marks.burst(stars::kGreen, Vec2(220, 200), 6);  // both still run
    h.step();
    EXPECT_EQ(marks.burstCount(), 3u);
    EXPECT_EQ(bursts(true).size(), 3u);

    h.advance(4.0f);  // long enough for every particle to die
    EXPECT_TRUE(bursts(true).empty());
    marks.burst(stars::kPurple, Vec2(280, 200), 9);
    h.step();
    EXPECT_EQ(marks.burstCount(), 3u);
    EXPECT_EQ(bursts(false).size(), 3u);
    const std::vector<engine::ParticleSystem*> live = bursts(true);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], bursts(false).back()) << "drawn over the others, as a node just added";
    EXPECT_EQ(live[0]->getTotalParticles(), 9);
    EXPECT_EQ(live[0]->getPosition(), Vec2(280, 200));
    EXPECT_EQ(live[0]->getStartColor(), stars::getColor4F(stars::kPurple));
}

TEST_F(StarGameLayerTest, EndBonusMessageAndWhenTheSweepStarts) {
    struct Case {
        int left;
        int bonus;
        bool sweepsAtOnce;
    };
    const Case cases[] = {{0, 2000, false}, {9, 380, false}, {10, 0, true}, {15, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        stars::grade = 0;
        writeSave(h, boardEndingWith(c.left), 1, 0);
        StarGameLayer* game = open();
        int top = 0;
        while (game->board().hasStar(0, top + 1)) ++top;
        tapCell(0, top);
        EXPECT_TRUE(game->isBoardEnded());
        EXPECT_EQ(stars::grade, 20 + c.bonus);
        EXPECT_EQ(static_cast<engine::Label*>(game->getChildByTag(StarGameLayer::kMessageLabelTag))->getString(),
                  stars::bonusMessage(c.left, c.bonus));
        EXPECT_EQ(game->isSweeping(), c.sweepsAtOnce);
        if (!c.sweepsAtOnce) {
            h.advance(1.4f);
            EXPECT_FALSE(game->isSweeping());
            h.advance(0.2f);
            EXPECT_TRUE(game->isSweeping() || game->totalStarNum() == 0);
        }
    }
}

TEST_F(StarGameLayerTest, SweepOfFifteenPopsSixSinglyThenNineWithBonusLabelsAndLocksTheScreen) {
    writeSave(h, boardEndingWith(15), 1, 0);
    StarGameLayer* game = open();
    tapCell(0, 2);
    ASSERT_TRUE(game->isSweeping());

    // Nothing acts on the board while it ends: no pause, no save, no prop.
    backKey(h);
    EXPECT_EQ(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);
    EXPECT_FALSE(h.settings()->getBoolForKey("isArchive"));
    game->props_boom();
    EXPECT_EQ(game->propCount(StarGameLayer::kBoom), 3);

    std::vector<int> counts = {game->totalStarNum()};
    int zeros = 0;
    for (int frame = 0; frame < 300 && game->totalStarNum() > 0; ++frame) {
        h.step();
        if (game->totalStarNum() != counts.back()) {
            counts.push_back(game->totalStarNum());
            zeros = std::max(zeros, countText(labelTexts(h), "0"));
        }
    }
    EXPECT_EQ(counts, (std::vector<int>{15, 14, 13, 12, 11, 10, 9, 0}));
    EXPECT_EQ(zeros, 9);
    EXPECT_FALSE(game->isResultShown());
    h.advance(2.1f);
    // 20 points are below the first target: the game-over panel.
    EXPECT_TRUE(game->isResultShown());
    EXPECT_NE(h.findByName("continue"), nullptr);
    backKey(h);
    EXPECT_EQ(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);

    // Close: the save is dropped and the next game starts at level 1.
    tapNode(h, h.findByName("close"));
    h.step(2);
    EXPECT_EQ(stars::level, 1);
    EXPECT_EQ(stars::grade, 0);
    EXPECT_EQ(layer(), nullptr);
}

TEST_F(StarGameLayerTest, PassingTheTargetShowsTheNextLevelsTargetAndCarriesTheScore) {
    stars::StarBoard board = boardEndingWith(0);
    writeSave(h, board, 1, 990);
    StarGameLayer* game = open();
    tapCell(0, 1);
    EXPECT_TRUE(game->isTargetReached());
    EXPECT_EQ(stars::grade, 990 + 20 + 2000);
    h.advance(1.6f + 0.5f + 2.1f);
    ASSERT_TRUE(game->isResultShown());
    EXPECT_EQ(stars::level, 2);
    EXPECT_EQ(countText(labelTexts(h), "2500"), 1);  // target of level 2 on the panel
    h.advance(2.6f);
    EXPECT_EQ(h.settings()->getIntegerForKey("enter_level_grade"), 3010);
    ASSERT_NE(layer(), nullptr);
    EXPECT_NE(layer(), game);
    EXPECT_EQ(layer()->totalStarNum(), 100);
}

TEST_F(StarGameLayerTest, BoomOnACornerAndInsideCostsOneAndScoresNothing) {
    struct Case {
        int column, row, removed;
    };
    for (const Case& c : {Case{0, 0, 4}, Case{4, 4, 9}, Case{9, 0, 4}}) {
        SCOPED_TRACE(c.column * 10 + c.row);
        stars::StarBoard board;
        for (int col = 0; col < 10; ++col)
            for (int r = 0; r < 10; ++r) board.setStar(col, r, (col + r) % 2 ? stars::kGreen : stars::kBlue);
        board.setStar(9, 9, board.colourAt(9, 8));  // one pair keeps the board going
        writeSave(h, board, 1, 0);
        h.settings()->setIntegerForKey("boom_property", 3);
        StarGameLayer* game = open();
        game->props_boom();
        game->props_boom();  // a second press while armed costs nothing
        EXPECT_TRUE(game->isBoomArmed());
        tapCell(c.column, c.row);
        EXPECT_FALSE(game->isBoomArmed());
        EXPECT_EQ(game->totalStarNum(), 100 - c.removed);
        EXPECT_EQ(stars::grade, 0);
        EXPECT_EQ(game->propCount(StarGameLayer::kBoom), 2);
        EXPECT_EQ(h.settings()->getIntegerForKey("boom_property"), 2);
        EXPECT_TRUE(game->board().isSettled());
    }
}

TEST_F(StarGameLayerTest, APropThatLeavesNoGroupEndsTheBoard) {
    writeSave(h, {"R..", "RBG"}, 1, 0);
    StarGameLayer* game = open();
    game->props_boom();
    tapCell(0, 0);  // takes both reds and the blue; one green is left
    EXPECT_TRUE(game->isBoardEnded());
    EXPECT_EQ(game->getStarsLeft(), 1);
    EXPECT_EQ(stars::grade, 1980);
}

TEST_F(StarGameLayerTest, ColourMenuOpensBesideTheStarAndItsButtonsRecolourOrGiveThePropBack) {
    struct Case {
        int column;
        float menuX;
    };
    for (const Case& c : {Case{0, 170}, Case{9, 316}, Case{4, 243}}) {
        SCOPED_TRACE(c.column);
        writeSave(h, {"BGBGBGBGBB"}, 1, 0);
        h.settings()->setIntegerForKey("one_exch_property", 3);
        StarGameLayer* game = open();
        game->props_trans();
        EXPECT_EQ(game->propCount(StarGameLayer::kOneColour), 2);
        tapCell(c.column, 0);
        ASSERT_TRUE(game->isColourMenuOpen());
        engine::Node* menu = game->getChildByTag(StarGameLayer::kColourMenuTag);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getPosition(), Vec2(c.menuX, 105 + 82));
        // The board takes no tap while the menu is open.
        tapCell(8, 0);
        EXPECT_EQ(game->totalStarNum(), 10);
        if (c.column == 4) {
            tapNode(h, h.findByName("back"));
            EXPECT_EQ(game->propCount(StarGameLayer::kOneColour), 3);
        } else {
            tapNode(h, menu->getChildByTag(4));  // red
            EXPECT_EQ(game->board().colourAt(c.column, 0), stars::kRed);
            EXPECT_EQ(game->starAt(c.column, 0)->getStarColor(), stars::kRed);
            EXPECT_EQ(game->propCount(StarGameLayer::kOneColour), 2);
        }
        EXPECT_FALSE(game->isColourMenuOpen());
        EXPECT_EQ(game->getChildByTag(StarGameLayer::kColourMenuTag), nullptr);
        EXPECT_EQ(stars::grade, 0);
    }
    // Armed and tapped on an empty place: spent, no menu.
    StarGameLayer* game = layer();
    game->props_trans();
    h.tap(500, 900);
    h.step();
    EXPECT_FALSE(game->isColourMenuOpen());
    EXPECT_FALSE(game->isOneColourArmed());
}

TEST_F(StarGameLayerTest, N75SetsTheCountInUseItsLabelAndTheFlushedKey) {
    StarGameLayer* game = open();
    using testsupport::postPackage;
    postPackage("n75", "n75", {{0xFD49, 7}, {0xFDB2, 2}});
    postPackage("n75", "n75", {{0xFD49, 9}, {0xFDB2, 5}});  // not a prop of this game
    postPackage("n75", "n75", {{0xFDB2, 1}});               // no count
    postPackage("n75", "n76", {{0xFD49, 8}, {0xFDB2, 1}});  // another command
    EXPECT_EQ(game->propCount(StarGameLayer::kOneColour), 7);
    EXPECT_EQ(game->propCount(StarGameLayer::kBoom), 3);
    EXPECT_EQ(static_cast<engine::Label*>(game->getChildByTag(111))->getString(), "7");
    h.reloadSettings();
    EXPECT_EQ(h.settings()->getIntegerForKey("one_exch_property"), 7);
    // Bought at 0, usable at once.
    game->props_trans();
    EXPECT_TRUE(game->isOneColourArmed());
}

TEST_F(StarGameLayerTest, BackKeySavesAndTogglesThePauseAndARestoreGivesTheSameGame) {
    stars::level = 4;
    stars::grade = 1234;
    StarGameLayer* game = open();
    const stars::StarBoard dealt = game->board();

    backKey(h);  // opens the pause and saves
    ASSERT_NE(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);
    EXPECT_TRUE(h.settings()->getBoolForKey("isArchive"));
    EXPECT_EQ(h.settings()->getIntegerForKey("level"), 4);
    EXPECT_EQ(h.settings()->getIntegerForKey("grade"), 1234);
    backKey(h);  // closes it; the save stays
    EXPECT_EQ(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);
    EXPECT_TRUE(h.settings()->getBoolForKey("isArchive"));

    backKey(h);
    auto* pause = static_cast<StarPauseGame*>(game->getChildByTag(StarGameLayer::kPauseTag));
    ASSERT_NE(pause, nullptr);
    pause->continueGame();  // drops the save; the layer still thinks it is open
    h.step();
    EXPECT_FALSE(h.settings()->getBoolForKey("isArchive"));
    backKey(h);
    EXPECT_EQ(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);
    EXPECT_FALSE(game->isPauseOpen());
    backKey(h);
    EXPECT_NE(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);

    // The store first: the back key only closes it.
    game->storeBut();
    h.step();
    EXPECT_NE(game->getChildByTag(StarGameLayer::kStoreTag), nullptr);
    backKey(h);
    EXPECT_EQ(game->getChildByTag(StarGameLayer::kStoreTag), nullptr);
    EXPECT_NE(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);

    // A new run restores level, score and board, and drops the save.
    h.reloadSettings();
    stars::level = 1;
    stars::grade = 0;
    StarGameLayer* restored = open();
    EXPECT_EQ(restored->board(), dealt);
    EXPECT_EQ(stars::level, 4);
    EXPECT_EQ(stars::grade, 1234);
    EXPECT_FALSE(h.settings()->getBoolForKey("isArchive"));
}

TEST_F(StarGameLayerTest, ANewGameStartsWithEnterLevelGradeAtZeroAndNoRedStars) {
    h.settings()->setIntegerForKey("enter_level_grade", 777);
    StarGameLayer* game = open();
    EXPECT_EQ(h.settings()->getIntegerForKey("enter_level_grade"), 0);
    EXPECT_EQ(game->totalStarNum(), 100);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) EXPECT_NE(game->board().colourAt(c, r), stars::kRed);
}

TEST_F(StarGameLayerTest, ARestoredBoardWithoutAGroupEndsAtOnce) {
    writeSave(h, {"BGB"}, 3, 500);
    StarGameLayer* game = open();
    EXPECT_TRUE(game->isBoardEnded());
    EXPECT_EQ(stars::grade, 500 + 1820);
}

}  // namespace
