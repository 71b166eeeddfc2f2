/*
 * Fronts a replaceable back end: it resolves sound names, corrects arguments, numbers the effects
 * and forwards the calls under _mutex. A file name passes through resolveLocked first, and an
 * unresolved one does not reach the back end. The engine itself remembers the volumes, the loaded
 * track's name, the last effect id and the names already reported; volumes survive a change of
 * back end, the track name does not. _backend is kept non-null, so the methods use it without
 * checks.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

AudioEngine*& instanceSlot() {
    static AudioEngine* instance = nullptr;
    return instance;
}

// NaN and both infinities give the fallback rather than a bound; finite values are cut, so with a
// range of 0 to 1 a volume of 1.5 becomes 1.
float clampTo(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    AudioEngine*& slot = instanceSlot();
    if (!slot) slot = new AudioEngine();
    return slot;
}

// The slot is emptied under the lock but the delete runs after its release, so a back end that
// calls getInstance() while shutting down does not deadlock on the non-recursive mutex. Pointers
// obtained earlier dangle afterwards.
void AudioEngine::resetInstance() {
    AudioEngine* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        old = instanceSlot();
        instanceSlot() = nullptr;
    }
    delete old;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine::~AudioEngine() {
    if (_backend) _backend->shutdown();
}

// The swap happens under the lock, but the old back end is shut down after its release, so a slow
// shutdown does not hold up other calls.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    std::unique_ptr<AudioBackend> old;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        old = std::move(_backend);
        _backend = std::move(backend);
        // The incoming back end has not been given a track yet, so willPlayBackgroundMusic() has
        // to go back to false.
        _loadedMusic.clear();
        // Back ends start at full volume; carry over what the program set.
        if (_musicVolume != 1.0f) _backend->setMusicVolume(_musicVolume);
        if (_effectsVolume != 1.0f) _backend->setEffectsVolume(_effectsVolume);
    }
    if (old) old->shutdown();
}

// The engine keeps ownership: the pointer is good until the next setBackend() or resetInstance(),
// and calls made through it bypass _mutex.
AudioBackend* AudioEngine::getBackend() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _backend.get();
}

RecordingAudioBackend* AudioEngine::getRecordingBackend() {
    std::lock_guard<std::mutex> lock(_mutex);
    return dynamic_cast<RecordingAudioBackend*>(_backend.get());
}

// The caller must already hold _mutex, which one thread cannot lock twice. The contents of out
// count only when this returns true.
bool AudioEngine::resolveLocked(const std::string& file, SoundFile& out) {
    FileUtils* files = FileUtils::getInstance();
    if (!file.empty() && files->isFileExist(file)) {
        out.name = file;
        out.path = files->fullPathForFilename(file);
        if (!out.path.empty()) return true;
    }
    // Games call the same sound again and again; one line per name is enough.
    if (_reportedMissing.insert(file).second) {
        log("AudioEngine: sound file not found: \"%s\"", file.c_str());
    }
    return false;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::lock_guard<std::mutex> lock(_mutex);
    SoundFile sound;
    if (!resolveLocked(file, sound)) return;
    _backend->preloadMusic(sound);
    // A preload leaves the name of a track already loaded alone; playing is what replaces it.
    if (_loadedMusic.empty()) _loadedMusic = file;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    SoundFile sound;
    if (!resolveLocked(file, sound)) return;
    _backend->playMusic(sound, loop);
    _loadedMusic = file;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->stopMusic(releaseData);
    if (releaseData) _loadedMusic.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->resumeMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->rewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _backend->isMusicPlaying();
}

bool AudioEngine::willPlayBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    return !_loadedMusic.empty();
}

float AudioEngine::getBackgroundMusicVolume() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicVolume;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The current volume is the fallback, so NaN leaves it unchanged.
    _musicVolume = clampTo(volume, 0.0f, 1.0f, _musicVolume);
    _backend->setMusicVolume(_musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(_mutex);
    SoundFile sound;
    if (!resolveLocked(file, sound)) return 0;
    EffectParams params;
    params.loop = loop;
    // Unlike pan and gain, pitch has no upper limit here; zero, negative or non-finite values
    // become 1.
    params.pitch = (std::isfinite(pitch) && pitch > 0.0f) ? pitch : 1.0f;
    params.pan = clampTo(pan, -1.0f, 1.0f, 0.0f);
    params.gain = clampTo(gain, 0.0f, 1.0f, 1.0f);
    // The id is used up even if the back end refuses the effect, so the next attempt gets a new
    // number.
    unsigned id = ++_lastEffectId;
    if (id == 0) id = ++_lastEffectId;  // after wrapping around, 0 still means "not played"
    return _backend->playEffect(id, sound, params) ? id : 0;
}

void AudioEngine::pauseEffect(unsigned soundId) {
    // 0 is what playEffect() returns on failure, so a caller can pass its result on unchecked.
    if (soundId == 0) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->pauseEffect(soundId);
}

void AudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->pauseAllEffects();
}

void AudioEngine::resumeEffect(unsigned soundId) {
    if (soundId == 0) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->resumeEffect(soundId);
}

void AudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->resumeAllEffects();
}

void AudioEngine::stopEffect(unsigned soundId) {
    if (soundId == 0) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->stopEffect(soundId);
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::lock_guard<std::mutex> lock(_mutex);
    SoundFile sound;
    if (!resolveLocked(file, sound)) return;
    _backend->preloadEffect(sound);
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::lock_guard<std::mutex> lock(_mutex);
    SoundFile sound;
    if (!resolveLocked(file, sound)) return;
    _backend->unloadEffect(sound);
}

float AudioEngine::getEffectsVolume() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effectsVolume;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _effectsVolume = clampTo(volume, 0.0f, 1.0f, _effectsVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

void AudioEngine::update(float dt) {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->update(dt);
}

// The volumes stay stored, and the shut-down back end stays installed until setBackend() replaces
// it, so later calls still have an object to go to.
void AudioEngine::end() {
    std::lock_guard<std::mutex> lock(_mutex);
    _backend->stopAllEffects();
    _backend->stopMusic(true);
    _backend->shutdown();
    _loadedMusic.clear();
}

}  // namespace engine
