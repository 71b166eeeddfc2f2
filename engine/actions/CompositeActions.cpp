/*
 * Runs actions inside other actions by translating time for them. Sequence, Spawn and Repeat
 * receive a fraction t of their own duration, turn it into seconds or rounds, and hand the inner
 * action a fraction of its own duration; RepeatForever and Speed pass on seconds through step()
 * instead. In the first three, an inner action goes through startWithTarget(), updates ending in
 * update(1), and then stop(). Their counters and flags record which inner actions are still
 * running, so that an early stop() reaches just those.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Progress reaches the composites as a float fraction; a part whose end lies
// within this many seconds of the current time counts as finished, so that
// a call-back at 0.5 s fires on the 30th frame of 1/60 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// --- Sequence -----------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAction<Sequence>([&](Sequence* s) { return s->init(actions); });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // The whole list is checked before the first retain(), so a rejected list leaves nothing
    // retained and _parts empty.
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Sequence: null action in the list");
            return false;
        }
    }
    if (actions.empty()) {
        log("Sequence: no actions");
        return false;
    }
    // The sum is kept in double, and the end of one part is the start of the next. Durations 0.5,
    // 0 and 1 give the ends 0.5, 0.5 and 1.5, so a zero-length part starts and ends at the same
    // moment.
    double total = 0;
    _parts.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        a->retain();
        total += a->getDuration();
        _parts.push_back(Part{a, total});
    }
    return ActionInterval::initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
    for (Part& p : _parts) p.action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

// One call may finish several parts. With the ends 0.5, 0.5 and 1.5 and a first call at now = 1,
// the first two parts are started, updated to 1 and stopped in order, then the third starts and
// gets (1 - 0.5) / (1.5 - 0.5) = 0.5.
void Sequence::update(float t) {
    if (!_target) return;
    // At t >= 1 the remaining parts are run to their end whatever the clock says, because
    // _duration was rounded to float and now may fall short of the last end.
    const bool finishing = t >= 1;
    const double now = static_cast<double>(t) * _duration;
    while (_current < _parts.size()) {
        const Part& part = _parts[_current];
        const double start = _current == 0 ? 0 : _parts[_current - 1].end;
        // Reached when t is negative or lower than in an earlier call: the current part waits
        // until time returns to its start, and finished parts are not reopened.
        if (!finishing && now + kTimeEpsilon < start) break;
        if (!_currentStarted) {
            part.action->startWithTarget(_target);
            _currentStarted = true;
        }
        if (finishing || now + kTimeEpsilon >= part.end) {
            part.action->update(1);
            part.action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        // The divisor is above zero here, since now + kTimeEpsilon is at least start and below
        // part.end. A zero-length part has already been finished by the branch above.
        part.action->update(static_cast<float>((now - start) / (part.end - start)));
        break;
    }
}

// Just the part in progress needs stopping: earlier ones were stopped as they finished, and later
// ones were never started.
void Sequence::stop() {
    if (_currentStarted && _current < _parts.size()) _parts[_current].action->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& p : _parts) copies.push_back(p.action->clone());
    return create(copies);
}

// Plays the reversed parts in the opposite order. One part without a reverse, such as a ScaleBy
// with a zero factor, makes the whole result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn --------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAction<Spawn>([&](Spawn* s) { return s->init(actions); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Spawn: null action in the list");
            return false;
        }
        _actions.pushBack(a);
        longest = std::max(longest, a->getDuration());
    }
    if (_actions.empty()) {
        log("Spawn: no actions");
        return false;
    }
    // Flags share their index with _actions, so both must keep the same size and order.
    _finished.assign(_actions.size(), false);
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::update(float t) {
    if (!_target) return;
    const bool finishing = t >= 1;
    const double now = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // A finished part is left alone, so it doesn't write its end value over later changes to
        // the target.
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions.at(i);
        const double d = a->getDuration();
        if (finishing || now + kTimeEpsilon >= d) {
            a->update(1);
            a->stop();
            _finished[i] = true;
        } else {
            a->update(static_cast<float>(now / d));
        }
    }
}

// Parts that ended early have had their stop() in update() and must not get a second one.
void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) _actions.at(i)->stop();
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat -------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return makeAction<Repeat>([&](Repeat* r) { return r->init(action, times); });
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat: no action");
        return false;
    }
    action->retain();
    _inner = action;
    _times = times;
    return ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() { safeRelease(_inner); }

// From here on the inner action is running exactly while _completed < _times; update() and stop()
// rely on that. With _times at 0 it is never started.
void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

// Measures progress in rounds. With 3 times and t = 0.5, cycles is 1.5: the first round is closed
// with update(1) and stop(), the inner action starts again and gets 0.5. A large jump in t closes
// several rounds in one call.
void Repeat::update(float t) {
    if (!_target) return;
    const bool finishing = t >= 1;
    const double cycles = static_cast<double>(t) * _times;
    const double inner = _inner->getDuration();
    // The tolerance in seconds becomes a share of one round: for an inner action of 0.5 s it is
    // 2e-6. A zero duration gets no slack, which avoids dividing by zero.
    const double slack = inner > 0 ? kTimeEpsilon / inner : 0;
    while (_completed < _times && (finishing || cycles + slack >= _completed + 1.0)) {
        _inner->update(1);
        _inner->stop();
        ++_completed;
        // Restarted at once, so that the rest of cycles falls into the new round; after the last
        // round it stays stopped.
        if (_completed < _times) _inner->startWithTarget(_target);
    }
    if (_completed < _times) _inner->update(static_cast<float>(cycles - _completed));
}

void Repeat::stop() {
    if (_completed < _times) _inner->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return Repeat::create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? Repeat::create(r, _times) : nullptr;
}

// --- RepeatForever ------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAction<RepeatForever>([&](RepeatForever* r) { return r->init(action); });
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action");
        return false;
    }
    action->retain();
    _inner = action;
    // The duration plays no part in ending this action, since isDone() is overridden to return
    // false.
    return ActionInterval::initWithDuration(0);
}

RepeatForever::~RepeatForever() { safeRelease(_inner); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// Drives the inner action by seconds and restarts it when it is done, so an inner action that
// reads its start values from the target continues from where the last round left it.
void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    // Carry the time past the end into the next round, as often as needed.
    for (int rounds = 0; _inner->isDone() && _target && rounds < 1000; ++rounds) {
        // Must be read before the restart below. With 1.25 s elapsed of a 1 s action, over is 0.25
        // and the new round steps by that much, which keeps the rhythm independent of the frame
        // rate.
        const double over = _inner->getElapsed() - _inner->getDuration();
        _inner->startWithTarget(_target);
        // A zero-length inner action would be done again at once, so it gets one restart per step.
        if (_inner->getDuration() <= 0) break;
        _inner->step(static_cast<float>(std::max(0.0, over)));
    }
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

// --- Speed --------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    return makeAction<Speed>([&](Speed* s) { return s->init(action, speed); });
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) {
        log("Speed: no action");
        return false;
    }
    action->retain();
    _inner = action;
    _speed = speed;
    return true;
}

Speed::~Speed() { safeRelease(_inner); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

// Scales the time and leaves all counting to the inner action. At speed 2, a dt of 0.1 s advances
// it by 0.2 s.
void Speed::step(float dt) { _inner->step(dt * _speed); }

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

bool Speed::isDone() const { return _inner->isDone(); }

Speed* Speed::clone() const { return Speed::create(_inner->clone(), _speed); }

// The pace is kept and just the inner action is reversed; null means that it has no reverse.
Speed* Speed::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? Speed::create(r, _speed) : nullptr;
}

}  // namespace engine
