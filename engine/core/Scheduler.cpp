/*
 * Runs per-frame callbacks and keyed timers for Ref targets, found through maps keyed by the
 * target's address. A frame goes through update(): purge, per-frame entries, timers, purge again.
 * Callbacks may schedule or unschedule anything meanwhile, so removal only marks an object and
 * purge() later takes it out of its list; the raw pointers held by the running loops stay valid
 * until then. New per-frame entries wait in a pending list, and new timers are held back by their
 * tick stamp. The lists do not retain targets, so a target must be unscheduled before its memory
 * goes.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace engine {
namespace {
// Tolerance for comparing accumulated frame times with intervals, so that a
// 0.5 s timer fires on the 30th frame of 1/60 s despite float rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// One keyed callback. `repeat` counts the calls after the first, so the timer ends once
// timesExecuted exceeds it.
struct Scheduler::Timer {
    // Fields read every frame come first.
    bool removed = false;
    // True while the callback executes; it must not be overwritten or cleared then, so a
    // replacement goes to `pending`.
    bool running = false;
    // Set when the callback reschedules its own key; fire() clears it and ends this frame's work
    // on the timer.
    bool rearmed = false;
    // True until the initial delay has run out; `elapsed` is measured against `delay` first and
    // against `interval` afterwards.
    bool useDelay = false;
    unsigned int timesExecuted = 0;
    unsigned int repeat = 0;
    // Value of _tick at scheduling. update() raises _tick before running timers, so a timer
    // scheduled in tick 6 is skipped in that tick and advanced in tick 7.
    uint64_t born = 0;
    double elapsed = 0;
    double interval = 0;
    double delay = 0;
    SchedulerCallback callback;
    std::unique_ptr<SchedulerCallback> pending;  // replacement given while the callback runs
    std::string key;
};

// The timers of one target, which share one pause flag. It is removed as a whole when `live`
// reaches 0.
struct Scheduler::TimerTarget {
    Ref* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::size_t live = 0;  // timers not removed
    std::vector<std::unique_ptr<Timer>> timers;
};

// The per-frame callback of one target. As with timers, a callback replaced while it runs is
// parked in `pending` until it returns.
struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool removed = false;
    bool running = false;
    SchedulerCallback callback;
    SchedulerCallback pending;
    bool hasPending = false;
};

// Defined here because destroying the unique_ptr members needs the complete nested types, which
// the header only declares.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TimerTarget* Scheduler::findTimerTarget(const Ref* target) const {
    // Skips the hash lookup for targets with nothing scheduled. This relies on _managerEntries
    // going up and down with every map entry.
    if (!target || !target->hasManagerEntries()) return nullptr;
    auto it = _timerByTarget.find(target);
    return it == _timerByTarget.end() ? nullptr : it->second;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const Ref* target) const {
    if (!target || !target->hasManagerEntries()) return nullptr;
    auto it = _updateByTarget.find(target);
    return it == _updateByTarget.end() ? nullptr : it->second;
}

Scheduler::Timer* Scheduler::findTimer(const TimerTarget* tt, const std::string& key) const {
    if (!tt) return nullptr;
    for (const auto& t : tt->timers) {
        // Removed timers stay in the list until purge(), so a key that was just unscheduled can be
        // scheduled anew beside its old timer.
        if (!t->removed && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) {
        log("Scheduler: schedule \"%s\" refused: no target or no callback", key.c_str());
        return;
    }
    TimerTarget* tt = findTimerTarget(target);
    if (!tt) {
        auto fresh = std::make_unique<TimerTarget>();
        fresh->target = target;
        // `paused` counts only for the target's first timer; later ones take on the pause state
        // the target already has.
        fresh->paused = paused;
        tt = fresh.get();
        _timerTargets.push_back(std::move(fresh));
        _timerByTarget[target] = tt;
        ++target->_managerEntries;
    }
    // Tiny and negative intervals become 0, the once-per-frame case, which keeps the catch-up loop
    // in advanceTimer from spinning.
    double iv = interval > kTimeEpsilon ? interval : 0.0;
    if (Timer* t = findTimer(tt, key)) {
        t->interval = iv;
        t->repeat = repeat;
        t->delay = delay;
        if (t->running) {
            // Rescheduled from its own callback: start again from this call.
            t->pending = std::make_unique<SchedulerCallback>(std::move(callback));
            t->rearmed = true;
            t->timesExecuted = 0;
            t->elapsed = 0;
            t->useDelay = delay > 0;
            t->born = _tick;
        } else {
            t->callback = std::move(callback);
            // A timer that has already fired does not wait for a delay again. One that has not is
            // measured with the time it already has: at 0.3 s elapsed, a new delay of 1 s leaves
            // 0.7 s.
            if (t->timesExecuted == 0) t->useDelay = delay > 0;
        }
        return;
    }
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->callback = std::move(callback);
    t->interval = iv;
    t->repeat = repeat;
    t->delay = delay;
    t->useDelay = delay > 0;
    t->born = _tick;
    tt->timers.push_back(std::move(t));
    ++tt->live;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> e) {
    // Finds the place behind all entries of equal priority, so these run in the order they were
    // added: a new 0 in {0, 0, 5} goes to index 2.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), e->priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& x) { return p < x->priority; });
    _updates.insert(pos, std::move(e));
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, SchedulerCallback callback) {
    if (!target || !callback) {
        log("Scheduler: scheduleUpdate refused: no target or no callback");
        return;
    }
    if (UpdateEntry* e = findUpdate(target)) {
        // With the same priority the entry keeps its place and its pause state, and `paused` is
        // ignored. Another priority means a new entry, which takes `paused` as given.
        if (e->priority == priority) {
            if (e->running) {
                e->pending = std::move(callback);
                e->hasPending = true;
            } else {
                e->callback = std::move(callback);
            }
            return;
        }
        // Must come before the new entry is registered, since it frees the target's slot in the
        // map.
        removeUpdate(e);
    }
    std::unique_ptr<UpdateEntry> e = takeUpdateEntry();
    e->target = target;
    e->priority = priority;
    e->paused = paused;
    e->callback = std::move(callback);
    ++target->_managerEntries;
    if (_spareUpdateKeys.empty()) {
        _updateByTarget.emplace(target, e.get());
    } else {
        // Reuses a map node extracted earlier by giving it a new key and value, which saves
        // allocating one.
        auto key = std::move(_spareUpdateKeys.back());
        _spareUpdateKeys.pop_back();
        key.key() = target;
        key.mapped() = e.get();
        _updateByTarget.insert(std::move(key));
    }
    // Inserting into _updates now would shift entries under the index of the running loop, and one
    // could run twice.
    if (_updating) {
        _pendingUpdates.push_back(std::move(e));
        _dirty = true;
    } else {
        insertUpdate(std::move(e));
    }
}

// Removal only marks: the entries are dropped by purge(), outside any
// update, so that callbacks may unschedule anything while a frame runs.
void Scheduler::removeTimer(TimerTarget* tt, Timer* t) {
    if (t->removed) return;
    t->removed = true;
    // A running callback cannot be destroyed under its own feet; it goes with the timer in
    // purge().
    if (!t->running) t->callback = nullptr;
    t->pending.reset();
    _dirty = true;
    if (--tt->live == 0) removeTimerTarget(tt);
}

void Scheduler::removeTimerTarget(TimerTarget* tt) {
    if (tt->removed) return;
    tt->removed = true;
    tt->live = 0;
    for (auto& t : tt->timers) {
        if (t->removed) continue;
        t->removed = true;
        if (!t->running) t->callback = nullptr;
        t->pending.reset();
    }
    auto it = _timerByTarget.find(tt->target);
    if (it != _timerByTarget.end() && it->second == tt) {
        // Writes to the target itself, which therefore must still be alive when it is unscheduled.
        --it->first->_managerEntries;
        _timerByTarget.erase(it);
    }
    _dirty = true;
}

void Scheduler::removeUpdate(UpdateEntry* e) {
    if (e->removed) return;
    e->removed = true;
    if (!e->running) e->callback = nullptr;
    e->pending = nullptr;
    e->hasPending = false;
    auto it = _updateByTarget.find(e->target);
    if (it != _updateByTarget.end() && it->second == e) {
        --it->first->_managerEntries;
        if (_spareUpdateKeys.size() < kSpareUpdates) {
            _spareUpdateKeys.push_back(_updateByTarget.extract(it));
        } else {
            _updateByTarget.erase(it);
        }
    }
    _dirty = true;
}

std::unique_ptr<Scheduler::UpdateEntry> Scheduler::takeUpdateEntry() {
    if (_spareUpdates.empty()) return std::make_unique<UpdateEntry>();
    std::unique_ptr<UpdateEntry> e = std::move(_spareUpdates.back());
    _spareUpdates.pop_back();
    return e;
}

void Scheduler::spareUpdateEntry(std::unique_ptr<UpdateEntry> e) {
    // Past the limit the entry is simply destroyed on return.
    if (_spareUpdates.size() >= kSpareUpdates) return;
    // What the callbacks hold goes now, as it would with the entry.
    *e = UpdateEntry();
    _spareUpdates.push_back(std::move(e));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    TimerTarget* tt = findTimerTarget(target);
    if (Timer* t = findTimer(tt, key)) removeTimer(tt, t);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    if (UpdateEntry* e = findUpdate(target)) removeUpdate(e);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (TimerTarget* tt = findTimerTarget(target)) removeTimerTarget(tt);
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (std::size_t i = 0; i < _timerTargets.size(); ++i) removeTimerTarget(_timerTargets[i].get());
    for (std::size_t i = 0; i < _updates.size(); ++i) removeUpdate(_updates[i].get());
    for (std::size_t i = 0; i < _pendingUpdates.size(); ++i) removeUpdate(_pendingUpdates[i].get());
    // Does nothing inside an update; the entries are marked by then, and that update purges at its
    // end.
    purge();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(findTimerTarget(target), key) != nullptr;
}

bool Scheduler::isUpdateScheduled(const Ref* target) const { return findUpdate(target) != nullptr; }

void Scheduler::pauseTarget(Ref* target) {
    if (TimerTarget* tt = findTimerTarget(target)) tt->paused = true;
    if (UpdateEntry* e = findUpdate(target)) e->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TimerTarget* tt = findTimerTarget(target)) tt->paused = false;
    if (UpdateEntry* e = findUpdate(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    // When the target has timers their flag decides; the per-frame entry is asked only otherwise.
    if (TimerTarget* tt = findTimerTarget(target)) return tt->paused;
    const UpdateEntry* e = findUpdate(target);
    return e && e->paused;
}

bool Scheduler::fire(TimerTarget* tt, Timer* t, float dt) {
    // Counted before the call, so that a reschedule from inside the callback can set it back to 0.
    ++t->timesExecuted;
    Ref* target = tt->target;
    // Keeps the target alive if the callback drops the last other reference.
    target->retain();
    t->running = true;
    t->callback(dt);
    t->running = false;
    if (t->pending) {
        t->callback = std::move(*t->pending);
        t->pending.reset();
    }
    target->release();  // may destroy the target, which unschedules it
    const bool rearmed = t->rearmed;
    t->rearmed = false;
    // `t` and `tt` can still be read after a removal, because purge() waits for the end of the
    // update. False tells advanceTimer to leave the timer alone for this frame.
    if (rearmed || t->removed || tt->removed || tt->paused) return false;
    // With repeat = 2 the third call makes timesExecuted 3, and the timer goes after three calls.
    if (t->repeat != kRepeatForever && t->timesExecuted > t->repeat) {
        removeTimer(tt, t);
        return false;
    }
    return true;
}

void Scheduler::advanceTimer(TimerTarget* tt, Timer* t, double dt) {
    t->elapsed += dt;
    bool firedThisFrame = false;
    if (t->useDelay) {
        if (t->elapsed + kTimeEpsilon < t->delay) return;
        // The surplus counts towards the interval: a delay of 1 s reached at 1.25 s leaves 0.25 s,
        // enough for two more calls of a 0.1 s timer in this frame.
        t->elapsed -= t->delay;
        t->useDelay = false;
        if (!fire(tt, t, static_cast<float>(t->delay))) return;
        firedThisFrame = true;
    }
    if (t->interval <= 0) {
        // The delayed call already stands for this frame, so a timer with interval 0 is not called
        // twice.
        if (!firedThisFrame) {
            t->elapsed = 0;
            fire(tt, t, static_cast<float>(dt));
        }
        return;
    }
    while (t->elapsed + kTimeEpsilon >= t->interval) {
        // Subtracted before the call, so that an elapsed time reset by a reschedule in the
        // callback is not changed afterwards. From 0.25 s a 0.1 s timer fires twice and keeps 0.05
        // s.
        t->elapsed -= t->interval;
        if (!fire(tt, t, static_cast<float>(t->interval))) return;
    }
}

void Scheduler::update(float dt) {
    if (_updating) {
        log("Scheduler: update called from inside an update; ignored");
        return;
    }
    // Drops what was unscheduled between frames before the loops start.
    purge();
    _updating = true;
    ++_tick;
    const double scaled = static_cast<double>(dt) * _timeScale;

    for (std::size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry* e = _updates[i].get();
        // An earlier callback in this same loop may have removed or paused this entry.
        if (e->removed || e->paused) continue;
        Ref* target = e->target;
        target->retain();
        e->running = true;
        e->callback(static_cast<float>(scaled));
        e->running = false;
        if (e->hasPending) {
            e->callback = std::move(e->pending);
            e->pending = nullptr;
            e->hasPending = false;
        }
        target->release();
    }

    // Targets added during this update sit past `count` and wait a frame.
    const std::size_t count = _timerTargets.size();
    for (std::size_t i = 0; i < count; ++i) {
        TimerTarget* tt = _timerTargets[i].get();
        // The size is read again each time because a callback may add timers to this target. The
        // Timer objects stay put when the vector grows, as it holds only pointers to them.
        for (std::size_t j = 0; j < tt->timers.size(); ++j) {
            // Checked before each timer, since the one before may have paused or unscheduled the
            // whole target.
            if (tt->removed || tt->paused) break;
            Timer* t = tt->timers[j].get();
            if (t->removed || t->born >= _tick) continue;
            advanceTimer(tt, t, scaled);
        }
    }

    // Has to be cleared first, because purge() returns at once during an update.
    _updating = false;
    purge();
}

void Scheduler::purge() {
    if (_updating || !_dirty) return;
    // Cleared before the work, so a removal marked while purging leaves the flag set for the next
    // call.
    _dirty = false;
    for (auto& tt : _timerTargets) {
        // Removed targets are dropped whole below, together with their timers.
        if (tt->removed) continue;
        auto& v = tt->timers;
        v.erase(std::remove_if(v.begin(), v.end(), [](const std::unique_ptr<Timer>& t) { return t->removed; }),
                v.end());
    }
    _timerTargets.erase(std::remove_if(_timerTargets.begin(), _timerTargets.end(),
                                       [](const std::unique_ptr<TimerTarget>& tt) { return tt->removed; }),
                        _timerTargets.end());
    // The live ones keep their order; the removed ones are kept spare.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        if (_updates[i]->removed) {
            spareUpdateEntry(std::move(_updates[i]));
        } else {
            // Closes the gaps: with the second of three entries removed, the third moves to slot 1
            // and the list is cut to two.
            if (kept != i) _updates[kept] = std::move(_updates[i]);
            ++kept;
        }
    }
    _updates.resize(kept);
    if (!_pendingUpdates.empty()) {
        std::vector<std::unique_ptr<UpdateEntry>> pending;
        // Entries added during the update join the sorted list here; one removed again before it
        // ever ran goes straight to the spares.
        pending.swap(_pendingUpdates);
        for (auto& e : pending) {
            if (e->removed) {
                spareUpdateEntry(std::move(e));
            } else {
                insertUpdate(std::move(e));
            }
        }
    }
}

}  // namespace engine
