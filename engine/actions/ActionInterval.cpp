#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {
// Frame deltas summed in floating point land a hair before the duration;
// a step that comes within this of the end finishes the action.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool ActionInterval::initWithDuration(float duration) {
    _duration = duration > 0 ? duration : 0;
    _elapsed = 0;
    return true;
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    float t = 1;
    if (!isDone()) t = static_cast<float>(std::max(0.0, _elapsed / _duration));
    update(t);
}

ActionInterval* ActionInterval::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

}  // namespace engine
