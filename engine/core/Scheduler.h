#pragma once
// The per-frame scheduler. Two kinds of work, both keyed per target:
//  - per-frame updates (at most one per target), run every frame in
//    priority order (lower first), before any timer;
//  - timers (any number per target, one per key): a callback every
//    `interval` seconds, `repeat + 1` times (or forever), the first call
//    after `delay` when delay > 0, else one interval after scheduling.
// Work added during a frame's update waits for the next frame. Scheduling a
// key that exists updates it in place (interval, repeat, delay, callback; the
// elapsed time is kept); rescheduling a timer from inside its own callback
// re-arms it from that call. A timer shorter than the frame fires as often as
// time demands, each call given the interval as its delta; interval 0 fires
// once per frame with the frame's delta. Every delta is multiplied by the
// time scale. The target is retained while its callback runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

using SchedulerCallback = std::function<void(float)>;

// Repeat count meaning "until unscheduled".
constexpr unsigned int kRepeatForever = 0xfffffffeu;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(SchedulerCallback callback, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    // Repeats forever, no delay.
    void schedule(SchedulerCallback callback, Ref* target, float interval, bool paused, const std::string& key);
    void scheduleUpdate(Ref* target, int priority, bool paused, SchedulerCallback callback);

    void unschedule(const std::string& key, Ref* target);
    void unscheduleUpdate(Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const Ref* target) const;
    bool isUpdateScheduled(const Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // One frame: per-frame updates, then timers, with dt * time scale.
    void update(float dt);

private:
    struct Timer;
    struct TimerTarget;
    struct UpdateEntry;

    TimerTarget* findTimerTarget(const Ref* target) const;
    UpdateEntry* findUpdate(const Ref* target) const;
    Timer* findTimer(const TimerTarget* tt, const std::string& key) const;
    void advanceTimer(TimerTarget* tt, Timer* t, double dt);
    // Calls the timer once; false when the timer or its target is gone after it.
    bool fire(TimerTarget* tt, Timer* t, float dt);
    void removeTimer(TimerTarget* tt, Timer* t);
    void removeTimerTarget(TimerTarget* tt);
    void removeUpdate(UpdateEntry* e);
    void insertUpdate(std::unique_ptr<UpdateEntry> e);
    // An update entry, a spare one if there is one.
    std::unique_ptr<UpdateEntry> takeUpdateEntry();
    // Keeps a removed entry for a new one (or drops it when enough are kept).
    void spareUpdateEntry(std::unique_ptr<UpdateEntry> e);
    void purge();

    float _timeScale = 1.0f;
    bool _updating = false;
    bool _dirty = false;  // something awaits purge()
    uint64_t _tick = 0;

    std::vector<std::unique_ptr<UpdateEntry>> _updates;         // sorted by priority, stable
    std::vector<std::unique_ptr<UpdateEntry>> _pendingUpdates;  // added during an update
    std::unordered_map<const Ref*, UpdateEntry*> _updateByTarget;
    // Update entries and map entries of targets gone, kept for new ones (a
    // burst of new nodes with per-frame updates then allocates nothing).
    static constexpr std::size_t kSpareUpdates = 512;
    std::vector<std::unique_ptr<UpdateEntry>> _spareUpdates;
    std::vector<std::unordered_map<const Ref*, UpdateEntry*>::node_type> _spareUpdateKeys;

    std::vector<std::unique_ptr<TimerTarget>> _timerTargets;  // in order of first scheduling
    std::unordered_map<const Ref*, TimerTarget*> _timerByTarget;
};

}  // namespace engine
