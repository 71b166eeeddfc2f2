/*
 * Plays music and effects through SDL_mixer, with all state kept in Impl. create() runs init(),
 * which opens the device; the playback calls check the open flag and do nothing without it. Files
 * are loaded on first use into maps keyed by path, and effects are found again by the id recorded
 * for their channel. Volumes are remembered even while the device is closed. shutdown() frees
 * everything and blocks any later init().
 */
#include "engine/platform/desktop/AudioSdlBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 1024;

// ALSA's library writes its own error lines to standard error when it finds
// no sound card; the back end says once that sounds are off instead. SDL
// loads the library at run time, so its error handler is reached the same
// way (the library is loaded once per process: SDL then gets this instance).
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaErrors() {
    // The static initializer makes this run once per process. The library handle is never closed,
    // so the handler stays installed.
    static const bool done = [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto setHandler = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (setHandler) setHandler(&quietAlsaError);
        return true;
    }();
    (void)done;
}

int mixerVolume(float v) {
    int n = static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
    return n < 0 ? 0 : (n > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : n);
}

}  // namespace

struct SdlAudioBackend::Impl {
    // Tracked apart from open, because SDL's audio can be up while opening the device fails;
    // close() then undoes just that part.
    bool subsystemUp = false;
    bool open = false;
    bool closed = false;  // after shutdown nothing is reopened

    // Null entries remember files that failed to load.
    std::unordered_map<std::string, Mix_Music*> music;
    // Null entries have the same meaning here as in music.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> reportedFailures;

    // Kept after a plain stop so that rewindMusic() can start the track again.
    std::string currentMusic;  // path of the current track, "" when none
    bool currentLoops = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    // Which effect each channel last played, with its own gain.
    std::vector<unsigned> channelId = std::vector<unsigned>(kChannels, 0);
    std::vector<float> channelGain = std::vector<float>(kChannels, 1.0f);

    // Music and effects share the set, so a path is logged once whichever way it was used.
    // insert().second is true only for a new path.
    void reportOnce(const std::string& path, const char* what) {
        if (reportedFailures.insert(path).second) {
            log("SdlAudioBackend: cannot load %s \"%s\": %s", what, path.c_str(), Mix_GetError());
        }
    }

    Mix_Music* loadMusic(const std::string& path) {
        auto it = music.find(path);
        if (it != music.end()) return it->second;
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) reportOnce(path, "music");
        // Stored even when null, so that a bad file is not opened again on every call.
        music.emplace(path, m);
        return m;
    }

    Mix_Chunk* loadChunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) reportOnce(path, "effect");
        chunks.emplace(path, c);
        return c;
    }

    // The channel still playing (or paused on) effect `id`, or -1.
    int channelOf(unsigned id) const {
        // Ids stay in channelId after a sound ends, so the Mix_Playing test is what filters out
        // stale ones. It also holds for paused channels.
        for (int ch = 0; ch < kChannels; ++ch) {
            if (channelId[ch] == id && Mix_Playing(ch)) return ch;
        }
        return -1;
    }

    // The effect's own gain is kept apart from the common volume, so either can change alone: gain
    // 0.5 at effects volume 0.5 gives 0.25, mixer level 32.
    void applyVolume(int ch) { Mix_Volume(ch, mixerVolume(channelGain[ch] * effectsVolume)); }

    void releaseAll() {
        // Playback stops before the data is freed, as the mixer reads the samples while a channel
        // or the music plays.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, m] : music) {
            if (m) Mix_FreeMusic(m);
        }
        for (auto& [path, c] : chunks) {
            if (c) Mix_FreeChunk(c);
        }
        music.clear();
        chunks.clear();
        currentMusic.clear();
        std::fill(channelId.begin(), channelId.end(), 0u);
    }

    // Takes things down in the reverse of init()'s order. Each flag is cleared with its part, so
    // shutdown() followed by the destructor does the work once.
    void close() {
        if (open) {
            releaseAll();
            Mix_CloseAudio();
            Mix_Quit();
            open = false;
        }
        if (subsystemUp) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystemUp = false;
        }
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create() {
    auto backend = std::make_unique<SdlAudioBackend>();
    backend->init();
    return backend;
}

SdlAudioBackend::SdlAudioBackend() : _impl(std::make_unique<Impl>()) {}

SdlAudioBackend::~SdlAudioBackend() { _impl->close(); }

bool SdlAudioBackend::init() {
    Impl& d = *_impl;
    // Repeated calls are harmless: an open device is kept, and after a failure or a shutdown the
    // answer stays false without another attempt.
    if (d.open) return true;
    if (d.closed) return false;
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudioBackend: no audio, sounds are off: %s", SDL_GetError());
        d.closed = true;
        return false;
    }
    d.subsystemUp = true;
    // MP3 and OGG decoders load on demand; WAV needs none. A missing decoder
    // shows up later as a file that cannot be loaded.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        log("SdlAudioBackend: cannot open the audio device, sounds are off: %s", Mix_GetError());
        // close() calls Mix_Quit only when open is set, which has not happened yet, so the
        // decoders are released here.
        Mix_Quit();
        d.close();
        d.closed = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    d.open = true;
    return true;
}

bool SdlAudioBackend::isOpen() const { return _impl->open; }

void SdlAudioBackend::preloadMusic(const SoundFile& file) {
    if (!_impl->open) return;
    _impl->loadMusic(file.path);
}

void SdlAudioBackend::playMusic(const SoundFile& file, bool loop) {
    Impl& d = *_impl;
    if (!d.open) return;
    Mix_Music* m = d.loadMusic(file.path);
    // A track that cannot be loaded leaves the current one playing.
    if (!m) return;
    Mix_HaltMusic();
    // The mixer's loop count is -1 for endless and 0 for a single pass.
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0) {
        d.reportOnce(file.path, "music");
        return;
    }
    // Applies the stored volume, which may have been set before the device was open.
    Mix_VolumeMusic(mixerVolume(d.musicVolume));
    d.currentMusic = file.path;
    d.currentLoops = loop;
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    Impl& d = *_impl;
    if (!d.open) return;
    Mix_HaltMusic();
    // Only the current track is released; other loaded tracks stay cached. Halting comes first
    // because the data is about to be freed.
    if (releaseData && !d.currentMusic.empty()) {
        auto it = d.music.find(d.currentMusic);
        if (it != d.music.end()) {
            if (it->second) Mix_FreeMusic(it->second);
            d.music.erase(it);
        }
        d.currentMusic.clear();
    }
}

void SdlAudioBackend::pauseMusic() {
    if (_impl->open && Mix_PlayingMusic()) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (_impl->open && Mix_PausedMusic()) Mix_ResumeMusic();
}

// Rewinds by halting and starting the track again with its loop setting. It therefore also starts
// a track that was stopped without releasing its data, and leaves a paused one playing.
void SdlAudioBackend::rewindMusic() {
    Impl& d = *_impl;
    if (!d.open || d.currentMusic.empty()) return;
    auto it = d.music.find(d.currentMusic);
    if (it == d.music.end() || !it->second) return;
    Mix_HaltMusic();
    Mix_PlayMusic(it->second, d.currentLoops ? -1 : 0);
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic stays true for paused music, so the pause has to be tested separately.
    return _impl->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    _impl->musicVolume = volume;
    if (_impl->open) Mix_VolumeMusic(mixerVolume(volume));
}

bool SdlAudioBackend::playEffect(unsigned id, const SoundFile& file, const EffectParams& params) {
    Impl& d = *_impl;
    if (!d.open) return false;
    Mix_Chunk* chunk = d.loadChunk(file.path);
    if (!chunk) return false;
    // Channel -1 asks the mixer for the first free one.
    int ch = Mix_PlayChannel(-1, chunk, params.loop ? -1 : 0);
    // channelId and channelGain have kChannels entries, so a channel beyond them is halted and not
    // recorded.
    if (ch < 0 || ch >= kChannels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        return false;  // every channel busy
    }
    d.channelId[ch] = id;
    d.channelGain[ch] = params.gain;
    // A channel keeps the volume of its previous sound, so it is set again for every new one.
    d.applyVolume(ch);
    // Full level on the side the sound leans to, the other side scaled down.
    float left = params.pan > 0.0f ? 1.0f - params.pan : 1.0f;
    // Pan runs from -1 (left) to 1 (right). At 0.5 the left level is 0.5, sent as 128, and the
    // right stays at 255; at 0 both are 255.
    float right = params.pan < 0.0f ? 1.0f + params.pan : 1.0f;
    Mix_SetPanning(ch, static_cast<Uint8>(left * 255.0f + 0.5f), static_cast<Uint8>(right * 255.0f + 0.5f));
    return true;
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    if (!_impl->open) return;
    // An id whose sound has ended gives -1, and the call does nothing.
    int ch = _impl->channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::pauseAllEffects() {
    if (_impl->open) Mix_Pause(-1);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    if (!_impl->open) return;
    int ch = _impl->channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::resumeAllEffects() {
    if (_impl->open) Mix_Resume(-1);
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (!_impl->open) return;
    int ch = _impl->channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudioBackend::stopAllEffects() {
    if (_impl->open) Mix_HaltChannel(-1);
}

void SdlAudioBackend::preloadEffect(const SoundFile& file) {
    if (_impl->open) _impl->loadChunk(file.path);
}

void SdlAudioBackend::unloadEffect(const SoundFile& file) {
    Impl& d = *_impl;
    if (!d.open) return;
    auto it = d.chunks.find(file.path);
    if (it == d.chunks.end()) return;
    if (Mix_Chunk* chunk = it->second) {
        // One sample can be playing on several channels, and each must stop before its memory is
        // freed.
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
        }
        Mix_FreeChunk(chunk);
    }
    // Also drops a null entry, so the next use tries the file again; a second failure is not
    // logged, as the path stays in reportedFailures.
    d.chunks.erase(it);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    Impl& d = *_impl;
    d.effectsVolume = volume;
    if (!d.open) return;
    // Reaches sounds already playing, each scaled by its own gain.
    for (int ch = 0; ch < kChannels; ++ch) d.applyVolume(ch);
}

void SdlAudioBackend::shutdown() {
    _impl->close();
    // Set after close() so that a later init() returns false and does not reopen the device.
    _impl->closed = true;
}

}  // namespace engine
