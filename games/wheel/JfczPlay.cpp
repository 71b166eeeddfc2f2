/*
 * Runs one wheel level as a state machine over plain values. The constructor draws the colours and
 * places the start pins; then tick() turns the wheel, tap() hands out the current generation as a
 * ticket, and attach() turns a valid ticket into an attached pin, the win or a hit. The queue, the
 * numbers and the colour cursors have to stay in step, so revive() puts back exactly what a hit
 * had advanced.
 */
#include "games/wheel/JfczPlay.h"

#include <cmath>
#include <cstdio>

namespace wheel {

const char* stateName(PlayState state) {
    switch (state) {
        case PlayState::Playing: return "Playing";
        case PlayState::Hit: return "Hit";
        case PlayState::Won: return "Won";
    }
    return "?";
}

JfczPlay::JfczPlay(int level, const engine::Size& pinPicture, const engine::Vec2& wheelCentre, float radius,
                   float angle, const ColourDraw& draw)
    : _setup(setupLevel(level, angle)), _picture(pinPicture), _centre(wheelCentre), _radius(radius) {
    _angle = _setup.angle;
    _speed = _setup.speed;
    _launchCount = _setup.launches;
    _nextNumber = _setup.launches;
    _queueSize = _setup.launches;
    // The centre disk, the start pins, then the queue, each a new colour.
    const int colourCount = 1 + _setup.startCount + _setup.launches;
    // Level 1 has 1 start pin and 5 launches, so 7 colours: entry 0 for the disk, 1 for the start
    // pin, 2 … 6 for the queue. Both cursors then begin at 2.
    for (int i = 0; i < colourCount; ++i) _colours.push_back(draw(1, kColourCount));
    const std::vector<float> angles = startPinAngles(_setup.kind, _setup.startCount);
    for (int i = 0; i < _setup.startCount; ++i) {
        WheelPin pin;
        pin.position = onCircle(_centre, _radius, angles[i]);
        pin.colourEntry = i + 1;
        _pins.push_back(pin);
        _startPlaces.push_back(pin.position);
    }
    // Each start pin's line took its own entry and advanced the line cursor.
    _lineCursor = 1 + _setup.startCount;
    _colourCursor = _setup.startCount + 1;
}

float JfczPlay::tick() {
    // The rotation takes the angle before the speed is added, so the first tick shows the setup's
    // own angle: on level 1 rotation 30, with 40 waiting for the next tick.
    _rotation = _angle;
    _angle += _speed;
    ++_ticks;
    return _rotation;
}

engine::Vec2 JfczPlay::attachPoint() const { return wheel::attachPoint(_centre, _radius, _rotation); }

void JfczPlay::placeStartPin(int i, const engine::Vec2& position, float scale) {
    // Attached pins follow the start pins in _pins; the bound keeps the pulse from moving them.
    if (i < 0 || i >= _setup.startCount) return;
    _pins[i].position = position;
    _pins[i].scale = scale;
}

std::vector<engine::Rect> JfczPlay::pinBoxes() const {
    std::vector<engine::Rect> boxes;
    boxes.reserve(_pins.size());
    for (const WheelPin& pin : _pins) boxes.push_back(pinBox(pin.position, _picture, pin.scale));
    return boxes;
}

int JfczPlay::hitAt() const { return firstHit(pinBox(attachPoint(), _picture, kNewPinScale), pinBoxes()); }

float JfczPlay::angleOf(const engine::Vec2& position) const {
    float degrees = engine::radiansToDegrees((position - _centre).getAngle());
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0) degrees += 360;
    // A hair below 360 is 0 again.
    return degrees >= 359.9995f ? 0 : degrees;
}

// With 2 of level 1's 5 pins attached, the front is entry 1 + 1 + (5 − 3) + 0 = 4.
int JfczPlay::queueColourEntry(int i) const { return _setup.startCount + 1 + (_setup.launches - _queueSize) + i; }

int JfczPlay::queueNumber(int i) const { return _queueSize - i; }

int JfczPlay::colour(int entry) const {
    return entry >= 0 && entry < static_cast<int>(_colours.size()) ? _colours[entry] : 0;
}

std::optional<int> JfczPlay::tap() {
    if (_state != PlayState::Playing || _queueSize == 0) return std::nullopt;
    // A tap changes nothing, so several taps may hold the same ticket; attach() checks the state
    // and queue again for each.
    return _generation;
}

Attachment JfczPlay::attach(int ticket) {
    Attachment a;
    if (ticket != _generation || _state != PlayState::Playing || _queueSize == 0) return a;
    a.position = attachPoint();
    a.number = _nextNumber--;
    // Tested before the pin joins _pins, where it would meet its own box.
    a.hitPin = hitAt();
    a.colourEntry = _colourCursor++;
    a.lineEntry = _lineCursor;
    if (a.hitPin >= 0) {
        a.kind = Attachment::Kind::Hit;
        _state = PlayState::Hit;
        _winFlag = 0;
        // Queue size, launch count and line cursor have not moved at this point; only the number
        // and the colour cursor have.
        ++_generation;
        _hitPin = WheelPin{a.position, kPinScale, a.colourEntry, a.number};
        return a;
    }
    _pins.push_back(WheelPin{a.position, kPinScale, a.colourEntry, a.number});
    --_launchCount;
    ++_lineCursor;
    --_queueSize;
    a.kind = Attachment::Kind::Attached;
    if (_queueSize == 0) {
        a.kind = Attachment::Kind::Won;
        _state = PlayState::Won;
        _winFlag = 1;
        _speed = kWinSpeed;
        ++_generation;
    }
    return a;
}

bool JfczPlay::revive() {
    if (_state != PlayState::Hit) return false;
    _hitPin.reset();
    // The generation stays raised, so taps from before the hit remain void after the revive.
    ++_nextNumber;
    --_colourCursor;
    _state = PlayState::Playing;
    _winFlag = 1;
    return true;
}

std::string JfczPlay::text() const {
    char head[160];
    std::snprintf(head, sizeof head, "L%d %s launches %d next %d queue %d rotation %g angle %g pins", _setup.level,
                  stateName(_state), _launchCount, _nextNumber, _queueSize, static_cast<double>(_rotation),
                  static_cast<double>(_angle));
    std::string text = head;
    for (const WheelPin& pin : _pins) {
        char part[32];
        // Rounding can reach 360, as 359.7 does; the modulo prints that as 0.
        const long degrees = std::lround(angleOf(pin.position)) % 360;
        if (pin.number == 0)
            std::snprintf(part, sizeof part, " s@%ld", degrees);
        else
            std::snprintf(part, sizeof part, " %d@%ld", pin.number, degrees);
        text += part;
    }
    return text;
}

}  // namespace wheel
