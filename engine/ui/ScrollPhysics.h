#pragma once
// The motion of a scrolled container, as plain numbers: a scroll view feeds
// it finger moves and frame steps and places its container where it says.
// Positions are the container's; `bounds` are the positions it may rest at.
//
//   - drag: the container follows the finger along the scroll axes; past an
//     end it moves half as far when bouncing is on and stops at the end
//     otherwise;
//   - release: with inertia on, the speed of the last 0.1 s of moves carries
//     on as a fling whose speed decays by e^(-4 t) (far faster past an end)
//     until it drops under 10 points a second; a container left past an end
//     eases back to it in 0.3 s (bounce);
//   - scrollTo: a move to a target in a given time, eased out or linear.
// Everything advances only in step(), by the time given, so it is exact on
// the frame clock.
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
namespace ui {

class ScrollPhysics {
public:
    enum class Motion { IDLE, DRAGGING, FLING, BOUNCE, AUTO };

    struct Config {
        float decelerationRate = 4;   // 1/s: the fling speed decays by e^(-rate t)
        float outOfBoundsRate = 25;   // 1/s, past an end
        float stopSpeed = 10;         // points/s: a slower fling ends
        float maxSpeed = 6000;        // points/s
        float bounceDuration = 0.3f;  // s
        float rubberBand = 0.5f;      // share of a drag that moves the container past an end
        float velocityWindow = 0.1f;  // s of moves that set the fling speed
    };

    ScrollPhysics() = default;
    explicit ScrollPhysics(const Config& config) : _config(config) {}

    const Config& config() const { return _config; }
    // The lowest and highest resting positions (min <= max on each axis).
    void setBounds(const Vec2& min, const Vec2& max);
    const Vec2& minPosition() const { return _min; }
    const Vec2& maxPosition() const { return _max; }
    void setAxes(bool horizontal, bool vertical);
    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }
    void setInertiaEnabled(bool enabled) { _inertia = enabled; }
    bool isInertiaEnabled() const { return _inertia; }

    Vec2 clamp(const Vec2& position) const;
    bool isOutOfBounds(const Vec2& position) const { return clamp(position) != position; }

    // A finger went down at `time` (seconds): any motion stops.
    void press(double time);
    // The finger moved by `delta`: the container's new position.
    Vec2 drag(const Vec2& position, const Vec2& delta, double time);
    // The finger lifted: fling, bounce back or rest.
    void release(const Vec2& position, double time);
    // Moves to `target` (clamped) in `duration` seconds; 0 or less: at the next step.
    void scrollTo(const Vec2& from, const Vec2& target, float duration, bool attenuated);
    void stop();

    // Advances the motion by `dt` seconds; the container's new position.
    Vec2 step(const Vec2& position, float dt);

    Motion motion() const { return _motion; }
    bool isMoving() const { return _motion == Motion::FLING || _motion == Motion::BOUNCE || _motion == Motion::AUTO; }
    const Vec2& velocity() const { return _velocity; }

private:
    struct Sample {
        Vec2 delta;
        double time;
    };
    Vec2 mask(const Vec2& v) const { return Vec2(_horizontal ? v.x : 0, _vertical ? v.y : 0); }
    void startBounce(const Vec2& position);
    void startTimed(Motion motion, const Vec2& from, const Vec2& to, float duration, bool eased);

    Config _config;
    Vec2 _min, _max;
    bool _horizontal = false, _vertical = true;
    bool _bounce = true, _inertia = true;

    Motion _motion = Motion::IDLE;
    std::vector<Sample> _samples;
    Vec2 _velocity;
    // Timed moves (bounce, scrollTo).
    Vec2 _from, _to;
    float _elapsed = 0, _duration = 0;
    bool _eased = true;
};

}  // namespace ui
}  // namespace engine
