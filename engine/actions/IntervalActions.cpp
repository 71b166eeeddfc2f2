/*
 * Implements actions that move, scale, turn, fade, tint or hide a node over time. The parameters
 * are stored when the action is created, the node's current state is read in startWithTarget(),
 * and update(t) computes the value for the fraction t from the two. Most values are worked out
 * afresh from the start state, so skipped frames don't change the result. MoveBy, JumpBy and
 * BezierBy share stackPosition(), which also takes in movement from elsewhere. Starting an action
 * again reads the node anew, which lets one object be repeated.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Interpolates one color or opacity channel. The end is an int so that TintBy can aim outside
// 0..255; the clamp applies to the result. From 200 to 300, t = 0.5 gives 250 and t = 0.75 gives
// 275, cut to 255. The clamp also covers a t outside 0..1, which would otherwise wrap around in
// the byte.
uint8_t lerpByte(uint8_t from, int to, float t) {
    const float v = from + (to - from) * t;
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
}

// Weighted sum of four values for a cubic curve: the result is a at t = 0 and d at t = 1, while b
// and c pull the curve without lying on it in general.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// The start is fixed at 0, so the result is an offset that callers add to the start position.
Vec2 bezierPoint(const BezierConfig& c, float t) {
    return Vec2(bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
                bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t));
}

// Each hop is a parabola that is zero at both ends and reaches height in the middle. With height
// 40 and 2 jumps, t = 0.125 gives frac = 0.25 and 40 * 4 * 0.25 * 0.75 = 30; t = 0.25 gives the
// full 40, and t = 0.5 is back at 0.
float jumpHeight(float height, int jumps, float t) {
    const float frac = std::fmod(t * jumps, 1.0f);
    return height * 4 * frac * (1 - frac);
}

// Moves the target by the change since its last sample: whatever else moved
// the node in between is kept.
void stackPosition(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    // The offset is the total since the start, not a step, so foreign movement is added to start.
    // If this action last set x = 10 and the node is now at 13, start shifts by 3 and an offset of
    // 20 from an original start of 0 lands at 23. Two such actions on one node add up in this way.
    start += target->getPosition() - previous;
    const Vec2 next = start + offset;
    target->setPosition(next);
    previous = next;
}

}  // namespace

// --- MoveBy / MoveTo --------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAction<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    _delta = delta;
    return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the current position, so the first update() sees no foreign movement unless
    // the node has moved since.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (_target) stackPosition(_target, _start, _previous, _delta * t);
}

MoveBy* MoveBy::clone() const { return MoveBy::create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(_duration, -_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAction<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    _end = position;
    return ActionInterval::initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

// Sets an absolute position on the line from _start to _end, so movement from elsewhere is
// overwritten at the next update.
void MoveTo::update(float t) {
    if (_target) _target->setPosition(_start + (_end - _start) * t);
}

MoveTo* MoveTo::clone() const { return MoveTo::create(_duration, _end); }

// --- ScaleTo / ScaleBy ------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAction<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

// Reads the current scale, so the change begins without a jump whatever the scale was at creation.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

ScaleTo* ScaleTo::clone() const { return ScaleTo::create(_duration, _endX, _endY); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return makeAction<ScaleBy>([&](ScaleBy* a) {
        a->_byX = scaleX;
        a->_byY = scaleY;
        // This stores the factors in _endX and _endY for the moment; startWithTarget() replaces
        // them with real end values.
        return a->initWithDuration(duration, scaleX, scaleY);
    });
}

// The base call must come first, because it reads the start scale that the factors multiply. A
// factor of 2 from scale 1 ends at 2, and a second run of the same action ends at 4.
// ScaleTo::update() then does the rest.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

ScaleBy* ScaleBy::clone() const { return ScaleBy::create(_duration, _byX, _byY); }

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse, so there is no reverse action; Sequence, Spawn and the other
    // composites pass the null on. A factor of 4 is reversed by 0.25.
    if (_byX == 0 || _byY == 0) return nullptr;
    return ScaleBy::create(_duration, 1 / _byX, 1 / _byY);
}

// --- RotateTo / RotateBy ----------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAction<RotateTo>([&](RotateTo* a) { return a->initWithDuration(duration, degrees); });
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    _end = degrees;
    return ActionInterval::initWithDuration(duration);
}

// Reduces the turn to -180..180 degrees. From 350 to 10, the difference of -340 becomes 20, so the
// node turns from 350 to 370, which is the same direction as 10. The start is reduced as well: a
// rotation of 450 continues as 90.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = std::fmod(_end - _start, 360.0f);
    if (_diff > 180) _diff -= 360;
    if (_diff < -180) _diff += 360;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _diff * t);
}

RotateTo* RotateTo::clone() const { return RotateTo::create(_duration, _end); }

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAction<RotateBy>([&](RotateBy* a) { return a->initWithDuration(duration, degrees); });
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    _angle = degrees;
    return ActionInterval::initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

// The angle is not reduced, so 720 makes two full turns. Rotation set by others in between is
// overwritten, unlike movement under MoveBy.
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _angle * t);
}

RotateBy* RotateBy::clone() const { return RotateBy::create(_duration, _angle); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(_duration, -_angle); }

// --- fades ------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAction<FadeTo>([&](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    _to = opacity;
    return ActionInterval::initWithDuration(duration);
}

// The fade starts from the opacity the node has now. A FadeIn on a node already at 255 therefore
// changes nothing, and one on a half-transparent node covers just the rest.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

FadeTo* FadeTo::clone() const { return FadeTo::create(_duration, _to); }

FadeIn* FadeIn::create(float duration) {
    return makeAction<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration, 255); });
}
FadeIn* FadeIn::clone() const { return FadeIn::create(_duration); }
// The reverse fades to 0, not to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    return makeAction<FadeOut>([&](FadeOut* a) { return a->initWithDuration(duration, 0); });
}
FadeOut* FadeOut::clone() const { return FadeOut::create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- tints ------------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return makeAction<TintTo>([&](TintTo* a) { return a->initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    _to = color;
    return ActionInterval::initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

// The three channels are interpolated separately and arrive together at t = 1.
void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

TintTo* TintTo::clone() const { return TintTo::create(_duration, _to); }

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return makeAction<TintBy>(
        [&](TintBy* a) { return a->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue); });
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    _dr = deltaRed;
    _dg = deltaGreen;
    _db = deltaBlue;
    return ActionInterval::initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

// Adds the deltas to the color read at the start. The sums are ints and may leave 0..255;
// lerpByte() limits the result per channel, so a channel can reach its limit before the end.
void TintBy::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(lerpByte(_from.r, _from.r + _dr, t), lerpByte(_from.g, _from.g + _dg, t),
                              lerpByte(_from.b, _from.b + _db, t)));
}

TintBy* TintBy::clone() const { return TintBy::create(_duration, _dr, _dg, _db); }

// Negating an int16_t yields an int, hence the casts back. The reverse works from the color it
// finds: 200 with +100 stops at 255, and the reverse then leads to 155.
TintBy* TintBy::reverse() const {
    return TintBy::create(_duration, static_cast<int16_t>(-_dr), static_cast<int16_t>(-_dg),
                          static_cast<int16_t>(-_db));
}

// --- jumps ------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAction<JumpBy>([&](JumpBy* a) { return a->initWithDuration(duration, delta, height, jumps); });
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return ActionInterval::initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

// Adds the hop to the straight way along delta. Since the sum goes through stackPosition(), the
// hops also ride on other movement of the node.
void JumpBy::update(float t) {
    if (!_target) return;
    const Vec2 offset(_delta.x * t, _delta.y * t + jumpHeight(_height, _jumps, t));
    stackPosition(_target, _start, _previous, offset);
}

JumpBy* JumpBy::clone() const { return JumpBy::create(_duration, _delta, _height, _jumps); }
// Only the way is negated; the height keeps its sign so that the hops still go the same way up.
JumpBy* JumpBy::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAction<JumpTo>([&](JumpTo* a) { return a->initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    _end = position;
    _height = height;
    _jumps = jumps;
    return ActionInterval::initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpTo::update(float t) {
    if (!_target) return;
    const Vec2 delta = _end - _start;
    // Past the end fmod() could yield a new hop, so the height is forced to 0 from t = 1 on and
    // the node lands at the destination.
    const float hop = t >= 1 ? 0 : jumpHeight(_height, _jumps, t);
    _target->setPosition(_start + Vec2(delta.x * t, delta.y * t + hop));
}

JumpTo* JumpTo::clone() const { return JumpTo::create(_duration, _end, _height, _jumps); }

// --- Bézier -----------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return makeAction<BezierBy>([&](BezierBy* a) { return a->initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    _config = config;
    return ActionInterval::initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (_target) stackPosition(_target, _start, _previous, bezierPoint(_config, t));
}

BezierBy* BezierBy::clone() const { return BezierBy::create(_duration, _config); }

// The same curve run backwards begins at the old end point, so the points are taken relative to it
// and the control points change places. With end (10, 0) and controls (2, 5) and (8, 5), the
// result has end (-10, 0) and controls (-2, 5) and (-8, 5).
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return BezierBy::create(_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return makeAction<BezierTo>([&](BezierTo* a) { return a->initWithDuration(duration, config); });
}

bool BezierTo::initWithDuration(float duration, const BezierConfig& config) {
    _config = config;
    return ActionInterval::initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierTo::update(float t) {
    if (!_target) return;
    // bezierPoint() expects offsets from the start, so the absolute points are shifted by _start.
    // The shift is done on a copy, because clone() and a later start need _config unchanged.
    BezierConfig relative;
    relative.endPosition = _config.endPosition - _start;
    relative.controlPoint_1 = _config.controlPoint_1 - _start;
    relative.controlPoint_2 = _config.controlPoint_2 - _start;
    // The end point is set directly at t >= 1, which avoids the rounding of subtracting and adding
    // _start again.
    _target->setPosition(t >= 1 ? _config.endPosition : _start + bezierPoint(relative, t));
}

BezierTo* BezierTo::clone() const { return BezierTo::create(_duration, _config); }

// --- Blink, DelayTime -------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) {
    return makeAction<Blink>([&](Blink* a) { return a->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, int blinks) {
    // At least one blink is needed, because update() divides by _times.
    _times = blinks > 0 ? blinks : 1;
    return ActionInterval::initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

// Each blink takes an equal slice, hidden in the first half and visible in the second. With 2
// blinks a slice is 0.5: t = 0.1 hides the node and t = 0.4 shows it. At the end nothing is set,
// since stop() decides the final state.
void Blink::update(float t) {
    if (!_target || t >= 1) return;
    const float slice = 1.0f / _times;
    const float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2);
}

// Restores the visibility before the base class stop(), while the target is still at hand. This
// also covers an action cut short while the node is hidden.
void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return Blink::create(_duration, _times); }
Blink* Blink::reverse() const { return clone(); }

DelayTime* DelayTime::create(float duration) {
    return makeAction<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}

// Changes nothing on the target; its duration alone makes the following part of a Sequence wait.
void DelayTime::update(float) {}
DelayTime* DelayTime::clone() const { return DelayTime::create(_duration); }
DelayTime* DelayTime::reverse() const { return clone(); }

}  // namespace engine
