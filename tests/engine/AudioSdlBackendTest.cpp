// The SDL2_mixer back end on SDL's dummy driver, which mixes without a sound
// card. Built only where the desktop audio library is.
#ifdef GAMES_HAVE_DESKTOP_AUDIO

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/desktop/AudioSdlBackend.h"

namespace {

using engine::AudioEngine;
using engine::SdlAudioBackend;

// A mono 16-bit PCM WAV of a sine tone.
std::string sineWav(double hz, double seconds, int rate = 22050) {
    // The defaults give 0.5 s * 22050 = 11025 samples, so 22050 bytes of sound data and a RIFF
    // size of 22086.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string out;
    // WAV numbers are little-endian. Shifting the bytes out lowest first gives the same file
    // whatever the byte order of the host.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size leaves out its own eight bytes (tag and size): 36 bytes of remaining headers
    // plus two bytes per sample.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // one channel of 16 bits and must agree with the samples written below.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // The factor 0.3 keeps the peak near 9830, well inside the 16-bit range. The value passes
        // through int16_t first because converting a negative double straight to an unsigned type
        // is undefined.
        double v = std::sin(2.0 * M_PI * hz * i / rate) * 0.3;
        u16(static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    }
    return out;
}

// Gives each test a fresh engine plus one playable and one unplayable file. SetUp installs no back
// end: a test sets SDL_AUDIODRIVER first and then creates its own, because SDL picks the driver
// when its audio is opened.
class AudioSdlBackendTest : public storage_test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        storage_test::writeFile(dir + "tone.wav", sineWav(440.0, 0.5));
        storage_test::writeFile(dir + "broken.wav", "RIFF not really a sound");
        // Lets the tests name the files without their folder.
        engine::FileUtils::getInstance()->addSearchPath(dir);
        AudioEngine::resetInstance();
        audio = AudioEngine::getInstance();
    }
    void TearDown() override {
        // The engine is reset before the base class tears down, and the driver variable is removed
        // so that it cannot reach the next test.
        AudioEngine::resetInstance();  // closes the device
        ::unsetenv("SDL_AUDIODRIVER");
        TempFolderTest::TearDown();
    }
    size_t linesMentioning(const std::string& part) const {
        size_t n = 0;
        // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
        for (const auto& l : logLines) n += l.find(part) != std::string::npos;
        return n;
    }
    AudioEngine* audio = nullptr;
};

// Walks music and effects through their whole life on one back end. An effect id of 0 means that
// nothing was started, which is what the last checks rely on.
TEST_F(AudioSdlBackendTest, PlaysMusicAndEffectsOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = SdlAudioBackend::create();
    ASSERT_TRUE(backend->isOpen());
    // The engine takes ownership here, so backend is null afterwards and the rest goes through
    // audio.
    audio->setBackend(std::move(backend));

    audio->preloadBackgroundMusic("tone.wav");
    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->setBackgroundMusicVolume(0.5f);
    audio->rewindBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->preloadEffect("tone.wav");
    // The first effect loops, so it does not run out by itself before the pause, resume and stop
    // calls that use its id.
    unsigned a = audio->playEffect("tone.wav", true, 1.0f, -0.5f, 0.8f);
    unsigned b = audio->playEffect("tone.wav", false, 2.0f, 1.0f, 1.0f);  // pitch is ignored
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio->setEffectsVolume(0.3f);
    audio->pauseEffect(a);
    audio->resumeEffect(a);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopEffect(a);
    audio->stopEffect(a);  // twice is harmless
    audio->stopAllEffects();
    audio->unloadEffect("tone.wav");
    EXPECT_NE(audio->playEffect("tone.wav"), 0u);  // loads again on demand

    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->rewindBackgroundMusic();  // nothing left to rewind
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->end();
    // The file is the one that played a moment ago, so the 0 comes from end() and not from
    // loading.
    EXPECT_EQ(audio->playEffect("tone.wav"), 0u);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// The same bad file is asked for three times, twice as an effect and once as music, yet the log
// may name it in one line only.
TEST_F(AudioSdlBackendTest, UnreadableFileIsLoggedOnceAndSkipped) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio->setBackend(SdlAudioBackend::create());
    EXPECT_EQ(audio->playEffect("broken.wav"), 0u);
    EXPECT_EQ(audio->playEffect("broken.wav"), 0u);
    audio->playBackgroundMusic("broken.wav", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(linesMentioning("broken.wav"), 1u);
    // The good file still plays.
    EXPECT_NE(audio->playEffect("tone.wav"), 0u);
}

// SDL knows no driver of this name, so opening fails. The single log line is written by the time
// the back end is installed, and the calls after it must add none.
TEST_F(AudioSdlBackendTest, NoDeviceMeansSilenceNotFailure) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = SdlAudioBackend::create();
    EXPECT_FALSE(backend->isOpen());
    audio->setBackend(std::move(backend));
    EXPECT_EQ(logLines.size(), 1u);
    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->playEffect("tone.wav"), 0u);
    audio->pauseAllEffects();
    audio->stopAllEffects();
    audio->end();
    EXPECT_EQ(logLines.size(), 1u);
}

// SDL's ALSA driver on a machine without a sound card (CI, this container):
// one log line says sounds are off, and ALSA's own error lines stay out of
// standard error.
TEST_F(AudioSdlBackendTest, NoSoundCardIsOneLineWithoutTheLibrarysOwn) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    const std::string captured = dir + "stderr.txt";
    // Empties the buffer while the descriptor still points at the old target, so that earlier text
    // does not end up in the captured file.
    std::fflush(stderr);
    // Redirecting works on the descriptor because a C library writes there directly, past any C++
    // stream. The duplicate is what brings the original back.
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    std::FILE* to = std::fopen(captured.c_str(), "w");
    ASSERT_NE(to, nullptr);
    ::dup2(::fileno(to), STDERR_FILENO);
    auto backend = SdlAudioBackend::create();
    // Text still buffered from create() has to reach the file before the descriptor is switched
    // back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(to);
    // Comes after standard error is restored, since a skip leaves the test at once.
    if (backend->isOpen()) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(storage_test::readFile(captured), "");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines.front().find("sounds are off"), std::string::npos) << logLines.front();
}

}  // namespace

#endif  // GAMES_HAVE_DESKTOP_AUDIO
