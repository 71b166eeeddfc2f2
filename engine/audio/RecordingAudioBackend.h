#pragma once
// The silent back end of tests and headless runs: it records every call with
// its arguments and keeps the state a listener would hear, so that a test can
// ask what is playing.
//
// Deterministic by design: time only passes through update(dt). A looping
// effect lives until it is stopped; a one-shot effect ends after a nominal
// duration of unpaused time (1 s unless set). Music plays until it is stopped.
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioOp {
    PreloadMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    RewindMusic,
    SetMusicVolume,
    PlayEffect,
    PauseEffect,
    PauseAllEffects,
    ResumeEffect,
    ResumeAllEffects,
    StopEffect,
    StopAllEffects,
    PreloadEffect,
    UnloadEffect,
    SetEffectsVolume,
    Shutdown,
};
const char* audioOpName(AudioOp op);

// One recorded call. Fields a call does not have keep their defaults.
struct AudioCall {
    AudioOp op = AudioOp::Shutdown;
    std::string name;          // the sound's name as the caller gave it
    unsigned id = 0;           // effect id
    bool flag = false;         // loop (PlayMusic, PlayEffect) or releaseData (StopMusic)
    EffectParams params;       // PlayEffect
    float volume = 0.0f;       // SetMusicVolume, SetEffectsVolume
};

enum class MusicState { Stopped, Playing, Paused };

struct LiveEffect {
    unsigned id = 0;
    std::string name;
    EffectParams params;
    bool paused = false;
    double elapsed = 0.0;  // unpaused seconds since it started
};

class RecordingAudioBackend : public AudioBackend {
public:
    static constexpr float kDefaultEffectSeconds = 1.0f;

    // --- what a test reads ---
    const std::vector<AudioCall>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // Names passed to the calls of one kind, in order.
    std::vector<std::string> namesOf(AudioOp op) const;

    MusicState musicState() const { return _musicState; }
    // The current track's name ("" when none is loaded) and its loop flag.
    const std::string& musicName() const { return _musicName; }
    bool musicLoops() const { return _musicLoop; }
    float musicVolume() const { return _musicVolume; }
    float effectsVolume() const { return _effectsVolume; }
    // Effects still sounding (or paused), oldest first.
    const std::vector<LiveEffect>& liveEffects() const { return _effects; }
    bool isEffectLive(unsigned id) const;
    const std::set<std::string>& preloadedMusic() const { return _preloadedMusic; }
    const std::set<std::string>& preloadedEffects() const { return _preloadedEffects; }

    void setNominalEffectSeconds(float seconds) { _effectSeconds = seconds; }

    // --- AudioBackend ---
    void preloadMusic(const SoundFile& file) override;
    void playMusic(const SoundFile& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override { return _musicState == MusicState::Playing; }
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
    void update(float dt) override;
    void shutdown() override;

private:
    AudioCall& record(AudioOp op, const std::string& name = std::string(), unsigned id = 0);
    LiveEffect* findEffect(unsigned id);

    std::vector<AudioCall> _calls;
    MusicState _musicState = MusicState::Stopped;
    std::string _musicName;
    bool _musicLoop = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    float _effectSeconds = kDefaultEffectSeconds;
    std::vector<LiveEffect> _effects;
    std::set<std::string> _preloadedMusic;
    std::set<std::string> _preloadedEffects;
};

}  // namespace engine
