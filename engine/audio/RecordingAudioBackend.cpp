/*
 * Takes the place of a sound device by logging the playback commands it is given and modelling
 * what would be playing. Commands are recorded before they change state, so the log holds the
 * track name that was current at that moment. Music is a single name that moves between playing,
 * paused and stopped, while effects are a list of live entries that update() ages and drops.
 * Sounds are told apart by the name the caller used, not by the resolved path.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine {

// There is no default case, so compilers that check enum switches can point out an op added
// without a name; "?" is left for values outside the list.
const char* audioOpName(AudioOp op) {
    switch (op) {
        case AudioOp::PreloadMusic: return "PreloadMusic";
        case AudioOp::PlayMusic: return "PlayMusic";
        case AudioOp::StopMusic: return "StopMusic";
        case AudioOp::PauseMusic: return "PauseMusic";
        case AudioOp::ResumeMusic: return "ResumeMusic";
        case AudioOp::RewindMusic: return "RewindMusic";
        case AudioOp::SetMusicVolume: return "SetMusicVolume";
        case AudioOp::PlayEffect: return "PlayEffect";
        case AudioOp::PauseEffect: return "PauseEffect";
        case AudioOp::PauseAllEffects: return "PauseAllEffects";
        case AudioOp::ResumeEffect: return "ResumeEffect";
        case AudioOp::ResumeAllEffects: return "ResumeAllEffects";
        case AudioOp::StopEffect: return "StopEffect";
        case AudioOp::StopAllEffects: return "StopAllEffects";
        case AudioOp::PreloadEffect: return "PreloadEffect";
        case AudioOp::UnloadEffect: return "UnloadEffect";
        case AudioOp::SetEffectsVolume: return "SetEffectsVolume";
        case AudioOp::Shutdown: return "Shutdown";
    }
    return "?";
}

// Callers fill in the fields special to their op through the returned reference. Use it before the
// next record(), as a growing list may move its entries.
AudioCall& RecordingAudioBackend::record(AudioOp op, const std::string& name, unsigned id) {
    AudioCall call;
    call.op = op;
    call.name = name;
    call.id = id;
    _calls.push_back(std::move(call));
    return _calls.back();
}

std::vector<std::string> RecordingAudioBackend::namesOf(AudioOp op) const {
    std::vector<std::string> names;
    for (const auto& c : _calls) {
        if (c.op == op) names.push_back(c.name);
    }
    return names;
}

bool RecordingAudioBackend::isEffectLive(unsigned id) const {
    return std::any_of(_effects.begin(), _effects.end(), [id](const LiveEffect& e) { return e.id == id; });
}

// The pointer leads into _effects, so it must not be kept across calls that add or erase effects.
LiveEffect* RecordingAudioBackend::findEffect(unsigned id) {
    for (auto& e : _effects) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

void RecordingAudioBackend::preloadMusic(const SoundFile& file) {
    record(AudioOp::PreloadMusic, file.name);
    _preloadedMusic.insert(file.name);
}

void RecordingAudioBackend::playMusic(const SoundFile& file, bool loop) {
    record(AudioOp::PlayMusic, file.name).flag = loop;
    _musicName = file.name;
    _musicLoop = loop;
    _musicState = MusicState::Playing;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    // Recorded first, since releasing clears _musicName. Without releaseData the name stays, and
    // rewindMusic() can start the track again.
    record(AudioOp::StopMusic, _musicName).flag = releaseData;
    _musicState = MusicState::Stopped;
    if (releaseData) {
        _preloadedMusic.erase(_musicName);
        _musicName.clear();
        _musicLoop = false;
    }
}

void RecordingAudioBackend::pauseMusic() {
    record(AudioOp::PauseMusic, _musicName);
    // Only a playing track becomes paused, so pausing a stopped one does not let resumeMusic()
    // start it.
    if (_musicState == MusicState::Playing) _musicState = MusicState::Paused;
}

void RecordingAudioBackend::resumeMusic() {
    record(AudioOp::ResumeMusic, _musicName);
    if (_musicState == MusicState::Paused) _musicState = MusicState::Playing;
}

void RecordingAudioBackend::rewindMusic() {
    record(AudioOp::RewindMusic, _musicName);
    if (!_musicName.empty()) _musicState = MusicState::Playing;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(AudioOp::SetMusicVolume).volume = volume;
    _musicVolume = volume;
}

// Accepts every effect, so AudioEngine::playEffect() returns the id it handed out. The entry lives
// until it is stopped, unloaded, timed out or cleared by shutdown().
bool RecordingAudioBackend::playEffect(unsigned id, const SoundFile& file, const EffectParams& params) {
    AudioCall& call = record(AudioOp::PlayEffect, file.name, id);
    call.flag = params.loop;
    call.params = params;
    LiveEffect e;
    e.id = id;
    e.name = file.name;
    e.params = params;
    _effects.push_back(std::move(e));
    return true;
}

void RecordingAudioBackend::pauseEffect(unsigned id) {
    record(AudioOp::PauseEffect, std::string(), id);
    if (LiveEffect* e = findEffect(id)) e->paused = true;
}

void RecordingAudioBackend::pauseAllEffects() {
    record(AudioOp::PauseAllEffects);
    for (auto& e : _effects) e.paused = true;
}

void RecordingAudioBackend::resumeEffect(unsigned id) {
    record(AudioOp::ResumeEffect, std::string(), id);
    if (LiveEffect* e = findEffect(id)) e->paused = false;
}

void RecordingAudioBackend::resumeAllEffects() {
    record(AudioOp::ResumeAllEffects);
    for (auto& e : _effects) e.paused = false;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record(AudioOp::StopEffect, std::string(), id);
    _effects.erase(std::remove_if(_effects.begin(), _effects.end(), [id](const LiveEffect& e) { return e.id == id; }),
                   _effects.end());
}

void RecordingAudioBackend::stopAllEffects() {
    record(AudioOp::StopAllEffects);
    _effects.clear();
}

void RecordingAudioBackend::preloadEffect(const SoundFile& file) {
    record(AudioOp::PreloadEffect, file.name);
    _preloadedEffects.insert(file.name);
}

void RecordingAudioBackend::unloadEffect(const SoundFile& file) {
    record(AudioOp::UnloadEffect, file.name);
    _preloadedEffects.erase(file.name);
    // An unloaded sound cannot go on playing.
    _effects.erase(std::remove_if(_effects.begin(), _effects.end(),
                                  [&file](const LiveEffect& e) { return e.name == file.name; }),
                   _effects.end());
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    record(AudioOp::SetEffectsVolume).volume = volume;
    _effectsVolume = volume;
}

void RecordingAudioBackend::update(float dt) {
    // The negated test rejects NaN too; added to elapsed, it would keep a one-shot effect from
    // ever reaching the limit.
    if (!(dt > 0.0f)) return;
    for (auto& e : _effects) {
        if (!e.paused) e.elapsed += dt;
    }
    const double limit = _effectSeconds;
    // Looping effects are not timed out, and paused ones do not age. With _effectSeconds at 1, two
    // updates of 0.5 remove a one-shot effect at the second.
    _effects.erase(std::remove_if(_effects.begin(), _effects.end(),
                                  [limit](const LiveEffect& e) { return !e.params.loop && e.elapsed >= limit; }),
                   _effects.end());
}

// Empties the sounds and the preload sets but keeps the call log and the volumes, so what led up
// to the shutdown can still be read.
void RecordingAudioBackend::shutdown() {
    record(AudioOp::Shutdown);
    _musicState = MusicState::Stopped;
    _musicName.clear();
    _musicLoop = false;
    _effects.clear();
    _preloadedMusic.clear();
    _preloadedEffects.clear();
}

}  // namespace engine
