// What the stars screens ask of the host and hear from the server: the
// interstitial at each moment that asks for one (and with which level), the
// banner while a play screen is on, the jewel label on "updateGameInfo", the
// buy-jewels prompt on "n76" and on a continue without jewels, and the music
// around the result panels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/GameJsonConfData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarGameLayer.h"
#include "games/stars/StarLevelData.h"
#include "games/stars/StarLevelGame.h"
#include "games/stars/StarPauseGame.h"
#include "games/stars/StarPrompts.h"
#include "hall/Store.h"
#include "net/UserData.h"
#include "tests/stars/StarScreenSupport.h"
#include "tools/star_levels/StarSolver.h"

namespace {

using engine::Vec2;
using engine::testing::Harness;
using namespace stars_test;

// The first two strings count different things in the log: a request for the interstitial, and the
// host being told to show it. A refused request still leaves the first line, so the two counts can
// differ.
constexpr const char* kInsertAsked = "minLevel ";
constexpr const char* kInsertShown = "function:showInsertStatic";
constexpr const char* kBannerShown = "function:showBannerStatic";
constexpr const char* kBannerClosed = "function:closeBannerStatic";

// Steps frames until the condition holds (at most a minute of play).
bool stepUntil(Harness& h, const std::function<bool()>& condition) {
    // The condition is tested before each step, so one that already holds costs no frame. It is
    // read once more for the return value, so it must have no side effects.
    for (int frame = 0; frame < 3600 && !condition(); ++frame) h.step();
    return condition();
}

// Matches on a part of the texture's path and returns the first hit in findAll's order, or nullptr
// when nothing on the stage shows the picture.
engine::Sprite* spriteShowing(const Harness& h, const std::string& picture) {
    for (engine::Node* n : h.findAll([&](engine::Node* n) {
             auto* s = dynamic_cast<engine::Sprite*>(n);
             return s && s->getTexture() && s->getTexture()->getPath().find(picture) != std::string::npos;
         }))
        return static_cast<engine::Sprite*>(n);
    return nullptr;
}

// --- the screens driven to their moments --------------------------------------

StarGameLayer* openClassic(Harness& h) {
    // The result can be null if the front screen is another one, so a test that depends on it
    // should check before use.
    h.run(StarGameLayer::createScene());
    h.step();
    return screenOf<StarGameLayer>(h);
}

// A restored board without a group: it ends at once and its result follows
// after the bonus picture, the sweep and the pause before the panel.
StarGameLayer* classicToResult(Harness& h, int level, int grade) {
    // The save must be written before the screen opens, because the layer restores it while being
    // created. Three single stars are left, which earns a bonus of 1820, so level and grade decide
    // the panel: level 1 with 0 points passes its target, level 3 with 3000 ends at 4820, short of
    // 5500, and is game over.
    writeSave(h, {"BGB"}, level, grade);
    StarGameLayer* game = openClassic(h);
    EXPECT_TRUE(stepUntil(h, [game] { return game->isResultShown(); }));
    return game;
}

StarLevelGame* openLevel(Harness& h, int level) {
    // The level screen takes its level from this setting, not from stars::level, so the key has to
    // be set before the scene is created.
    h.settings()->setIntegerForKey("star_at_present_level", level);
    h.run(StarLevelGame::createScene());
    h.step();
    return screenOf<StarLevelGame>(h);
}

void tapCell(Harness& h, const stars::StarCell& cell) {
    const Vec2 at = cellCentre(cell.column, cell.row);
    h.tap(at.x, at.y);
    // Gives the removal time to play out before the next tap, since a sequence of taps names cells
    // of the board as it stands after the earlier ones.
    h.advance(0.2f);
}

// Plays the first group of three or more until the board is over; a loss on
// the boards used here.
void loseLevel(Harness& h, StarLevelGame* game) {
    // The guard keeps a board that never finishes from hanging the test; the result check after
    // the loop then reports it.
    for (int guard = 0; guard < 100 && !game->isBoardOver(); ++guard) {
        stars::StarCell target{-1, -1};
        for (int c = 0; c < stars::kColumns && target.column < 0; ++c) {
            for (int r = 0; r < stars::kRows && target.column < 0; ++r) {
                // The group search runs on a fresh copy for each cell, so the game's own board and
                // its selection stay as they were. Both loops stop at the first hit, going up each
                // column from the left.
                stars::StarBoard probe = game->getBoard();
                probe.initAllStarSelected();
                if (probe.hasStar(c, r) && probe.findAllSame(c, r) >= 3) target = {c, r};
            }
        }
        // A board that is not over must still hold a group of three. A failed ASSERT leaves this
        // helper but not the test that called it, so the caller goes on.
        ASSERT_GE(target.column, 0);
        tapCell(h, target);
    }
    ASSERT_EQ(game->getResult(), StarLevelGame::Result::Lost);
}

// Solves a newly created board of the level and replays the taps on the open screen. It works only
// if that screen plays the same level and is still untouched. The win itself is not checked here.
void winLevel(Harness& h, int level) {
    stars::StarBoard board;
    ASSERT_TRUE(stars::createByTag(board, level));
    const stars::SolveResult solved = stars::solveLevelBoard(board);
    ASSERT_EQ(solved.outcome, stars::SolveResult::Cleared);
    for (const stars::StarCell& cell : solved.taps) tapCell(h, cell);
}

// The fixture holds no harness: the tests build their own, one per case, so log counts start from
// zero. What outlives a harness is global state, and reset() puts that back.
class StarHostMomentsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    // The configuration is a singleton, so text left in it would decide the interstitials of later
    // tests in the same process.
    void TearDown() override { GameJsonConfData::getInstance()->setJsonText(""); }
    // Runs before each test and again inside the case loops, where an earlier case may have
    // changed the level, score, jewels or configuration. The 50 jewels are the value the jewel
    // label test expects at first.
    static void reset() {
        registerStarGame();
        stars::level = 1;
        stars::grade = 0;
        UserData::getInstance()->gold = 50;
        GameJsonConfData::getInstance()->setJsonText("");
    }
};

// Each moment runs twice on a fresh harness: with the interstitial allowed
// from its level on ("minLeven" one below, "levelInterval" the level) every
// request is shown; with "minLeven" at the level none is. Together that pins
// the level the screen passes.
TEST_F(StarHostMomentsTest, InterstitialIsAskedAtItsMomentsWithItsLevel) {
    struct Moment {
        const char* name;
        std::function<void(Harness&)> run;
        int requests;
        int level;  // the level the requests pass
    };
    const Moment moments[] = {
        {"classic pause by the back key, closed and opened again",
         [](Harness& h) {
             // This row and the next start at levels 4 and 9 yet both expect 6, which shows that
             // the classic pause passes a fixed level and not the one being played. Three presses
             // open, close and open the pause, hence two requests.
             stars::level = 4;
             openClassic(h);
             backKey(h);
             backKey(h);
             backKey(h);
         },
         2, 6},
        {"classic pause by the back button",
         [](Harness& h) {
             stars::level = 9;
             openClassic(h)->backClick();
             h.step();
         },
         1, 6},
        {"classic game over", [](Harness& h) { classicToResult(h, 3, 0); }, 1, 3},
        {"classic next level and the next board",
         [](Harness& h) {
             // The bonus of 1820 passes the first target. Three seconds outlast the next-level
             // panel, so the run covers both the panel and the newly dealt board, and neither may
             // ask.
             classicToResult(h, 1, 0);
             h.advance(3);
             ASSERT_EQ(stars::level, 2);
             ASSERT_EQ(screenOf<StarGameLayer>(h)->totalStarNum(), 100);
         },
         0, 0},
        {"level pause by the back key and by the back button after continue",
         [](Harness& h) {
             // 9 differs from the level played, 4, and from the expected 6, so a request that
             // passed either by mistake would fail.
             stars::level = 9;
             StarLevelGame* game = openLevel(h, 4);
             backKey(h);
             auto* pause = dynamic_cast<StarPauseGame*>(game->getChildByTag(StarLevelGame::kPauseTag));
             ASSERT_NE(pause, nullptr);
             // After continue, the very next press of the back button must open the pause and ask
             // again, with no press lost in between.
             pause->continueGame();
             game->backClick();
             h.step();
         },
         2, 6},
        {"level game over",
         [](Harness& h) {
             // Here the request carries the level being played, 1; the global 9 is set to tell the
             // two apart.
             stars::level = 9;
             loseLevel(h, openLevel(h, 1));
         },
         1, 1},
        {"level win",
         [](Harness& h) {
             openLevel(h, 5);
             winLevel(h, 5);
         },
         0, 0},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        // For a moment at level 6 the runs use 5 and 6. Requests shown with 5 and refused with 6
        // mean the level passed is above 5 but not above 6.
        for (int minLevel : {m.level - 1, m.level}) {
            SCOPED_TRACE(minLevel);
            Harness h;
            // reset() empties the configuration, so it has to come before the text for this run is
            // set.
            reset();
            GameJsonConfData::getInstance()->setJsonText("{\"minLeven\":" + std::to_string(minLevel) +
                                                         ",\"levelInterval\":" + std::to_string(m.level) + "}");
            m.run(h);
            EXPECT_EQ(countLog(h, kInsertAsked), m.requests);
            EXPECT_EQ(countLog(h, kInsertShown), minLevel < m.level ? m.requests : 0);
        }
    }
}

TEST_F(StarHostMomentsTest, BannerWhileAPlayScreenIsOnAndJewelLabelFollowsTheProfile) {
    struct Screen {
        const char* name;
        std::function<engine::Node*(Harness&)> open;
    };
    const Screen screens[] = {
        {"classic", [](Harness& h) -> engine::Node* { return openClassic(h); }},
        {"level", [](Harness& h) -> engine::Node* { return openLevel(h, 3); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        Harness h;
        reset();
        engine::Node* screen = s.open(h);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(countLog(h, kBannerShown), 1);
        EXPECT_EQ(countLog(h, kBannerClosed), 0);

        EXPECT_EQ(labelText(screen->getChildByTag(254)), "50");
        UserData::getInstance()->gold = 7;
        EXPECT_EQ(labelText(screen->getChildByTag(254)), "50");  // only the event refreshes it
        engine::NotificationCenter::getInstance()->postNotification("updateGameInfo");
        EXPECT_EQ(labelText(screen->getChildByTag(254)), "7");

        // Replacing the play screen with an empty scene is what must close the banner, exactly
        // once.
        h.run(engine::Scene::create());
        h.step();
        EXPECT_EQ(countLog(h, kBannerShown), 1);
        EXPECT_EQ(countLog(h, kBannerClosed), 1);
        // The observers went with the screen.
        engine::NotificationCenter::getInstance()->postNotification("updateGameInfo");
        // Nothing is asserted after these posts: an observer left behind would be called on a
        // screen that is gone, and the test relies on that showing up as a failure.
        engine::NotificationCenter::getInstance()->postNotification("n76");
        h.step();
    }
}

// The buy-jewels prompt: opened by "n76" (z-order 0) and by a continue with
// fewer than 2 jewels (z-order 10, the game-over panel stays); its yes opens
// the jewel store above where it was, its cancel only closes it.
TEST_F(StarHostMomentsTest, BuyJewelsPromptOpensOnN76AndOnAContinueWithoutJewels) {
    struct Case {
        const char* name;
        bool byContinue;
        int z;
        bool yes;
    };
    const Case cases[] = {{"n76, yes", false, 0, true},
                          {"n76, cancel", false, 0, false},
                          {"continue with 1 jewel, yes", true, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        reset();
        StarGameLayer* game = nullptr;
        if (c.byContinue) {
            // Must follow reset(), which sets 50. One jewel is just below the 2 a continue needs.
            UserData::getInstance()->gold = 1;
            game = classicToResult(h, 3, 0);
            tapNode(h, h.findByName("continue"));
        } else {
            game = openClassic(h);
            engine::NotificationCenter::getInstance()->postNotification("n76");
            h.step();
        }
        ASSERT_EQ(screenOf<StarGameLayer>(h), game);
        StarBuyJewelLayer* prompt = nullptr;
        // The prompt is looked up by type among the layer's direct children.
        for (engine::Node* child : game->getChildren())
            if (auto* p = dynamic_cast<StarBuyJewelLayer*>(child)) prompt = p;
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->getLocalZOrder(), c.z);
        EXPECT_EQ(prompt->getText()->getString(), "是否前往商城购买钻石?");
        if (c.byContinue) {
            EXPECT_NE(h.findByName("continue"), nullptr);
        }

        const auto& parts = prompt->getPanel()->getChildren();
        // The two buttons are told apart only by their index, 2 for yes and 3 for cancel, so the
        // count is checked first. A part added to the panel means changing both.
        ASSERT_EQ(parts.size(), 4u);  // logo, text, yes, cancel
        tapNode(h, parts.at(c.yes ? 2 : 3));
        // Either button takes the holder off, but the prompt stays in the layer, because the store
        // opened by yes is its child.
        EXPECT_EQ(prompt->getHolder()->getParent(), nullptr);
        Store* store = nullptr;
        for (engine::Node* child : prompt->getChildren())
            if (auto* s = dynamic_cast<Store*>(child)) store = s;
        EXPECT_EQ(store != nullptr, c.yes);
        if (store) {
            EXPECT_EQ(store->getLocalZOrder(), 15);
        }
        EXPECT_EQ(screenOf<StarGameLayer>(h), game);
    }
}

TEST_F(StarHostMomentsTest, ContinueWithTwoJewelsReplaysTheLevelFromItsEntryScore) {
    Harness h;
    // Exactly 2 is the lowest number that lets a continue through without the prompt.
    UserData::getInstance()->gold = 2;
    // The entry score, 4000, differs from the saved 3000 and from the 4820 reached with the bonus,
    // so the final check shows which one the replay starts from.
    h.settings()->setIntegerForKey("enter_level_grade", 4000);
    StarGameLayer* game = classicToResult(h, 3, 3000);
    tapNode(h, h.findByName("continue"));
    h.step(2);
    StarGameLayer* again = screenOf<StarGameLayer>(h);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(stars::level, 3);
    EXPECT_EQ(stars::grade, 4000);
    EXPECT_EQ(again->totalStarNum(), 100);
    EXPECT_EQ(UserData::getInstance()->gold, 2);  // checked, never charged
}

// The next-level panel: the new level's target on "game/color_bg.png" over a
// swallowing overlay; then the music around both result panels.
TEST_F(StarHostMomentsTest, NextLevelPanelShowsTheNewTargetThenDealsTheNextBoard) {
    Harness h;
    StarGameLayer* game = classicToResult(h, 2, 2000);
    // 2000 plus the bonus of 1820 passes level 2's target of 2500. The level is raised as soon as
    // the panel shows, while the old layer is still on screen.
    ASSERT_EQ(stars::level, 3);
    engine::Sprite* bg = spriteShowing(h, "game/color_bg.png");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPosition(), Vec2(270, 480));
    EXPECT_FLOAT_EQ(bg->getScale(), 0.75f);
    const engine::Size b = bg->getContentSize();
    struct Part {
        const char* picture;
        Vec2 at;
    };
    for (const Part& p : {Part{"over/next_logo.png", Vec2(b.width / 2, b.height / 2 + 80)},
                          Part{"over/aim.png", Vec2(b.width / 2 - 50, b.height / 2)}}) {
        engine::Sprite* s = spriteShowing(h, p.picture);
        ASSERT_NE(s, nullptr) << p.picture;
        EXPECT_EQ(s->getParent(), bg) << p.picture;
        EXPECT_EQ(s->getPosition(), p.at) << p.picture;
    }
    engine::Label* target = nullptr;
    for (engine::Node* child : bg->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child)) target = l;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getString(), "5500");
    EXPECT_EQ(target->getPosition(), Vec2(b.width / 2 + 70, b.height / 2));
    EXPECT_FLOAT_EQ(target->getScale(), 0.65f);

    // The board beneath takes nothing; the back key neither.
    backKey(h);
    EXPECT_EQ(game->getChildByTag(StarGameLayer::kPauseTag), nullptr);
    // The old screen must still be there after two seconds and be replaced by 2.6, which brackets
    // the panel's time.
    h.advance(2.0f);
    EXPECT_EQ(screenOf<StarGameLayer>(h), game);
    h.advance(0.6f);
    StarGameLayer* next = screenOf<StarGameLayer>(h);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, game);
    EXPECT_EQ(h.settings()->getIntegerForKey("enter_level_grade"), 2000 + 1820);
    EXPECT_EQ(labelText(next->getChildByTag(StarGameLayer::kLevelLabelTag)), "3");
    EXPECT_EQ(stars::grade, 3820);
}

TEST_F(StarHostMomentsTest, ResultPanelsPauseTheMusicAndResumeItAfterFiveCountdownSteps) {
    struct Case {
        const char* name;
        int level;  // 1: the next-level panel; 3: game over
        int effectsOff, musicOff;
        const char* effect;
        // Seconds per countdown step: five steps take 2.5 s on the next-level panel and 4 s on
        // game over.
        float interval;
    };
    const Case cases[] = {
        {"next level", 1, 0, 0, "music/over_win.mp3", 0.5f},
        {"next level, music off", 1, 0, 1, "music/over_win.mp3", 0.5f},
        {"next level, effects off", 1, 1, 0, nullptr, 0.5f},
        {"game over", 3, 0, 0, "music/defeat.mp3", 0.8f},
        {"game over, music off", 3, 0, 1, "music/defeat.mp3", 0.8f},
        {"game over, effects off", 3, 1, 0, nullptr, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        reset();
        h.settings()->setIntegerForKey("yx_isSelect", c.effectsOff);
        h.settings()->setIntegerForKey("yy_isSelect", c.musicOff);
        auto* audio = engine::AudioEngine::getInstance();
        engine::RecordingAudioBackend* rec = audio->getRecordingBackend();
        ASSERT_NE(rec, nullptr);
        // The test starts the music itself, even in the cases with music off, so that there is
        // something playing for the panel to pause.
        audio->playBackgroundMusic("music/bgmusic.mp3", true);

        writeSave(h, {"BGB"}, c.level, 0);
        StarGameLayer* game = openClassic(h);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(stepUntil(h, [game] { return game->isResultShown(); }));
        const std::vector<std::string> effects = rec->namesOf(engine::AudioOp::PlayEffect);
        if (!c.effect) {
            // With effects off the panel plays no sound and leaves the music alone, so there is no
            // pause to time and the case ends here.
            EXPECT_EQ(rec->musicState(), engine::MusicState::Playing);
            for (const char* result : {"music/over_win.mp3", "music/defeat.mp3"})
                EXPECT_EQ(countText(effects, result), 0) << result;
            continue;
        }
        EXPECT_EQ(countText(effects, c.effect), 1);
        EXPECT_EQ(rec->musicState(), engine::MusicState::Paused);
        // At 0.8 s a step this reaches 3.3 s, past the fourth step at 3.2; the next advance
        // reaches 4.2, past the fifth at 4.0. The extra 0.1 keeps the checks clear of the step
        // boundaries.
        h.advance(4 * c.interval + 0.1f);  // four steps of the countdown
        EXPECT_EQ(rec->musicState(), engine::MusicState::Paused);
        h.advance(c.interval + 0.1f);
        EXPECT_EQ(rec->musicState(), c.musicOff ? engine::MusicState::Paused : engine::MusicState::Playing);
        // Counts the resume calls, because the playing state alone would not reveal a second one.
        // With music off there must be none.
        EXPECT_EQ(rec->namesOf(engine::AudioOp::ResumeMusic).size(), c.musicOff ? 0u : 1u);
        h.advance(3 * c.interval);  // and no more after that
        EXPECT_EQ(rec->namesOf(engine::AudioOp::ResumeMusic).size(), c.musicOff ? 0u : 1u);
    }
}

}  // namespace
