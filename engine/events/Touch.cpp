/*
 * Shifts a touch's current location into its previous one each time a new position arrives.
 */
#include "engine/events/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _previous = _point;
    _point = Vec2(x, y);
    if (!_started) {
        _started = true;
        _start = _point;
        _previous = _point;
    }
}

}  // namespace engine
