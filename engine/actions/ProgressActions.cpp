/*
 * Moves a progress timer's percentage in a straight line over the action's duration.
 * startWithTarget looks up the timer once, and update then writes start + (end - start) * t to it,
 * so 20 to 80 at t = 0.25 gives 35. ProgressTo reads its start from the timer, while
 * ProgressFromTo has both ends fixed at creation.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {
namespace {

ProgressTimer* asTimer(Node* target) {
    // Null for a null target too, but that case is not logged.
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (target && !timer) log("ProgressTo: the target is not a progress timer; nothing changes");
    return timer;
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    return makeAction<ProgressTo>([&](ProgressTo* a) { return a->initWithDuration(duration, percent); });
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    _to = percent;
    return ActionInterval::initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = asTimer(target);
    // Read again on each start, so a rerun or a clone begins at whatever the timer shows then.
    if (_timer) _from = _timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (_timer && _target) _timer->setPercentage(_from + (_to - _from) * t);
}

ProgressTo* ProgressTo::clone() const { return ProgressTo::create(_duration, _to); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return makeAction<ProgressFromTo>(
        [&](ProgressFromTo* a) { return a->initWithDuration(duration, fromPercent, toPercent); });
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercent, float toPercent) {
    _from = fromPercent;
    _to = toPercent;
    return ActionInterval::initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = asTimer(target);
}

void ProgressFromTo::update(float t) {
    if (_timer && _target) _timer->setPercentage(_from + (_to - _from) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return ProgressFromTo::create(_duration, _from, _to); }

ProgressFromTo* ProgressFromTo::reverse() const { return ProgressFromTo::create(_duration, _to, _from); }

}  // namespace engine
