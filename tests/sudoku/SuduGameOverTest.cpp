// The sudoku result screen on the harness: the unlock and the cap, the
// greeting and its sound, the music around it, and its three buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "games/sudoku/SuduLook.h"
#include "games/sudoku/SuduPrompts.h"
#include "hall/HallScene.h"
#include "tests/sudoku/BoardText.h"
#include "tests/sudoku/SuduScreenSupport.h"

namespace {

using engine::testing::Harness;
using namespace sudoku_test;
namespace keys = sudoku::keys;
namespace look = sudoku::look;

// Plays a level to its end from the pad, after `seconds` on the clock.
SuduGameOver* finishLevel(Harness& h, int variant, int level, float seconds = 0) {
    // Null when the level's screen did not open; callers assert on the result before using it.
    SuduGameScene* screen = openLevel(h, variant, level);
    if (!screen) return nullptr;
    // The extra hundredth carries the clock safely past the whole second, so 20 seconds of play
    // are read as 20 and not 19 through float rounding.
    if (seconds > 0) h.advance(seconds + 0.01f);
    fillFromPad(h, screen);
    h.step();
    return findResult(h);
}

// Matches part of the texture's path, so the look constants work whatever folder stands in front
// of them; sprites without a texture are skipped.
bool showsPicture(Harness& h, const std::string& picture) {
    return !h.findAll([&](engine::Node* n) {
                 auto* s = dynamic_cast<engine::Sprite*>(n);
                 return s && s->getTexture() && s->getTexture()->getPath().find(picture) != std::string::npos;
             }).empty();
}

engine::ui::Button* resultButton(SuduGameOver* result, int which) {
    // On the panel after the greeting's pictures: back, again, next.
    std::vector<engine::ui::Button*> buttons;
    // Picks the buttons by type and counts only those, so the number of pictures before them does
    // not matter. A position past the last button gives null.
    for (engine::Node* child : result->getPanel()->getChildren())
        if (auto* b = dynamic_cast<engine::ui::Button*>(child)) buttons.push_back(b);
    return which < static_cast<int>(buttons.size()) ? buttons[which] : nullptr;
}
constexpr int kBack = 0, kAgain = 1, kNext = 2;

// The stored value is the highest level unlocked. Winning level 159 of the 4×4 variant raises it
// to 160, where it stops; the 6×6 variant stops at 100. Beyond the cap, next shows a closing
// message instead of another level.
TEST(SuduGameOver, UnlocksTheNextLevelUpToTheCap) {
    struct Row {
        int variant, level, stored, after;
        bool tip;
    };
    const Row rows[] = {
        {sudoku::kFour, 159, 159, 160, false}, {sudoku::kFour, 160, 160, 160, true}, {sudoku::kSix, 99, 99, 100, false},
        {sudoku::kSix, 100, 100, 100, true},   {sudoku::kNine, 3, 10, 10, false},  // a replayed level lowers nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.variant << " level " << row.level);
        Harness h;
        const sudoku::Variant& v = sudoku::variantOrFour(row.variant);
        setInt(h, keys::currentLevelKey(v), row.stored);
        SuduGameOver* result = finishLevel(h, row.variant, row.level);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getLevel(), row.level);
        EXPECT_EQ(getInt(h, keys::currentLevelKey(v)), row.after);
        // This key moves on even at the cap: after level 160 it holds 161, while the unlocked
        // level stays at 160.
        EXPECT_EQ(getInt(h, keys::kPresentLevel), row.level + 1);
        // A finished level stores its own number here, where a level with a board to continue
        // stores kSavedBoard.
        EXPECT_EQ(getInt(h, keys::continueKey(v, row.level)), row.level);  // no saved board any more

        tapNode(h, resultButton(result, kNext));
        h.step();
        if (row.tip) {
            // At the cap the result's own panel is taken down and the message is added to the same
            // result layer, so the result pointer is still good here.
            EXPECT_EQ(result->getChildByTag(SuduGameOver::kHolderTag), nullptr);
            SuduFinishTipsLayer* tip = nullptr;
            for (engine::Node* child : result->getChildren())
                if (auto* t = dynamic_cast<SuduFinishTipsLayer*>(child)) tip = t;
            ASSERT_NE(tip, nullptr);
            EXPECT_EQ(tip->getText()->getString(), look::kAllDoneText);
            tapNode(h, tip->getPanel()->getChildren().at(2));
            h.step();
            EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
        } else {
            ASSERT_NE(findPlay(h), nullptr);
            EXPECT_EQ(findPlay(h)->getLevel(), row.level + 1);
            // Opening the next level must not lower the unlocked one either: on the 9×9 row level
            // 4 opens while 10 stays stored.
            EXPECT_EQ(getInt(h, keys::currentLevelKey(v)), std::max(row.after, row.level + 1));
        }
    }
}

TEST(SuduGameOver, GreetsANewBestAndASlowerTimeApart) {
    struct Row {
        const char* what;
        int storedBest;
        float seconds;
        const char* logo;
        const char* sound;
        int bestAfter;
    };
    const Row rows[] = {
        {"first win", 0, 20, look::kNewBestLogo, "music/shudu2.mp3", 20},
        {"faster", 30, 20, look::kNewBestLogo, "music/shudu2.mp3", 20},
        {"slower", 10, 20, look::kSlowerLogo, "music/shudu1.mp3", 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harness h;
        const sudoku::Variant& v = sudoku_test::four();
        // A stored best of 0 is left unwritten, so the first row covers a player with no best time
        // at all.
        if (row.storedBest) setInt(h, keys::bestTimeKey(v, 2), row.storedBest);
        auto* rec = engine::AudioEngine::getInstance()->getRecordingBackend();
        ASSERT_NE(rec, nullptr);
        ASSERT_NE(finishLevel(h, sudoku::kFour, 2, row.seconds), nullptr);
        EXPECT_TRUE(showsPicture(h, row.logo));
        EXPECT_TRUE(showsPicture(h, look::kResultTimeTips));
        const std::vector<std::string> effects = rec->namesOf(engine::AudioOp::PlayEffect);
        // Counted by name, so that other effects played along the way do not disturb the check;
        // exactly one means the greeting sound is not repeated.
        EXPECT_EQ(std::count(effects.begin(), effects.end(), row.sound), 1);
        EXPECT_EQ(getInt(h, keys::bestTimeKey(v, 2)), row.bestAfter);
        // The last time is stored even when it is no record: in the slower row it becomes 20 while
        // the best stays 10.
        EXPECT_EQ(getInt(h, keys::timeKey(v, 2)), static_cast<int>(row.seconds));
    }
}

TEST(SuduGameOver, PausesTheMusicForItsSoundAndResumesIt) {
    struct Row {
        const char* what;
        int effectsOff, musicOff;
        bool sound;
        engine::MusicState during, after;
    };
    // Both switches count 1 as off. With effects off there is no greeting sound, so the music is
    // never interrupted; with music off the pause is not followed by a resume.
    const Row rows[] = {
        {"both on", 0, 0, true, engine::MusicState::Paused, engine::MusicState::Playing},
        {"music off", 0, 1, true, engine::MusicState::Paused, engine::MusicState::Paused},
        {"effects off", 1, 0, false, engine::MusicState::Playing, engine::MusicState::Playing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Harness h;
        // The switches are written before the level opens, so they already hold when the result
        // decides about its sound.
        setInt(h, keys::kYxIsSelect, row.effectsOff);
        setInt(h, keys::kYyIsSelect, row.musicOff);
        auto* audio = engine::AudioEngine::getInstance();
        audio->playBackgroundMusic("Music/bgm.mp3", true);
        auto* rec = audio->getRecordingBackend();
        ASSERT_NE(finishLevel(h, sudoku::kFour, 1), nullptr);
        EXPECT_EQ(rec->namesOf(engine::AudioOp::PlayEffect).size(), row.sound ? 1u : 0u);
        EXPECT_EQ(rec->musicState(), row.during);
        // The two advances bracket the resume: at 2.4 seconds nothing has changed, at 2.6 it has
        // happened.
        h.advance(2.4f);
        EXPECT_EQ(rec->musicState(), row.during);
        h.advance(0.2f);
        EXPECT_EQ(rec->musicState(), row.after);
        h.advance(2);
        // The further 2 seconds show that the resume does not repeat. It is expected only in the
        // row whose state changes, from Paused to Playing.
        EXPECT_EQ(rec->namesOf(engine::AudioOp::ResumeMusic).size(), row.after == row.during ? 0u : 1u);
    }
}

// Leaves by each of the three buttons one second in, well before the delayed resume is due. The
// music must still come back, or the pause would outlast the screen that caused it, and it must be
// resumed just once.
TEST(SuduGameOver, LeftBeforeItsResumeTickItResumesTheMusic) {
    for (int which : {kBack, kAgain, kNext}) {
        SCOPED_TRACE(which);
        Harness h;
        auto* audio = engine::AudioEngine::getInstance();
        audio->playBackgroundMusic("Music/bgm.mp3", true);
        auto* rec = audio->getRecordingBackend();
        SuduGameOver* result = finishLevel(h, sudoku::kFour, 1);
        ASSERT_NE(result, nullptr);
        h.advance(1);
        ASSERT_EQ(rec->musicState(), engine::MusicState::Paused);
        tapNode(h, resultButton(result, which));
        h.step(2);
        EXPECT_EQ(rec->musicState(), engine::MusicState::Playing);
        EXPECT_EQ(rec->namesOf(engine::AudioOp::ResumeMusic).size(), 1u);
    }
}

TEST(SuduGameOver, AgainStartsTheLevelAfreshAndBackGoesToTheHall) {
    Harness h;
    // Three seconds are played so that a clock of 0 after again proves a new start rather than an
    // unused clock.
    SuduGameOver* result = finishLevel(h, sudoku::kSix, 5, 3);
    ASSERT_NE(result, nullptr);
    // The board beneath takes nothing while the result is shown.
    SuduGameScene* finished = findPlay(h);
    // Digit 0 erases a cell, so a tap that got through to the board could undo the finish checked
    // next.
    tapPad(h, finished, 0);
    EXPECT_TRUE(finished->getPlay().board().isFinish());
    backKey(h);
    // The back key must not close the result: the very same layer has to be there afterwards.
    EXPECT_EQ(findResult(h), result);

    tapNode(h, resultButton(result, kAgain));
    h.step();
    SuduGameScene* again = findPlay(h);
    ASSERT_NE(again, nullptr);
    // Only the addresses are compared; the finished screen has been replaced by now and must not
    // be used through this pointer.
    EXPECT_NE(again, finished);
    EXPECT_EQ(again->getLevel(), 5);
    EXPECT_EQ(again->getClock().elapsed(), 0);
    EXPECT_FALSE(again->getPlay().board().isFinish());

    fillFromPad(h, again);
    h.step();
    tapNode(h, resultButton(findResult(h), kBack));
    h.step();
    EXPECT_NE(dynamic_cast<HallScene*>(h.runningScene()), nullptr);
}

TEST(SuduGameOver, NextContinuesTheNextLevelsSavedBoard) {
    Harness h;
    const sudoku::Variant& v = sudoku_test::nine();
    // Level 8 is marked as having a saved board with 77 seconds on its clock before level 7 is
    // played. Next must therefore continue it, not start it afresh at 0.
    setInt(h, keys::continueKey(v, 8), sudoku::kSavedBoard);
    setInt(h, keys::timeKey(v, 8), 77);
    SuduGameOver* result = finishLevel(h, sudoku::kNine, 7);
    ASSERT_NE(result, nullptr);
    tapNode(h, resultButton(result, kNext));
    h.step();
    ASSERT_NE(findPlay(h), nullptr);
    EXPECT_EQ(findPlay(h)->getLevel(), 8);
    EXPECT_EQ(findPlay(h)->getClock().elapsed(), 77);
    // Continuing leaves the mark in place, so level 8 can be continued again if it is left
    // unfinished.
    EXPECT_EQ(getInt(h, keys::continueKey(v, 8)), sudoku::kSavedBoard);
}

}  // namespace
