/*
 * Turns a level number into the values a run starts with, and computes the geometry of pins, pulse
 * and fan. The level functions share one table lookup, and setupLevel() gathers their results. The
 * geometry keeps no state: attachPoint() goes through onCircle(), firstHit() compares boxes such
 * as pinBox() makes, and pulseFraction() yields the progress that pulsePosition() and
 * pulsePinScale() take.
 */
#include "games/wheel/JfczRules.h"

#include <cmath>

namespace wheel {

namespace {

// The remainder of `level` modulo `modulus` in 0 … modulus − 1, also for
// negative levels.
int remainderOf(int level, int modulus) {
    // The % operator keeps the sign of the level: −1 % 3 is −1, which becomes 2. The modulus must
    // be at least 1.
    const int r = level % modulus;
    return r < 0 ? r + modulus : r;
}

// Rule order matters: for the black scale, level 105 meets the multiples-of-5 rule first and gets
// 2.0, 106 falls through to 1.9, and 60 meets no rule and gets the fallback 0.
template <class T>
T lookup(const LevelTable<T>& table, int level) {
    for (std::size_t i = 0; i < table.count; ++i) {
        const LevelRule<T>& rule = table.rules[i];
        if (level >= rule.first && level <= rule.last && remainderOf(level, rule.modulus) == rule.remainder)
            return rule.value;
    }
    return table.fallback;
}

}  // namespace

int launchBlackNum(int level) { return lookup(kLaunchBlackNumTable, level); }
int speed(int level) { return lookup(kSpeedTable, level); }
int direction(int level) { return lookup(kDirectionTable, level); }
int startNums(int level) { return lookup(kStartNumsTable, level); }
int BallType(int level) { return lookup(kBallTypeTable, level); }
float blackScale(int level) { return lookup(kBlackScaleTable, level); }
FanAngles fanOf(int level) { return lookup(kFanTable, level); }

LevelSetup setupLevel(int level, float angle) {
    LevelSetup s;
    s.level = level;
    s.launches = launchBlackNum(level);
    s.startCount = startNums(level);
    s.kind = BallType(level);
    // Level 61 leaves 1 modulo 3, so it is of kind 3 and pulses by 1.5.
    s.pulse = s.kind == 3 ? blackScale(level) : 0;
    s.speed = static_cast<float>(speed(level));
    s.angle = angle;
    // Level 2, for example, starts with speed −10 and angle −30.
    if (direction(level) == 0) {
        s.speed = -s.speed;
        s.angle = -s.angle;
    }
    s.fan = fanOf(level);
    return s;
}

float wheelRadius(float windowHeight) { return windowHeight * 0.5f - windowHeight / 3; }

std::vector<float> startPinAngles(int kind, int count) {
    std::vector<float> angles;
    float angle = 0;
    for (int i = 0; i < count; ++i) {
        angles.push_back(angle);
        switch (kind) {
            case 1: angle += 60; break;
            // With 6 pins the step after pin 2 is 189 − 27 = 162, which gives 0, 13, 26 and then
            // 188, 201, 214.
            case 2: angle += i == count / 2 - 1 ? static_cast<float>(189 - 9 * (count / 2)) : 13; break;
            case 3: angle += 360.0f / static_cast<float>(count); break;
            default: angle += 13; break;
        }
    }
    return angles;
}

engine::Vec2 onCircle(const engine::Vec2& centre, float radius, float degrees) {
    const float r = engine::degreesToRadians(degrees);
    return centre + engine::Vec2(std::cos(r), std::sin(r)) * radius;
}

float attachAngle(float rotation) { return 270 + rotation; }

engine::Vec2 attachPoint(const engine::Vec2& wheelCentre, float radius, float rotation) {
    return onCircle(wheelCentre, radius, attachAngle(rotation));
}

float pulseFraction(float seconds) {
    const float period = 2 * kPulseHalfSeconds;
    // 4.5 s is on the way back: (6 − 4.5) / 3 = 0.5. fmod keeps the sign, so a negative time is
    // moved up by one period.
    float t = std::fmod(seconds, period);
    if (t < 0) t += period;
    return t <= kPulseHalfSeconds ? t / kPulseHalfSeconds : (period - t) / kPulseHalfSeconds;
}

engine::Vec2 pulseInnerPoint(const engine::Vec2& place, const engine::Vec2& centre) {
    return place * kPulseInner + centre * (1 - kPulseInner);
}

engine::Vec2 pulsePosition(const engine::Vec2& place, const engine::Vec2& centre, float fraction) {
    return place + (pulseInnerPoint(place, centre) - place) * fraction;
}

// A pulse of 1.8 takes the scale from 0.5 through 0.7 halfway to 0.9 at the inner point.
float pulsePinScale(float pulse, float fraction) { return kPinScale * (1 + (pulse - 1) * fraction); }

engine::Rect pinBox(const engine::Vec2& position, const engine::Size& picture, float scale) {
    const engine::Size size = picture * scale;
    return engine::Rect(position.x - size.width / 2, position.y - size.height / 2, size.width, size.height);
}

// The lowest index wins, not the nearest pin; an empty list gives −1.
int firstHit(const engine::Rect& newPin, const std::vector<engine::Rect>& wheelPins) {
    for (std::size_t i = 0; i < wheelPins.size(); ++i)
        if (newPin.intersectsRect(wheelPins[i])) return static_cast<int>(i);
    return -1;
}

std::vector<engine::Vec2> fanPolygon(const engine::Vec2& centre, float radius, float startRadians, float sweepRadians,
                                     int segments, float scaleX, float scaleY) {
    std::vector<engine::Vec2> points;
    // Also keeps the step below from dividing by zero.
    if (segments < 1) return points;
    points.push_back(centre);
    const float step = sweepRadians / static_cast<float>(segments);
    for (int i = 0; i < segments - 1; ++i) {
        const float a = startRadians + static_cast<float>(i) * step;
        points.emplace_back(centre.x + radius * scaleX * std::cos(a), centre.y + radius * scaleY * std::sin(a));
    }
    return points;
}

}  // namespace wheel
