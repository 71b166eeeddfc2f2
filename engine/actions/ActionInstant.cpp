/*
 * Applies effects that take no time: the work sits in update, which ignores the progress value, so
 * a step and a direct update by a composite do the same. The factories' initialisers return true,
 * leaving a failed allocation as the reason for a null result. The effects on a node are skipped
 * when there is no target.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"

namespace engine {

// The delta is dropped. As isDone is already true, the action manager removes the action after
// this one step.
void ActionInstant::step(float) { update(1); }

Show* Show::create() {
    return makeAction<Show>([](Show*) { return true; });
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() {
    return makeAction<Hide>([](Hide*) { return true; });
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() {
    return makeAction<ToggleVisibility>([](ToggleVisibility*) { return true; });
}
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    return makeAction<Place>([&](Place* a) {
        a->_position = position;
        return true;
    });
}
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return makeAction<RemoveSelf>([&](RemoveSelf* a) {
        a->_cleanup = cleanup;
        return true;
    });
}
// When the action manager runs this, its own reference keeps the node alive until the update ends.
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(const std::function<void()>& callback) {
    return makeAction<CallFunc>([&](CallFunc* a) {
        a->_callback = callback;
        return true;
    });
}
void CallFunc::update(float) {
    if (_callback) _callback();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& callback) {
    return makeAction<CallFuncN>([&](CallFuncN* a) {
        a->_callback = callback;
        return true;
    });
}
// Runs without a target too, and then passes null to the callback.
void CallFuncN::update(float) {
    if (_callback) _callback(_target);
}

}  // namespace engine
