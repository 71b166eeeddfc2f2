/*
 * Forwards start, stop and update to a wrapped interval action, handing it ease(t) in place of t.
 * The wrapper keeps the time; the inner action is driven through update, and its own step is not
 * called here. Initialisation must succeed before start, stop or update, because these use the
 * inner action unchecked.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kOvershoot = 1.70158f;

// Four parabolas with one factor that meet at 1: the first ends at 7.5625 / 2.75^2 = 1 and the
// second starts at 0.25 + 0.75 = 1. The added constants are the low points of the later arcs.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("Ease: no action");
        return false;
    }
    // Held until the destructor. The duration is read once here, so changing the inner one later
    // does not affect the ease.
    action->retain();
    _inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() { safeRelease(_inner); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

float EaseIn::ease(float t) const { return std::pow(t, _param); }
float EaseOut::ease(float t) const { return std::pow(t, 1 / _param); }
// With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, _param);
    return 1 - 0.5f * std::pow(2 - t, _param);
}

float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

// Without the test, t = 0 would give 2^-10, about 0.001, instead of 0.
float EaseExponentialIn::ease(float t) const { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float EaseExponentialOut::ease(float t) const { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float EaseExponentialInOut::ease(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

// Negative until t is about 0.63: t = 0.5 gives about -0.088.
float EaseBackIn::ease(float t) const { return t * t * ((kOvershoot + 1) * t - kOvershoot); }
float EaseBackOut::ease(float t) const {
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}

float EaseBounceIn::ease(float t) const { return 1 - bounceOut(1 - t); }
float EaseBounceOut::ease(float t) const { return bounceOut(t); }

float EaseElasticIn::ease(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // This quarter-period shift puts the sine at a peak where t is 1, so the curve arrives at 1.
    const float s = _param / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / _param);
}
float EaseElasticOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = _param / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / _param) + 1;
}

float EaseQuadraticActionIn::ease(float t) const { return t * t; }
float EaseQuadraticActionOut::ease(float t) const { return -t * (t - 2); }

}  // namespace engine
