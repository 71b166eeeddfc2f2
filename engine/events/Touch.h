#pragma once
// One finger on the screen. Locations are in design points, y up.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;

    // The first call sets the start and previous locations too.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    // Location minus the previous location.
    Vec2 getDelta() const { return _point - _previous; }

private:
    int _id = 0;
    bool _started = false;
    Vec2 _point, _previous, _start;
};

}  // namespace engine
