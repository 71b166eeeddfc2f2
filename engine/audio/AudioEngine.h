#pragma once
// Background music and sound effects for the whole program.
//
// One music track at a time, any number of effects. Names are resolved through
// FileUtils' search paths; a name that no search location holds is logged once
// and the call does nothing else (playEffect returns 0). Volumes, pan and gain
// are clamped to their ranges. The sounds come from the installed back end: a
// RecordingAudioBackend unless another one is set (the desktop sets the SDL
// one). The frame loop calls update(dt) so that a back end can follow time.
//
// Used from the thread that runs the frame loop; calls are serialised, so a
// stray call from another thread is safe but keeps no order guarantee.
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Drops the instance (and its back end); the next getInstance() starts
    // afresh with a recording back end, full volumes and no logged names.
    static void resetInstance();

    // Replaces the back end; the old one is shut down first. Null installs a
    // new recording back end.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend();
    // The back end when it is the recording one, otherwise null.
    RecordingAudioBackend* getRecordingBackend();

    // --- background music ---
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // True while a track is loaded (preloaded, playing, paused or stopped
    // without releasing it), so that playing or rewinding would sound.
    bool willPlayBackgroundMusic();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    // --- effects ---
    // Returns the effect's id, never reused, or 0 when it could not play.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseEffect(unsigned soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned soundId);
    void resumeAllEffects();
    void stopEffect(unsigned soundId);
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    float getEffectsVolume();
    void setEffectsVolume(float volume);

    // Time passing, once per frame.
    void update(float dt);
    // Stops all sounds and releases all loaded data and the device; the
    // engine stays usable but the back end is silent from then on.
    void end();

private:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Fills `out` for an existing file; otherwise logs the name once.
    bool resolveLocked(const std::string& file, SoundFile& out);

    std::mutex _mutex;
    std::unique_ptr<AudioBackend> _backend;
    std::set<std::string> _reportedMissing;
    std::string _loadedMusic;  // name of the loaded track, "" when none
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned _lastEffectId = 0;
};

}  // namespace engine
