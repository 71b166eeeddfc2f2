#pragma once
// The desktop's audible back end, on SDL2_mixer.
//
// Music streams through Mix_Music (one track playing; loaded tracks are kept
// per file until released); effects are Mix_Chunk samples cached per file and
// played on mixer channels. Pitch is not supported by the mixer and is ignored;
// pan maps to the channel's left/right levels, gain and the effects volume to
// its volume. A file that fails to load is logged once and skipped from then
// on. When the audio device cannot be opened (no sound card, CI) that is logged
// once and every call does nothing.
//
// Use it from one thread (the frame loop's). SDL is an implementation detail:
// this header does not include it.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Always returns a back end; check isOpen() to know whether it sounds.
    static std::unique_ptr<SdlAudioBackend> create();

    SdlAudioBackend();
    ~SdlAudioBackend() override;
    // Starts SDL's audio and opens the device; false (logged once) on failure.
    bool init();
    bool isOpen() const;

    void preloadMusic(const SoundFile& file) override;
    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    bool playEffect(unsigned id, const SoundFile& file, const EffectParams& params) override;
    void pauseEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeEffect(unsigned id) override;
    void resumeAllEffects() override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const SoundFile& file) override;
    void unloadEffect(const SoundFile& file) override;
    void setEffectsVolume(float volume) override;
    void shutdown() override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
