// The audio engine through its public calls, heard by the recording back end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace {

using engine::AudioEngine;
using engine::AudioOp;
using engine::MusicState;
using engine::RecordingAudioBackend;

class AudioEngineTest : public storage_test::TempFolderTest {
protected:
    void SetUp() override {
        // The base goes first because the files below are written into the folder it sets up.
        TempFolderTest::SetUp();
        for (const char* name : {"Music/bgm.mp3", "audio/song1.mp3", "music/pop_star.mp3", "music/great.mp3",
                                 "sound/merge.wav", "music/move.wav"}) {
            // The content is not audio; with the recording back end it is enough that the file can
            // be found.
            storage_test::writeFile(dir + "res/" + name, "sound");
        }
        engine::FileUtils::getInstance()->addSearchPath(dir + "res");
        // Starts from a new engine, so volumes, effect ids and remembered missing names from
        // earlier tests do not carry over.
        AudioEngine::resetInstance();
        audio = AudioEngine::getInstance();
        rec = audio->getRecordingBackend();
        ASSERT_NE(rec, nullptr);
    }
    void TearDown() override {
        AudioEngine::resetInstance();
        TempFolderTest::TearDown();
    }
    // Counts lines, not occurrences: a line that mentions the part twice adds one.
    size_t linesMentioning(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logLines) n += l.find(part) != std::string::npos;
        return n;
    }
    // Keeps the recorder's order, which the tests expect to be the order in which the effects were
    // started.
    std::vector<unsigned> liveIds() const {
        std::vector<unsigned> ids;
        for (const auto& e : rec->liveEffects()) ids.push_back(e.id);
        return ids;
    }

    AudioEngine* audio = nullptr;
    // Borrowed from the engine, which holds its back end through a unique_ptr. It is good until
    // the back end is replaced or the engine is reset.
    RecordingAudioBackend* rec = nullptr;
};

// The steps run in sequence on one engine and each starts from the state the last one left, so
// they cannot be reordered or run alone. They show that resume works only from Paused, while
// rewind also restarts a stopped track as long as its data was kept.
TEST_F(AudioEngineTest, MusicFollowsPlayPauseResumeStopRewind) {
    struct Step {
        const char* what;
        std::function<void(AudioEngine*)> act;
        MusicState state;
        const char* track;
        bool loops;
        // Stays true while a track is held, even when it is paused or stopped; stopping with
        // release clears it.
        bool willPlay;
    };
    const Step steps[] = {
        {"nothing yet", [](AudioEngine*) {}, MusicState::Stopped, "", false, false},
        {"pause with nothing", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, MusicState::Stopped, "", false, false},
        {"resume with nothing", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, MusicState::Stopped, "", false, false},
        {"play looping", [](AudioEngine* a) { a->playBackgroundMusic("Music/bgm.mp3", true); }, MusicState::Playing,
         "Music/bgm.mp3", true, true},
        {"pause", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, MusicState::Paused, "Music/bgm.mp3", true, true},
        {"pause again", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, MusicState::Paused, "Music/bgm.mp3", true,
         true},
        {"resume", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, MusicState::Playing, "Music/bgm.mp3", true, true},
        {"stop keeping data", [](AudioEngine* a) { a->stopBackgroundMusic(); }, MusicState::Stopped, "Music/bgm.mp3",
         true, true},
        {"resume after stop", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, MusicState::Stopped,
         "Music/bgm.mp3", true, true},
        {"rewind restarts", [](AudioEngine* a) { a->rewindBackgroundMusic(); }, MusicState::Playing, "Music/bgm.mp3",
         true, true},
        {"another track once", [](AudioEngine* a) { a->playBackgroundMusic("audio/song1.mp3"); },
         MusicState::Playing, "audio/song1.mp3", false, true},
        {"stop releasing", [](AudioEngine* a) { a->stopBackgroundMusic(true); }, MusicState::Stopped, "", false,
         false},
        {"rewind with nothing", [](AudioEngine* a) { a->rewindBackgroundMusic(); }, MusicState::Stopped, "", false,
         false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(audio);
        EXPECT_EQ(rec->musicState(), s.state);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), s.state == MusicState::Playing);
        EXPECT_EQ(rec->musicName(), s.track);
        EXPECT_EQ(rec->musicLoops(), s.loops);
        EXPECT_EQ(audio->willPlayBackgroundMusic(), s.willPlay);
    }
    // Two plays in the whole sequence: resume and rewind must not reach the back end as new
    // PlayMusic calls.
    EXPECT_EQ(rec->namesOf(AudioOp::PlayMusic), (std::vector<std::string>{"Music/bgm.mp3", "audio/song1.mp3"}));
}

TEST_F(AudioEngineTest, EffectsGetUniqueIdsAndEndByStopOrNominalTime) {
    // The recorder has no real sound lengths, so an effect that does not loop ends after this much
    // updated time.
    rec->setNominalEffectSeconds(1.0f);
    unsigned once = audio->playEffect("music/pop_star.mp3");
    unsigned loop = audio->playEffect("sound/merge.wav", true);
    unsigned paused = audio->playEffect("music/great.mp3");
    std::set<unsigned> ids{once, loop, paused};
    // A set drops duplicates, so three entries mean three different ids. Zero is kept out because
    // it is the result for an effect that did not play.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.count(0u), 0u);
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{once, loop, paused}));

    audio->pauseEffect(paused);
    // 90 updates of 1/60 second make 1.5 seconds, past the nominal 1 second. Time spent paused
    // does not count towards an effect's end.
    for (int frame = 0; frame < 90; ++frame) audio->update(1.0f / 60);
    // The one-shot ran out; the looping one and the paused one did not.
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{loop, paused}));

    audio->resumeEffect(paused);
    audio->stopEffect(loop);
    audio->stopEffect(0);        // the "not played" id is ignored
    audio->stopEffect(12345);    // unknown ids too
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{paused}));

    // Joins the resumed effect, so the calls for all effects act on a looping and a one-shot sound
    // together.
    unsigned again = audio->playEffect("music/pop_star.mp3", true);
    audio->pauseAllEffects();
    for (const auto& e : rec->liveEffects()) EXPECT_TRUE(e.paused) << e.name;
    audio->resumeAllEffects();
    audio->stopAllEffects();
    EXPECT_TRUE(rec->liveEffects().empty());
    // Ids are never handed out twice, even after everything stopped.
    unsigned later = audio->playEffect("music/pop_star.mp3");
    EXPECT_EQ(ids.count(again) + ids.count(later), 0u);
    // Ids grow, which is what keeps a stale id from matching a newer effect.
    EXPECT_GT(later, again);
}

// Pan is held to -1..1 and gain to 0..1, so a pan of 3 becomes 1 and a gain of -1 becomes 0. Pitch
// has no nearest valid value to move to: zero or less becomes 1, while 1.5 is kept.
TEST_F(AudioEngineTest, EffectArgumentsAreRecordedAndClamped) {
    // NaN fails every ordered comparison, so a plain min/max clamp cannot be relied on to catch
    // it; it needs its own case.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        bool loop;
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
    };
    const Case cases[] = {
        {false, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},     // the system's usual call
        {true, 1.5f, -0.25f, 0.5f, 1.5f, -0.25f, 0.5f},  // in range: kept
        {false, 0.0f, 3.0f, 7.0f, 1.0f, 1.0f, 1.0f},     // too far right, too loud, no pitch
        {false, -2.0f, -3.0f, -1.0f, 1.0f, -1.0f, 0.0f},
        {false, nan, nan, nan, 1.0f, 0.0f, 1.0f},        // nonsense falls back to defaults
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the single call checked below is the one just made.
        rec->clearCalls();
        unsigned id = audio->playEffect("sound/merge.wav", c.loop, c.pitch, c.pan, c.gain);
        ASSERT_EQ(rec->calls().size(), 1u);
        const auto& call = rec->calls()[0];
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " pan " << c.pan << " gain " << c.gain);
        EXPECT_EQ(call.op, AudioOp::PlayEffect);
        EXPECT_EQ(call.name, "sound/merge.wav");
        EXPECT_EQ(call.id, id);
        EXPECT_EQ(call.flag, c.loop);
        EXPECT_EQ(call.params.pitch, c.wantPitch);
        EXPECT_EQ(call.params.pan, c.wantPan);
        EXPECT_EQ(call.params.gain, c.wantGain);
    }
}

// The call list keeps each request in order, including the repeated preload, while the preloaded
// sets show the outcome: the repeated name is held once and the unloaded one is gone.
TEST_F(AudioEngineTest, PreloadsAreRecordedAndPlayNothing) {
    audio->preloadBackgroundMusic("Music/bgm.mp3");
    audio->preloadBackgroundMusic("audio/song1.mp3");
    audio->preloadEffect("music/pop_star.mp3");
    audio->preloadEffect("sound/merge.wav");
    audio->preloadEffect("music/pop_star.mp3");  // loading twice is harmless
    audio->unloadEffect("sound/merge.wav");

    std::vector<std::pair<AudioOp, std::string>> got;
    for (const auto& c : rec->calls()) got.emplace_back(c.op, c.name);
    const std::vector<std::pair<AudioOp, std::string>> want = {
        {AudioOp::PreloadMusic, "Music/bgm.mp3"},       {AudioOp::PreloadMusic, "audio/song1.mp3"},
        {AudioOp::PreloadEffect, "music/pop_star.mp3"}, {AudioOp::PreloadEffect, "sound/merge.wav"},
        {AudioOp::PreloadEffect, "music/pop_star.mp3"}, {AudioOp::UnloadEffect, "sound/merge.wav"},
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(rec->preloadedMusic(), (std::set<std::string>{"Music/bgm.mp3", "audio/song1.mp3"}));
    EXPECT_EQ(rec->preloadedEffects(), (std::set<std::string>{"music/pop_star.mp3"}));
    EXPECT_EQ(rec->musicState(), MusicState::Stopped);
    EXPECT_TRUE(rec->liveEffects().empty());
    // A preloaded track is enough for this to be true, although no music has been started.
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
}

// Six calls of different kinds name the same missing file and together log one line. None of them
// reaches the back end, so the engine itself has to check for the file first.
TEST_F(AudioEngineTest, MissingFileIsLoggedOncePerNameAndPlaysNothing) {
    EXPECT_EQ(audio->playEffect("music/none.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("music/none.mp3", true), 0u);
    audio->preloadEffect("music/none.mp3");
    audio->playBackgroundMusic("music/none.mp3", true);
    audio->preloadBackgroundMusic("music/none.mp3");
    audio->unloadEffect("music/none.mp3");
    EXPECT_EQ(linesMentioning("music/none.mp3"), 1u);
    EXPECT_TRUE(rec->calls().empty());
    EXPECT_EQ(rec->musicState(), MusicState::Stopped);
    EXPECT_FALSE(audio->willPlayBackgroundMusic());

    // Names are case-sensitive: another spelling is another missing file.
    EXPECT_EQ(audio->playEffect("MUSIC/pop_star.mp3"), 0u);
    EXPECT_EQ(audio->playEffect(""), 0u);
    EXPECT_EQ(linesMentioning("MUSIC/pop_star.mp3"), 1u);
    EXPECT_TRUE(rec->calls().empty());

    // A file that turns up later (new search path, new install) plays.
    storage_test::writeFile(dir + "res/music/none.mp3", "sound");
    // Lookups already made for this name found nothing, so cached results are dropped before the
    // new file is tried.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_NE(audio->playEffect("music/none.mp3"), 0u);
    // Still the one line from before: the successful play adds no message about the name.
    EXPECT_EQ(linesMentioning("music/none.mp3"), 1u);
}

// Both volumes are held to 0..1, and the stored value and the one given to the back end must agree
// after each change. The table ends on 0.25, which is then the value looked for in the new back
// end.
TEST_F(AudioEngineTest, VolumesAreClampedAndCarriedToANewBackEnd) {
    struct Case {
        float set, want;
    };
    const Case cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        audio->setBackgroundMusicVolume(c.set);
        audio->setEffectsVolume(c.set);
        EXPECT_EQ(audio->getBackgroundMusicVolume(), c.want) << c.set;
        EXPECT_EQ(audio->getEffectsVolume(), c.want) << c.set;
        EXPECT_EQ(rec->musicVolume(), c.want) << c.set;
        EXPECT_EQ(rec->effectsVolume(), c.want) << c.set;
    }
    // Unlike a NaN gain on a single effect, which becomes 1, a NaN volume leaves the previous
    // setting alone.
    audio->setEffectsVolume(std::nanf(""));  // ignored
    EXPECT_EQ(audio->getEffectsVolume(), 0.25f);

    audio->playBackgroundMusic("Music/bgm.mp3", true);
    audio->setBackend(std::make_unique<RecordingAudioBackend>());
    // From here the test reads the new recorder, since rec points at the one that was replaced.
    // Volumes are handed over, but the music that was playing is not restarted.
    auto* fresh = audio->getRecordingBackend();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->musicVolume(), 0.25f);
    EXPECT_EQ(fresh->effectsVolume(), 0.25f);
    EXPECT_EQ(fresh->musicState(), MusicState::Stopped);
}

// Sets up one of each thing to release: a preload, looping music and a looping effect, neither of
// which would end by itself.
TEST_F(AudioEngineTest, EndStopsAndReleasesEverything) {
    audio->preloadEffect("music/pop_star.mp3");
    audio->playBackgroundMusic("Music/bgm.mp3", true);
    audio->playEffect("sound/merge.wav", true);
    audio->end();
    EXPECT_EQ(rec->musicState(), MusicState::Stopped);
    EXPECT_EQ(rec->musicName(), "");
    EXPECT_TRUE(rec->liveEffects().empty());
    EXPECT_TRUE(rec->preloadedEffects().empty());
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    // Shutdown must be the last call, after the stops and releases. The recorder is still read
    // here, so end() has to leave the back end in place.
    EXPECT_EQ(rec->calls().back().op, AudioOp::Shutdown);
}

}  // namespace
