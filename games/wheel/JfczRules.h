#pragma once
// The wheel game's rules as numbers and geometry: the level table's six
// functions and the masking fan, where the start pins stand per layout kind,
// the wheel's tick, the point where a launched pin sticks, the pulse of the
// start pins, the box test between pins and the fan's polygon. Pure
// functions of plain values; the run of one level is JfczPlay, what the
// screens show is in JfczLook.h.
//
// Angles are in degrees unless a name says radians. On the wheel, a pin at
// angle θ stands at centre + R (cos θ, sin θ) in the wheel's own
// coordinates; the wheel's rotation turns it clockwise on the screen.
#include <vector>

#include "engine/base/Geometry.h"
#include "games/wheel/JfczLevelData.h"

namespace wheel {

constexpr int kLevelCount = 300;

// --- the level table (every level number, also below 1 and above 300) ---
int launchBlackNum(int level);
int speed(int level);
int direction(int level);
int startNums(int level);
int BallType(int level);
float blackScale(int level);
FanAngles fanOf(int level);

// What a run of a level starts with. `angle` is the wheel's angle before the
// level's direction: 30 in a new scene, the angle where the wheel stopped on
// a replay. Levels of direction 0 negate both speed and angle.
struct LevelSetup {
    int level = 1;
    int launches = 0;    // pins to launch
    int startCount = 0;  // pins already on the wheel
    int kind = 1;        // layout kind
    float pulse = 0;     // pulse scale of the start pins: only layout kind 3 pulses
    float speed = 0;     // degrees per tick, signed
    float angle = 0;     // the angle the first tick turns the wheel to
    FanAngles fan;
};
constexpr float kNewSceneAngle = 30;
LevelSetup setupLevel(int level, float angle = kNewSceneAngle);

// --- the wheel ---
constexpr float kTickSeconds = 0.1f;
constexpr float kWinSpeed = 40;  // degrees per tick once the last pin is on
// The radius of the pins' circle on a window H high: H/2 − H/3.
float wheelRadius(float windowHeight);

// The angles of the start pins of a layout kind: the first at 0, then the
// kind's step after each pin (kind 1: 60; kind 2: two clusters of 13° steps,
// 189 − 9·(count/2) after pin count/2 − 1; kind 3: 360/count; kind 4: 13).
std::vector<float> startPinAngles(int kind, int count);

// The point at angle θ on the circle of radius R about `centre`.
engine::Vec2 onCircle(const engine::Vec2& centre, float radius, float degrees);

// A launched pin sticks at the wheel's bottom point: in the wheel's own
// coordinates the angle 270° + rotation.
float attachAngle(float rotation);
engine::Vec2 attachPoint(const engine::Vec2& wheelCentre, float radius, float rotation);

// --- the pulse of layout kind 3 ---
// Each start pin moves over 3 s to 7/8 of the way from the wheel centre to
// its place and back, while its scale grows by the pulse scale and back.
constexpr float kPulseHalfSeconds = 3.0f;
constexpr float kPulseInner = 7.0f / 8.0f;
// How far into the pulse a pin is t seconds after it began: 0 at its place,
// 1 at the inner point, linear both ways.
float pulseFraction(float seconds);
// The point 7/8 of the way from the centre to `place`.
engine::Vec2 pulseInnerPoint(const engine::Vec2& place, const engine::Vec2& centre);
engine::Vec2 pulsePosition(const engine::Vec2& place, const engine::Vec2& centre, float fraction);
float pulsePinScale(float pulse, float fraction);

// --- pins and the box test ---
constexpr float kPinScale = 0.5f;     // a pin on the wheel or in the queue
constexpr float kNewPinScale = 0.4f;  // a pin while it is tested
// The axis-aligned box of a pin of picture size `picture` at `scale`
// centred on `position` (pins are never turned within the wheel).
engine::Rect pinBox(const engine::Vec2& position, const engine::Size& picture, float scale);
// The first box that the new pin's box meets (the engine's rectangle
// intersection, edges included), −1 for none.
int firstHit(const engine::Rect& newPin, const std::vector<engine::Rect>& wheelPins);

// --- colours ---
// Colour numbers 1 … 7 of a pin: magenta, blue, yellow, green, red, orange,
// grey.
constexpr int kColourCount = 7;

// --- the masking fan ---
constexpr float kDegreesToRadians = 0.017453292f;
// The polygon of a solid fan: the centre, then for i = 0 … segments − 2 the
// point centre + radius (scaleX cos(start + i·sweep/segments), scaleY
// sin(…)), angles in radians. With 100 segments it spans 98 of them.
std::vector<engine::Vec2> fanPolygon(const engine::Vec2& centre, float radius, float startRadians, float sweepRadians,
                                     int segments, float scaleX = 1, float scaleY = 1);

}  // namespace wheel
