#pragma once
// One run of a wheel level as plain values: the wheel's angle and rotation,
// the pins on the wheel (start pins first, then the attached ones), the
// launch queue, the colour list with its two cursors, and the state:
//
//   Playing --hit--> Hit --revive--> Playing
//   Playing --last pin--> Won
//
// A tap takes a ticket; the attachment it leads to (0.1 s later, in the
// scene) hands the ticket back. A hit or the last pin voids every ticket
// taken before it, so that a tap still in flight attaches nothing.
//
// Positions are in the wheel's own coordinates. The play does not move the
// pulsing start pins: the scene (or a checker) tells it where they stand
// before an attachment (placeStartPin).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "games/wheel/JfczRules.h"

namespace wheel {

// Where the colour numbers come from: a uniform draw in [min, max], the
// engine's random integers (a Mersenne Twister) by default.
using ColourDraw = std::function<int(int min, int max)>;

enum class PlayState { Playing, Hit, Won };
const char* stateName(PlayState state);

struct WheelPin {
    engine::Vec2 position;
    float scale = kPinScale;
    int colourEntry = 0;  // index into the colour list
    int number = 0;       // the number it carries; 0 for a start pin
};

struct Attachment {
    enum class Kind {
        Ignored,   // a voided ticket, or no pin left
        Attached,  // on the wheel; more pins to come
        Won,       // on the wheel, and it was the last one
        Hit,       // it touched wheel pin `hitPin`
    };
    Kind kind = Kind::Ignored;
    engine::Vec2 position;
    int number = 0;
    int colourEntry = 0;  // the new pin's colour
    int lineEntry = 0;    // its line's colour
    int hitPin = -1;
};

class JfczPlay {
public:
    // A run of `level` with pins of picture size `pinPicture` on a wheel of
    // centre `wheelCentre` and pin radius `radius`; `angle` before the
    // level's direction (see setupLevel).
    JfczPlay(int level, const engine::Size& pinPicture, const engine::Vec2& wheelCentre, float radius,
             float angle = kNewSceneAngle, const ColourDraw& draw = engine::random);

    const LevelSetup& setup() const { return _setup; }
    int level() const { return _setup.level; }
    PlayState state() const { return _state; }
    // 1 while playing and once won, 0 after a hit (until a revive).
    int winFlag() const { return _winFlag; }

    // --- the wheel ---
    // Sets the rotation to the angle, then adds the speed to the angle; the
    // new rotation.
    float tick();
    int ticks() const { return _ticks; }  // ticks so far
    float angle() const { return _angle; }
    float speed() const { return _speed; }
    float rotation() const { return _rotation; }
    const engine::Vec2& wheelCentre() const { return _centre; }
    float radius() const { return _radius; }
    // Where a pin attached now would stick.
    engine::Vec2 attachPoint() const;

    // --- pins ---
    const std::vector<WheelPin>& wheelPins() const { return _pins; }
    int startCount() const { return _setup.startCount; }
    // A start pin's place (where the pulse starts and ends).
    const engine::Vec2& startPlace(int i) const { return _startPlaces.at(i); }
    // Where start pin i stands now and its scale (the pulse moves it).
    void placeStartPin(int i, const engine::Vec2& position, float scale);
    // The boxes of the wheel pins as they stand.
    std::vector<engine::Rect> pinBoxes() const;
    // The wheel pin that a pin attached now would touch, −1 for none.
    int hitAt() const;
    // The wheel angle of a point on the wheel, in [0, 360).
    float angleOf(const engine::Vec2& position) const;

    // --- the queue and the numbers ---
    int launchCount() const { return _launchCount; }  // pins still to launch
    int nextNumber() const { return _nextNumber; }
    int queueSize() const { return _queueSize; }
    // The colour entry and the number of queued pin i (0: the front).
    int queueColourEntry(int i) const;
    int queueNumber(int i) const;

    // --- colours ---
    // Entry 0: the centre disk; 1 … startCount: the start pins; then the
    // queued pins in launch order.
    const std::vector<int>& colours() const { return _colours; }
    int colour(int entry) const;
    int colourCursor() const { return _colourCursor; }
    int lineCursor() const { return _lineCursor; }

    // --- play ---
    // A tap: a ticket for the attachment, none when the queue is empty or
    // the run is not playing.
    std::optional<int> tap();
    // The attachment of a tap, with the wheel where it stands now.
    Attachment attach(int ticket);
    // After a hit: the hit pin is gone (it never joined the wheel pins), its
    // number and colour go back to the front of the queue. False unless hit.
    bool revive();
    // The pin that hit, kept until the revive takes it away.
    const std::optional<WheelPin>& hitPin() const { return _hitPin; }

    // One line for tests and logs: state, counts, rotation and the wheel
    // pins by angle ("s" start pins, numbers for attached ones).
    std::string text() const;

private:
    LevelSetup _setup;
    engine::Size _picture;
    engine::Vec2 _centre;
    float _radius = 0;
    float _angle = 0;
    float _speed = 0;
    float _rotation = 0;
    int _ticks = 0;
    PlayState _state = PlayState::Playing;
    int _winFlag = 1;
    int _launchCount = 0;
    int _nextNumber = 0;
    int _queueSize = 0;
    std::vector<int> _colours;
    int _colourCursor = 0;
    int _lineCursor = 1;
    std::vector<WheelPin> _pins;
    std::vector<engine::Vec2> _startPlaces;
    std::optional<WheelPin> _hitPin;
    int _generation = 0;  // tickets of older generations are void
};

}  // namespace wheel
