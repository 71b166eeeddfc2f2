/*
 * Works out where scrolled content should be, without keeping its current position: callers pass
 * that in and use the one returned. A touch runs press, drag and release, after which repeated
 * calls to step play a fling, a bounce or a timed scroll until the motion is IDLE. _motion picks
 * the branch, and a fling that ends outside the bounds turns into a bounce.
 */
#include "engine/ui/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

namespace {

constexpr double kShortestSpan = 1.0 / 60;

float clampAxis(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// One axis of a drag: the part of the move that goes further past an end is
// scaled by `band` (0: stops at the end).
float dragAxis(float position, float delta, float lo, float hi, float band) {
    // With lo 0, band 0.5 and a move of -30 from 10, the first 10 count in full and the other 20
    // by half, giving -10. Moves from outside back towards the range are not scaled.
    float target = position + delta;
    if (delta < 0 && target < lo) {
        const float inside = std::max(0.0f, position - lo);
        const float past = -delta - inside;
        target = position - inside - past * band;
        if (position < lo) target = position + delta * band;
    } else if (delta > 0 && target > hi) {
        const float inside = std::max(0.0f, hi - position);
        const float past = delta - inside;
        target = position + inside + past * band;
        if (position > hi) target = position + delta * band;
    }
    return target;
}

}  // namespace

void ScrollPhysics::setBounds(const Vec2& min, const Vec2& max) {
    // Sorted per axis, since the clamping and the fling's range test need min to be no greater
    // than max.
    _min = Vec2(std::min(min.x, max.x), std::min(min.y, max.y));
    _max = Vec2(std::max(min.x, max.x), std::max(min.y, max.y));
}

void ScrollPhysics::setAxes(bool horizontal, bool vertical) {
    _horizontal = horizontal;
    _vertical = vertical;
}

Vec2 ScrollPhysics::clamp(const Vec2& p) const {
    return Vec2(clampAxis(p.x, _min.x, _max.x), clampAxis(p.y, _min.y, _max.y));
}

void ScrollPhysics::press(double) {
    _motion = Motion::DRAGGING;
    _samples.clear();
    _velocity = Vec2::ZERO;
}

Vec2 ScrollPhysics::drag(const Vec2& position, const Vec2& delta, double time) {
    if (_motion != Motion::DRAGGING) press(time);
    const Vec2 d = mask(delta);
    const float band = _bounce ? _config.rubberBand : 0;
    Vec2 next(dragAxis(position.x, d.x, _min.x, _max.x, band), dragAxis(position.y, d.y, _min.y, _max.y, band));
    // A zero band stops moves at the end but can leave a position that was already outside where
    // it is; the clamp brings it in.
    if (!_bounce) next = clamp(next);
    // Records the move really made, after the band is applied, so a pull past the end yields a
    // slower fling.
    _samples.push_back({next - position, time});
    // Only the recent moves matter.
    while (_samples.size() > 64) _samples.erase(_samples.begin());
    return next;
}

void ScrollPhysics::release(const Vec2& position, double time) {
    _velocity = Vec2::ZERO;
    if (_inertia && !_samples.empty()) {
        Vec2 sum;
        double earliest = time;
        for (const Sample& s : _samples) {
            if (s.time < time - _config.velocityWindow) continue;
            sum += s.delta;
            earliest = std::min(earliest, s.time);
        }
        // Moves of one frame span at least one frame.
        const double span = std::max(kShortestSpan, time - earliest + kShortestSpan);
        // Three moves of 10, spaced 1/60 s apart with the last at the moment of release, sum to 30
        // over 3/60 s: a speed of 600.
        _velocity = sum / static_cast<float>(span);
        const float speed = _velocity.length();
        if (speed > _config.maxSpeed) _velocity = _velocity * (_config.maxSpeed / speed);
    }
    _samples.clear();
    if (_velocity.length() > _config.stopSpeed) {
        _motion = Motion::FLING;
    } else if (isOutOfBounds(position)) {
        startBounce(position);
    } else {
        _motion = Motion::IDLE;
    }
}

void ScrollPhysics::scrollTo(const Vec2& from, const Vec2& target, float duration, bool attenuated) {
    startTimed(Motion::AUTO, from, clamp(target), duration, attenuated);
}

void ScrollPhysics::stop() {
    _motion = Motion::IDLE;
    _velocity = Vec2::ZERO;
    _samples.clear();
}

void ScrollPhysics::startBounce(const Vec2& position) {
    startTimed(Motion::BOUNCE, position, clamp(position), _config.bounceDuration, true);
}

void ScrollPhysics::startTimed(Motion motion, const Vec2& from, const Vec2& to, float duration, bool eased) {
    _motion = motion;
    _from = from;
    _to = to;
    _elapsed = 0;
    // A negative duration becomes 0, which makes the next step jump to the target.
    _duration = std::max(0.0f, duration);
    _eased = eased;
    _velocity = Vec2::ZERO;
}

Vec2 ScrollPhysics::step(const Vec2& position, float dt) {
    if (dt < 0 || !std::isfinite(dt)) dt = 0;
    switch (_motion) {
        case Motion::IDLE:
        case Motion::DRAGGING:
            return position;
        case Motion::FLING: {
            Vec2 next = position;
            float* p[2] = {&next.x, &next.y};
            float* v[2] = {&_velocity.x, &_velocity.y};
            const float lo[2] = {_min.x, _min.y}, hi[2] = {_max.x, _max.y};
            for (int a = 0; a < 2; ++a) {
                const bool out = *p[a] < lo[a] || *p[a] > hi[a];
                const float rate = out ? _config.outOfBoundsRate : _config.decelerationRate;
                // Speed decays exponentially and the move is its exact integral, so the result
                // does not depend on frame length while the rate stays the same. At rate 2, speed
                // 100 and dt 0.5 the position moves about 31.6 and the speed drops to about 36.8.
                // The rate must not be 0, as the move is divided by it.
                const float decay = std::exp(-rate * dt);
                *p[a] += *v[a] * (1 - decay) / rate;
                *v[a] *= decay;
                // Without bounce an axis stops dead at its end while the other goes on.
                if (!_bounce && (*p[a] < lo[a] || *p[a] > hi[a])) {
                    *p[a] = clampAxis(*p[a], lo[a], hi[a]);
                    *v[a] = 0;
                }
            }
            if (_velocity.length() <= _config.stopSpeed) {
                if (isOutOfBounds(next)) {
                    startBounce(next);
                } else {
                    _motion = Motion::IDLE;
                    _velocity = Vec2::ZERO;
                }
            }
            return next;
        }
        case Motion::BOUNCE:
        case Motion::AUTO: {
            _elapsed += dt;
            const float t = _duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f;
            // Eased motion starts fast and slows down: halfway through the time it has covered
            // 0.875 of the way.
            const float k = _eased ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
            if (t >= 1) {
                _motion = Motion::IDLE;
                return _to;
            }
            return _from + (_to - _from) * k;
        }
    }
    return position;
}

}  // namespace ui
}  // namespace engine
