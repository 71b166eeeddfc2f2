/*
 * Supplies the defaults: starting records one node as both target and original target, update does
 * nothing, and reverse logs and returns null.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace engine {

Action* Action::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

}  // namespace engine
