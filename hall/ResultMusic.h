#pragma once
// The sound a game plays over its paused music (a result, a merge) and the
// countdown that resumes the music: a schedule "updataMusciTime" on the
// screen that counts a number of calls down.
#include <functional>

namespace engine {
class Node;
}

namespace hall {

// The key of the countdown's schedule.
inline constexpr char kResultMusicKey[] = "updataMusciTime";

// With effects on, the music pauses and `effect` plays, and unless the music
// is off, `updataMusciTime` runs on `owner` every `interval` under
// kResultMusicKey.
void startResultMusic(engine::Node* owner, const char* effect, float interval, bool effectsOff, bool musicOff,
                      const std::function<void(float)>& updataMusciTime);

// One call of that schedule: *countdown goes down by one, never below 0; at
// 0 the music resumes and the schedule stops (a later start, the count
// spent, resumes the music at its first call).
void countMusicDown(engine::Node* owner, int* countdown);

}  // namespace hall
