// The play layer, the result screens and the prompts on the harness: the
// tiles made from the rules, taps, holds, the countdown's times, the offers
// and the back key in each state, the one end of a run and the results it
// merges into the song file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/TextAtlas.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwDefine.h"
#include "games/songs/DtwGame.h"
#include "games/songs/DtwGameOver.h"
#include "games/songs/DtwLook.h"
#include "games/songs/DtwPrompts.h"
#include "hall/Store.h"
#include "tests/songs/DtwScreenSupport.h"
#include "tests/songs/DtwRulesSupport.h"

namespace {

using namespace songs_test;
using engine::Vec2;

engine::RecordingAudioBackend* sounds() { return engine::AudioEngine::getInstance()->getRecordingBackend(); }

// Opens play layers on the harness and drives them to the states the tests need. The helpers and h
// are public because the back key cases use captureless lambdas, which reach them through a
// SongPlayScreen reference.
class SongPlayScreen : public ::testing::Test {
public:
    void SetUp() override { registerSongGame(); }
    // The tile array belongs to the class and not to a layer, so tiles left in it would still be
    // there for the next test.
    void TearDown() override { DtwBlock::clearBlocksArray(); }

    // Returns null when no scene can be made for the song, so callers assert the result before
    // using it. The step after run lets the new scene take over before its play layer is looked
    // up.
    DtwLayerGame* open(int song) {
        engine::Scene* scene = DtwLayerGame::scene(song);
        if (!scene) return nullptr;
        h.run(scene);
        h.step();
        return playLayer(h);
    }
    // Begins and lets the first rows scroll out untapped until the offer shows.
    engine::Node* missUntilOffer(DtwLayerGame* game) {
        // With touches off or a failure already held, the layer is not in a state to miss from, so
        // the helper gives null instead of waiting.
        if (!game->getTouchListener()->isEnabled() || game->runEnd().failureHeld()) return nullptr;
        // A run resumed after a continue is already scrolling and must not be begun a second time.
        if (!game->isScheduled("update")) game->begin(nullptr);
        // At 60 steps a second the wait ends after 20 s at the latest; null then means that no
        // offer came.
        for (int i = 0; i < 60 * 20 && !game->getChildByTag(DtwLayerGame::kOfferTag); ++i) h.step();
        return game->getChildByTag(DtwLayerGame::kOfferTag);
    }
    // The offer's continue, then the server's grant of the item.
    void continueAfterOffer(DtwLayerGame* game, int item) {
        // A failed ASSERT here leaves this helper but not the calling test, which goes on to its
        // own checks.
        ASSERT_TRUE(tapWidget(h, game->getChildByTag(DtwLayerGame::kOfferTag), "continueGame"));
        EXPECT_EQ(game->runEnd().pendingItem(), item);
        postItemAnswer("n75", item);
        h.step();
    }
    // The black tile of the lowest row group still in the list.
    int lowestBlack(const DtwLayerGame* game) const {
        const auto& tiles = game->play().tiles();
        // The list runs from the bottom row up, so the first black tile found is the lowest. The
        // limit of 49 matches the tiles a tap searches; -1 means none of them is black.
        for (int i = 0; i < static_cast<int>(tiles.size()) && i < 49; ++i)
            if (tiles[i].colour == songs::TileColour::Black) return i;
        return -1;
    }
    // The result screens on the play layer.
    static std::vector<DtwGameOver*> resultsOf(DtwLayerGame* game) {
        // Collects all direct children of the type, so that a test can tell one result from two
        // stacked ones.
        std::vector<DtwGameOver*> out;
        for (engine::Node* n : game->getChildren())
            if (auto* r = dynamic_cast<DtwGameOver*>(n)) out.push_back(r);
        return out;
    }
    void tapTile(int position) {
        DtwBlock* tile = DtwBlock::getBlocksArray().at(position);
        // The tile's own coordinates are converted because the holder moves as the song scrolls. A
        // point 60 in from the left and bottom edges is beyond the 40 points within which a touch
        // on a white tile is credited to a black neighbour, so the tile named is the tile hit.
        const Vec2 p = tile->convertToWorldSpace(Vec2(60, 60));
        h.tap(p.x, p.y);
        h.step();
    }

    engine::testing::Harness h;
};

TEST_F(SongPlayScreen, StartGameMakesTheStartTileTheBeginTileAndPassOneInListOrder) {
    struct Case {
        int song;
        std::size_t tiles;
    };
    // One start tile plus four tiles per row: song 3 has 525 rows and 2101 tiles, song 8 has 215
    // rows and 861 tiles, song 4 has 586 rows and 2345 tiles.
    for (Case c : {Case{3, 1 + 4 * (117 + 384 + 24)}, Case{8, 1 + 4 * (64 - 34 + 158 - 30 + 34 + 23)}, Case{4, 1 + 4 * (520 + 42 + 24)}}) {
        DtwLayerGame* game = open(c.song);
        ASSERT_NE(game, nullptr) << c.song;
        const auto& tiles = DtwBlock::getBlocksArray();
        EXPECT_EQ(tiles.size(), c.tiles) << c.song;
        ASSERT_EQ(tiles.size(), game->play().tiles().size());
        // A stride of 97 is one more than a multiple of 4, so successive samples change column:
        // positions 97, 194, 291 and 388 lie in columns 0, 1, 2 and 3.
        for (std::size_t i = 0; i < tiles.size(); i += 97) {
            EXPECT_EQ(tiles.at(i)->getPosition(), game->play().tiles()[i].box.origin) << c.song << " tile " << i;
            EXPECT_EQ(tiles.at(i)->getColor(), songs::tileColour(game->play().tiles()[i].colour));
            EXPECT_EQ(tiles.at(i)->getParent(), game->getHolder());
        }
        // Opening a song also stores its number under "num".
        EXPECT_EQ(h.settings()->getIntegerForKey("num"), c.song);
    }
    DtwLayerGame* game = open(8);
    DtwBlock* start = DtwBlock::getBlocksArray().front();
    EXPECT_EQ(start->getColor(), engine::Color3B(187, 255, 255));
    EXPECT_EQ(start->getContentSize(), engine::Size(540, 240));
    EXPECT_EQ(start->getPosition(), Vec2(0, 0));
    std::vector<std::string> texts;
    for (engine::Node* child : start->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child)) texts.push_back(l->getString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "最高分: 0"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "歌曲:铃儿响叮当"), texts.end());
    EXPECT_EQ(game->getSongName(), "铃儿响叮当");
    EXPECT_EQ(game->getBeginMenu()->getPosition(), Vec2(136, 240));
    EXPECT_EQ(game->getScoreLabel()->getString(), "0");
}

TEST_F(SongPlayScreen, ARunStartsWithNothingOfTheLastOne) {
    songs::startNums = 2;
    songs::gameOverCounts = 77;
    open(3);
    const std::size_t made = DtwBlock::getBlocksArray().size();
    // The leftovers are planted again because the first open may have cleared them. The second
    // open must reset both globals and replace the old tiles: if it appended to the array, the
    // size would differ from the first run's.
    songs::startNums = 2;
    songs::gameOverCounts = 77;
    DtwLayerGame* again = open(3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(songs::startNums, 0);
    EXPECT_EQ(songs::gameOverCounts, 0);
    EXPECT_EQ(DtwBlock::getBlocksArray().size(), made);
}

TEST_F(SongPlayScreen, ASongTheListDoesNotHoldIsNotMade) {
    h.clearLog();
    EXPECT_EQ(DtwLayerGame::create(12), nullptr);
    EXPECT_EQ(DtwLayerGame::scene(0), nullptr);
    EXPECT_TRUE(h.logContains("the song list has no song 12"));
    // A copy of three songs has no song 5.
    writeCopy("<l><qu name=\"a\" songNums=\"3\"/><qu name=\"b\"/><qu name=\"c\"/></l>");
    // The written copy is the song list now. It holds three qu elements, so 5 is refused while 3,
    // the last one, still opens.
    EXPECT_EQ(DtwLayerGame::create(5), nullptr);
    EXPECT_NE(DtwLayerGame::create(3), nullptr);
}

TEST_F(SongPlayScreen, TapsHoldsAndTheScoreLabel) {
    {
        // The inner braces end the scripted draws before song 8 is opened below, because the
        // destructor takes the scripted generator out again.
        ScriptedDraws draws({0});  // song 3 opens with a hold of 8 rows in column 0
        DtwLayerGame* game = open(3);
        ASSERT_NE(game, nullptr);
        DtwBlock* hold = DtwBlock::getBlocksArray().at(positionOf(0, 0));
        // One point above the hold's bottom edge, the trail starts at 100 + 1 = 101 points, less
        // than one 240-point row. The score therefore comes from the growth during the steps or
        // from the minimum of one.
        const Vec2 p = hold->convertToWorldSpace(Vec2(60, 1));
        h.touchDown(p.x, p.y);
        h.step(20);
        // The hold's own schedule runs from touch down to touch up; left running, it would go on
        // growing a trail nobody holds.
        EXPECT_TRUE(game->isScheduled("mySchedule1"));
        EXPECT_EQ(hold->getOpacity(), 150);
        h.touchUp(p.x, p.y);
        h.step();
        EXPECT_FALSE(game->isScheduled("mySchedule1"));
        const int held = game->play().score();
        EXPECT_GE(held, 1);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(held));
        bool plus = false;
        // The "+n" label is looked for in the whole scene, so the check does not depend on which
        // node carries it.
        for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; }))
            plus = plus || static_cast<engine::Label*>(n)->getString() == "+" + std::to_string(held);
        EXPECT_TRUE(plus);
    }
    DtwLayerGame* game = open(8);
    const int black = lowestBlack(game);
    // Position 0 is the start tile and -1 means no black tile, so a usable position is at least 1.
    ASSERT_GT(black, 0);
    tapTile(black);
    EXPECT_EQ(game->getScoreLabel()->getString(), "1");
    EXPECT_EQ(DtwBlock::getBlocksArray().at(black)->getColor(), engine::Color3B::GRAY);
    EXPECT_EQ(DtwBlock::getBlocksArray().at(black)->getOpacity(), 50);
}

TEST_F(SongPlayScreen, AWrongTapTurnsRedStopsTheRunAndOffersTheFirstContinue) {
    DtwLayerGame* game = open(8);
    game->begin(nullptr);
    h.step(10);  // the music starts half a row after the begin
    int white = -1;
    // Positions 1 to 8 are the first two rows above the start tile, near enough to be on screen
    // and to be searched by a tap.
    for (int i = 1; i < 9 && white < 0; ++i)
        if (game->play().tiles()[i].colour == songs::TileColour::White) white = i;
    ASSERT_GT(white, 0);
    tapTile(white);
    EXPECT_EQ(DtwBlock::getBlocksArray().at(white)->getColor(), engine::Color3B::RED);
    EXPECT_FALSE(game->getTouchListener()->isEnabled());
    EXPECT_FALSE(game->isScheduled("update"));
    EXPECT_EQ(sounds()->musicState(), engine::MusicState::Paused);
    // The two waits straddle the one-second blink: nothing may show after 0.9 s, and the offer
    // must be there after 1.1 s.
    h.advance(0.9f);
    EXPECT_EQ(game->getChildByTag(DtwLayerGame::kOfferTag), nullptr) << "it blinks a second first";
    h.advance(0.2f);
    EXPECT_NE(game->getChildByTag(DtwLayerGame::kOfferTag), nullptr);
}

TEST_F(SongPlayScreen, TheCountdownShowsItsNumbersOnTimeAndTheScrollRestarts) {
    DtwLayerGame* game = open(8);
    ASSERT_NE(missUntilOffer(game), nullptr);
    // Read while the offer shows, before the continue is asked for; it is compared with four rows
    // of 240 points at the end.
    const float upBy = game->getHolder()->getPositionY();
    h.clearLog();
    continueAfterOffer(game, 1);
    const double start = h.now();
    struct Moment {
        const char* line;
        double at;
    };
    std::vector<Moment> seen;
    const char* lines[] = {"continueGame:3", "continueGame:2", "continueGame:1", "continueGame:0",
                           "continueGame:-1", "continueGame:-2", "continueGame:-3"};
    bool touchAtGo = false;
    // The 7.5 s limit leaves room after the last expected line at 6.7 s, so a stuck countdown
    // fails the size check instead of looping on.
    while (h.now() - start < 7.5 && seen.size() < 7) {
        h.step();
        // Waits for one line at a time in the expected order, so a number that comes late also
        // delays the ones after it.
        if (h.logContains(lines[seen.size()])) {
            seen.push_back({lines[seen.size()], h.now() - start});
            // The fourth line, continueGame:0, is "GO". Touches must already be on there, although
            // the scroll restarts by itself only three lines later.
            if (seen.size() == 4) touchAtGo = game->getTouchListener()->isEnabled();
        }
    }
    ASSERT_EQ(seen.size(), 7u);
    // The first number comes after 0.1 s and the others 1.1 s apart: 0.1 + 3 × 1.1 = 3.4 for "GO"
    // and 0.1 + 6 × 1.1 = 6.7 for the restart. The tolerance is one and a half frames, 0.025 s.
    const double expected[] = {0.1, 1.2, 2.3, 3.4, 4.5, 5.6, 6.7};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(seen[i].at, expected[i], 1.5 / 60) << seen[i].line;
    EXPECT_TRUE(touchAtGo);
    EXPECT_TRUE(game->isScheduled("update"));
    EXPECT_FALSE(game->isScheduled("contiunGame"));
    EXPECT_EQ(sounds()->musicState(), engine::MusicState::Playing);
    EXPECT_GT(upBy, -240 * 4) << "the tiles came back up a row";
}

TEST_F(SongPlayScreen, TheFirstTouchAfterGoRestartsTheScroll) {
    DtwLayerGame* game = open(8);
    ASSERT_NE(missUntilOffer(game), nullptr);
    continueAfterOffer(game, 1);
    // 3.6 s lies between "GO" at 3.4 and the next count at 4.5: touches are on, but the scroll
    // still waits.
    h.advance(3.6f);
    ASSERT_TRUE(game->getTouchListener()->isEnabled());
    EXPECT_FALSE(game->isScheduled("update"));
    h.tap(10, 10);
    h.step();
    EXPECT_TRUE(game->isScheduled("update"));
    EXPECT_FALSE(game->isScheduled("contiunGame"));
    EXPECT_FALSE(game->play().countdown().running());
}

TEST_F(SongPlayScreen, ThreeFailuresOfferItemOneThenItemTwoAtFourThenTheResult) {
    DtwLayerGame* game = open(8);
    h.clearLog();
    engine::Node* offer = missUntilOffer(game);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getLocalZOrder(), 50);
    auto* price = dynamic_cast<engine::ui::TextAtlas*>(widgetIn(offer, "jewelNums"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "2") << "the first offer keeps the layout's price";
    continueAfterOffer(game, 1);
    EXPECT_EQ(game->getChildByTag(DtwLayerGame::kOfferTag), nullptr);
    // Past "GO", a touch restarts the scroll at once. That is needed before the next
    // missUntilOffer, which expects touches to be enabled.
    h.advance(3.6f);
    h.tap(10, 10);
    h.step();

    offer = missUntilOffer(game);
    ASSERT_NE(offer, nullptr);
    price = dynamic_cast<engine::ui::TextAtlas*>(widgetIn(offer, "jewelNums"));
    EXPECT_EQ(price->getString(), "4");
    // Another game's prop changes nothing; the second continue is item 2.
    ASSERT_TRUE(tapWidget(h, offer, "continueGame"));
    postItemAnswer("n75", 3);
    h.step(10);
    EXPECT_FALSE(game->play().countdown().running());
    // Item 2 must still be pending after the foreign answer, or the right grant below would start
    // nothing.
    EXPECT_EQ(game->runEnd().pendingItem(), 2);
    postItemAnswer("n75", 2);
    h.step();
    EXPECT_TRUE(game->play().countdown().running());
    h.advance(3.6f);
    h.tap(10, 10);
    h.step();

    game->begin(nullptr);  // the begin tile does not restart anything
    // Cleared here so that the insert call checked below can only come from the third failure's
    // result.
    h.clearLog();
    h.advance(12);
    const auto results = resultsOf(game);
    ASSERT_EQ(results.size(), 1u) << "the third failure goes straight to the result";
    DtwGameOver* result = results[0];
    EXPECT_EQ(game->getChildByTag(DtwLayerGame::kOfferTag), nullptr);
    EXPECT_FALSE(result->isSuccess());
    EXPECT_EQ(result->getLocalZOrder(), 30);
    EXPECT_TRUE(h.logContains("function:showInsertStatic"));
    EXPECT_FALSE(game->getScoreLabel()->isVisible());
}

TEST_F(SongPlayScreen, TheBackKeyInEachState) {
    // The four flags are what must hold after the back key. The last one is true when either the
    // countdown or the scroll is running, since both mean the run goes on.
    struct Case {
        const char* name;
        void (*reach)(SongPlayScreen&, DtwLayerGame*);
        bool prompt, offer, result, countdown;
    };
    const Case cases[] = {
        {"playing: the quit prompt", [](SongPlayScreen&, DtwLayerGame* g) { g->begin(nullptr); }, true, false, false, false},
        {"the quit prompt: resume", [](SongPlayScreen& t, DtwLayerGame* g) { g->begin(nullptr); backKey(t.h); }, false,
         false, false, true},
        {"an offer: the result", [](SongPlayScreen& t, DtwLayerGame* g) { t.missUntilOffer(g); }, false, false, true, false},
        {"waiting for the server: the result", [](SongPlayScreen& t, DtwLayerGame* g) {
             t.missUntilOffer(g);
             // No answer is posted after the tap, so the continue stays pending when the back key
             // comes.
             tapWidget(t.h, g->getChildByTag(DtwLayerGame::kOfferTag), "continueGame");
         }, false, false, true, false},
        {"the buy-jewels prompt: the result", [](SongPlayScreen& t, DtwLayerGame* g) {
             t.missUntilOffer(g);
             tapWidget(t.h, g->getChildByTag(DtwLayerGame::kOfferTag), "continueGame");
             postItemAnswer("n76", 1);
             t.h.step();
         }, false, false, true, false},
        {"a failure before its offer: the result", [](SongPlayScreen& t, DtwLayerGame* g) {
             g->begin(nullptr);
             // Stops on the very step that holds the failure, before the one-second blink has
             // brought up the offer.
             for (int i = 0; i < 1200 && !g->runEnd().failureHeld(); ++i) t.h.step();
         }, false, false, true, false},
        {"the result: nothing", [](SongPlayScreen& t, DtwLayerGame* g) {
             // The run has already ended here, so the back key must not add a second result to the
             // first.
             g->layerBack(4);
             t.h.step();
         }, false, false, true, false},
    };
    for (const Case& c : cases) {
        DtwLayerGame* game = open(8);
        ASSERT_NE(game, nullptr);
        c.reach(*this, game);
        backKey(h);
        h.step(80);  // past the 1 s of a failure's blink and rise
        EXPECT_EQ(game->getChildByTag(DtwLayerGame::kQuitPromptTag) != nullptr, c.prompt) << c.name;
        EXPECT_EQ(game->getChildByTag(DtwLayerGame::kOfferTag) != nullptr, c.offer) << c.name;
        EXPECT_EQ(game->runEnd().ended(), c.result) << c.name;
        EXPECT_EQ(game->play().countdown().running() || game->isScheduled("update"), c.countdown) << c.name;
        if (c.result) {
            EXPECT_EQ(resultsOf(game).size(), 1u) << c.name;
            // The prompt is searched for in the whole scene: ending the run must take it away and
            // not leave it beside the result.
            EXPECT_EQ(h.findAll([](engine::Node* n) { return dynamic_cast<DtwBuyJewelLayer*>(n) != nullptr; }).size(),
                      0u)
                << c.name;
        }
        // Music goes with the scroll and not with the countdown, so a countdown that is still
        // running expects silence.
        EXPECT_EQ(sounds()->musicState() == engine::MusicState::Playing, c.countdown && game->isScheduled("update"))
            << c.name;
    }
}

TEST_F(SongPlayScreen, TheQuitPromptPausesItsCancelResumesFromThreeEvenAfterGo) {
    DtwLayerGame* game = open(8);
    ASSERT_NE(missUntilOffer(game), nullptr);
    continueAfterOffer(game, 1);
    h.advance(3.5f);  // "GO" has come: the countdown stands at -1
    ASSERT_EQ(game->play().countdown().value(), -1);
    backKey(h);
    auto* prompt = dynamic_cast<DtwEscCouncilLayer*>(game->getChildByTag(DtwLayerGame::kQuitPromptTag));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 30);
    EXPECT_EQ(prompt->getText()->getString(), "确定退出本局游戏吗?");
    EXPECT_FALSE(game->isScheduled("contiunGame"));
    const auto& parts = prompt->getPanel()->getChildren();
    ASSERT_EQ(parts.size(), 4u);  // logo, text, yes, cancel
    // Clears the numbers of the first countdown, so the 3 and the 0 found below must come from the
    // new one.
    h.clearLog();
    // The panel's children are logo, text, yes and cancel, so index 3 is the cancel and index 2
    // the yes.
    tapNode(h, parts.at(3));
    EXPECT_EQ(game->getChildByTag(DtwLayerGame::kQuitPromptTag), nullptr);
    EXPECT_NE(game->getChildByTag(DtwLayerGame::kBackKeyTag), nullptr);
    // "GO" had enabled touches before the prompt opened; the new countdown has to hold them back
    // until its own "GO" at about 3.4 s.
    EXPECT_FALSE(game->getTouchListener()->isEnabled());
    h.advance(3.5f);
    EXPECT_TRUE(h.logContains("continueGame:3"));
    EXPECT_TRUE(h.logContains("continueGame:0"));
    EXPECT_TRUE(game->getTouchListener()->isEnabled()) << "GO came again";
}

TEST_F(SongPlayScreen, TheQuitPromptsYesLeavesForTheListWithoutStarsOrResults) {
    DtwLayerGame* game = open(8);
    game->begin(nullptr);
    h.step(2);
    // Earns a star first, so the test can show that leaving by the prompt neither saves it nor
    // carries it into the next run.
    game->visibleStart(1);
    EXPECT_EQ(songs::startNums, 1);
    backKey(h);
    auto* prompt = dynamic_cast<DtwEscCouncilLayer*>(game->getChildByTag(DtwLayerGame::kQuitPromptTag));
    ASSERT_NE(prompt, nullptr);
    tapNode(h, prompt->getPanel()->getChildren().at(2));
    h.step();
    EXPECT_NE(songList(h), nullptr);
    // The tile array outlives the layer, so leaving for the list has to empty it.
    EXPECT_TRUE(DtwBlock::getBlocksArray().empty());
    EXPECT_FALSE(songs::SongFile::hasCopy()) << "nothing merged";
    ASSERT_NE(open(8), nullptr);
    EXPECT_EQ(songs::startNums, 0);
}

TEST_F(SongPlayScreen, ARunEndsOnceAndTheSongFileKeepsItsResults) {
    DtwLayerGame* game = open(8);
    game->begin(nullptr);
    h.step(2);
    const int black = lowestBlack(game);
    tapTile(black);
    game->visibleStart(2);
    game->layerBack(4);
    h.step();
    // Keeps the exact bytes after the first end; the comparison at the bottom would show any later
    // write that changed them.
    const std::string merged = copyBytes();
    ASSERT_NE(merged.find("l_start=\"2\""), std::string::npos) << merged;
    auto copy = songs::SongFile::readCopy();
    ASSERT_TRUE(copy);
    // One black tile was tapped, so the best score is 1, and the two stars shown become l_start.
    EXPECT_EQ(songs::intAttribute(songs::songElement(*copy, 8), "max_nums"), 1);
    EXPECT_EQ(songs::intAttribute(songs::songElement(*copy, 8), "l_start"), 2);

    // The back key, a tap on a white tile, a late grant and more end requests.
    EXPECT_FALSE(game->getTouchListener()->isEnabled());
    backKey(h);
    int white = -1;
    for (int i = 1; i < 9 && white < 0; ++i)
        if (game->play().tiles()[i].colour == songs::TileColour::White) white = i;
    tapTile(white);
    postItemAnswer("n75", 1);
    postItemAnswer("n76", 1);
    // Asks for both kinds of end again, the failure's 0 and the final 4; neither may bring up an
    // offer or a second result.
    game->layerBack(0);
    game->layerBack(4);
    // 120 steps are about 2 s, longer than the one-second delay of an offer, so a late one would
    // have shown by now.
    h.step(120);
    EXPECT_EQ(game->getChildByTag(DtwLayerGame::kQuitPromptTag), nullptr);
    EXPECT_EQ(game->getChildByTag(DtwLayerGame::kOfferTag), nullptr);
    EXPECT_FALSE(game->play().countdown().running());
    EXPECT_FALSE(game->isScheduled("update"));
    // This is the untouched white tile's colour: the tap above must not have turned it red.
    EXPECT_EQ(DtwBlock::getBlocksArray().at(white)->getColor(), engine::Color3B(240, 248, 255));
    EXPECT_EQ(resultsOf(game).size(), 1u);
    EXPECT_EQ(copyBytes(), merged) << "the song file is neither wiped nor written again";
}

TEST_F(SongPlayScreen, TheOffersGiveUpButtonEndsTheRun) {
    DtwLayerGame* game = open(8);
    engine::Node* offer = missUntilOffer(game);
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(tapWidget(h, offer, "back"));
    h.step();
    EXPECT_TRUE(game->runEnd().ended());
    EXPECT_EQ(game->getChildByTag(DtwLayerGame::kOfferTag), nullptr);
    EXPECT_EQ(resultsOf(game).size(), 1u);
    // Giving up skips the continue button, so no item ever became pending.
    EXPECT_EQ(game->runEnd().pendingItem(), 0) << "nothing was asked of the server";
}

TEST_F(SongPlayScreen, TheBannerShowsWhileThePlayLayerIsOnScreenAndTheBeginTileStartsOnce) {
    h.clearLog();
    DtwLayerGame* game = open(8);
    EXPECT_TRUE(h.logContains("function:showBannerStatic"));
    EXPECT_FALSE(h.logContains("function:closeBannerStatic"));
    // Back on screen after a miss, the begin tile restarts nothing.
    ASSERT_NE(missUntilOffer(game), nullptr);
    ASSERT_TRUE(tapWidget(h, game->getChildByTag(DtwLayerGame::kOfferTag), "continueGame"));
    // The continue has been asked for but not answered. A begin tile that still worked here would
    // restart the scroll without a grant.
    game->begin(nullptr);
    h.step(60);
    EXPECT_FALSE(game->isScheduled("update"));
    EXPECT_EQ(sounds()->musicState(), engine::MusicState::Paused);
    // Running an empty scene takes the play layer off screen, which is what must close the banner.
    h.run(engine::Scene::create());
    h.step();
    EXPECT_TRUE(h.logContains("function:closeBannerStatic"));
}

TEST_F(SongPlayScreen, TheBuyJewelsPromptOpensTheStoreAndItsCancelEndsTheRun) {
    DtwLayerGame* game = open(8);
    ASSERT_NE(missUntilOffer(game), nullptr);
    ASSERT_TRUE(tapWidget(h, game->getChildByTag(DtwLayerGame::kOfferTag), "continueGame"));
    postItemAnswer("n76", 1);
    h.step();
    auto found = h.findAll([](engine::Node* n) { return dynamic_cast<DtwBuyJewelLayer*>(n) != nullptr; });
    ASSERT_EQ(found.size(), 1u);
    auto* prompt = static_cast<DtwBuyJewelLayer*>(found[0]);
    EXPECT_EQ(prompt->getLocalZOrder(), 10);
    EXPECT_EQ(prompt->getText()->getString(), "是否前往商城购买钻石?");
    const auto& parts = prompt->getPanel()->getChildren();
    tapNode(h, parts.at(2));
    auto stores = h.findAll([](engine::Node* n) { return dynamic_cast<Store*>(n) != nullptr; });
    ASSERT_EQ(stores.size(), 1u);
    // The store opens on top of the prompt as its child, so the prompt is still there to be
    // answered when the store closes.
    EXPECT_EQ(stores[0]->getParent(), prompt);
    EXPECT_FALSE(game->runEnd().ended());
    postItemAnswer("n75", 1);  // too late: the continue was refused
    h.step();
    EXPECT_FALSE(game->play().countdown().running());
    // The store closed, the prompt is still there: its cancel ends the run.
    stores[0]->removeFromParent();
    h.step();
    // The cancel is the prompt's way to the end of the run; until it is tapped the run stays open,
    // even after the visit to the store.
    tapNode(h, parts.at(3));
    EXPECT_TRUE(game->runEnd().ended());
}

// Adds a shortcut to the result screen: stars are set directly and the run is ended by request, so
// no song has to be played through.
class SongResultScreen : public SongPlayScreen {
protected:
    DtwGameOver* finish(int song, int stars) {
        DtwLayerGame* game = open(song);
        if (!game) return nullptr;
        // With 0 stars nothing is shown, and the run ends with the count it was opened with.
        if (stars) game->visibleStart(stars);
        game->layerBack(4);
        h.step();
        const auto results = resultsOf(game);
        return results.empty() ? nullptr : results[0];
    }
};

TEST_F(SongResultScreen, StarsLightOneAfterTheOtherWithTheirSounds) {
    struct Case {
        int stars;
        bool success;
        const char* sound;
    };
    for (Case c : {Case{0, false, "audio/fail.mp3"}, Case{1, true, "audio/victory.mp3"}, Case{3, true, "audio/victory.mp3"}}) {
        sounds()->clearCalls();
        DtwGameOver* result = finish(8, c.stars);
        ASSERT_NE(result, nullptr) << c.stars;
        EXPECT_EQ(result->isSuccess(), c.success);
        // The recorded calls were cleared before this case, so the first effect is the one the
        // result screen opened with.
        const auto effects = sounds()->namesOf(engine::AudioOp::PlayEffect);
        ASSERT_FALSE(effects.empty());
        EXPECT_EQ(effects.front(), c.sound);
        EXPECT_EQ(widgetIn(result->getLayout(), "next") != nullptr, c.success);
        // The failure case checks no star lights and goes on to the next case.
        if (!c.success) continue;
        auto lit = [&](int k) { return widgetIn(result->getLayout(), "startLight" + std::to_string(k))->isVisible(); };
        EXPECT_TRUE(lit(1));
        EXPECT_FALSE(lit(2));
        // The first star is lit at once, the second is checked after 1.05 s and the third after
        // 2.05 s, which leaves a small margin past each full second.
        h.advance(1.05f);
        EXPECT_EQ(lit(2), c.stars >= 2);
        h.advance(1.0f);
        EXPECT_EQ(lit(3), c.stars >= 3);
        int starSounds = 0;
        for (const auto& name : sounds()->namesOf(engine::AudioOp::PlayEffect)) starSounds += name == "audio/xingxing.mp3";
        // Each lit star plays its sound once, so the number of star sounds equals the stars
        // earned.
        EXPECT_EQ(starSounds, c.stars);
    }
}

TEST_F(SongResultScreen, ReplayKeepsTheSongNextPlaysTheOneAfterAndPastTheLastOpensTheList) {
    DtwGameOver* result = finish(4, 1);
    ASSERT_TRUE(tapWidget(h, result->getLayout(), "rect"));
    h.step();
    ASSERT_NE(playLayer(h), nullptr);
    EXPECT_EQ(playLayer(h)->getSongNumber(), 4);
    EXPECT_EQ(songs::startNums, 0);

    result = finish(4, 1);
    // Kept to compare scene pointers: "next" swaps the play layer inside the same scene, and the
    // single child checked below shows that the old layer has gone.
    engine::Scene* scene = h.runningScene();
    ASSERT_TRUE(tapWidget(h, result->getLayout(), "next"));
    EXPECT_EQ(h.runningScene(), scene) << "the next song takes the layer's place";
    ASSERT_NE(playLayer(h), nullptr);
    EXPECT_EQ(playLayer(h)->getSongNumber(), 5);
    EXPECT_EQ(scene->getChildren().size(), 1u);

    // Song 11 is the last of the list, so "next" has no song to play and opens the list instead.
    result = finish(11, 2);
    ASSERT_TRUE(tapWidget(h, result->getLayout(), "next"));
    h.step();
    EXPECT_NE(songList(h), nullptr);

    // A run without stars still offers the way back to the list, and taking it empties the tile
    // array.
    result = finish(2, 0);
    ASSERT_TRUE(tapWidget(h, result->getLayout(), "backHall"));
    h.step();
    EXPECT_NE(songList(h), nullptr);
    EXPECT_TRUE(DtwBlock::getBlocksArray().empty());
}

}  // namespace
