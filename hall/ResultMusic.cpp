/*
 * Silences the music for an effect and brings it back once a count held by the caller runs out.
 */
#include "hall/ResultMusic.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"

namespace hall {

void startResultMusic(engine::Node* owner, const char* effect, float interval, bool effectsOff, bool musicOff,
                      const std::function<void(float)>& updataMusciTime) {
    if (effectsOff) return;
    auto* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->playEffect(effect);
    // With the music off nothing is scheduled, so no countdown started here will resume it.
    if (!musicOff) owner->schedule(updataMusciTime, interval, kResultMusicKey);
}

void countMusicDown(engine::Node* owner, int* countdown) {
    *countdown = std::max(0, *countdown - 1);
    // The count stays at 0 afterwards; set it again before the next start.
    if (*countdown == 0) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
        owner->unschedule(kResultMusicKey);
    }
}

}  // namespace hall
