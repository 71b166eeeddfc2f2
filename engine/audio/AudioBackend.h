#pragma once
// What actually makes (or records) the sounds behind AudioEngine.
//
// The engine resolves names, checks arguments and hands out effect ids; a back
// end only plays resolved files. Every call must be harmless in any state
// (pausing nothing, stopping an unknown id, playing after a failed device
// open): a back end never throws and never crashes on bad files.
#include <string>

namespace engine {

// A sound as the caller named it and the file it resolved to.
struct SoundFile {
    std::string name;  // as passed to AudioEngine, e.g. "music/pop_star.mp3"
    std::string path;  // full path from FileUtils
};

// Playback parameters of one effect, already checked by the engine:
// pitch > 0, pan in [-1, 1] (left to right), gain in [0, 1].
struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Background music: one track at a time.
    virtual void preloadMusic(const SoundFile& file) = 0;
    // Starts the file from its beginning, replacing any current track.
    virtual void playMusic(const SoundFile& file, bool loop) = 0;
    // releaseData also drops the loaded track.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Plays the current track again from its beginning.
    virtual void rewindMusic() = 0;
    // True while music is audible: playing, not paused, not finished.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0 ... 1

    // Effects: id is non-zero and unique for the engine's lifetime. False when
    // the effect could not be started (bad file, no free channel, no device).
    virtual bool playEffect(unsigned id, const SoundFile& file, const EffectParams& params) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const SoundFile& file) = 0;
    virtual void unloadEffect(const SoundFile& file) = 0;
    // Scales every effect's gain, also of those already playing.
    virtual void setEffectsVolume(float volume) = 0;  // 0 ... 1

    // Time passing (once per frame); back ends that follow real playback ignore it.
    virtual void update(float dt) {}
    // Stops everything and releases all loaded data and the device. Later
    // calls do nothing audible.
    virtual void shutdown() = 0;
};

}  // namespace engine
