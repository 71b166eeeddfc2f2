/*
 * Gives zero-length actions a common base whose step applies the effect at once, with a small
 * class per effect. Clone goes back through create with the stored arguments, so a copy has no
 * target yet. Reverse falls back to a clone, while the show and hide pair swap instead.
 */
#pragma once
// Actions that happen at once: call-backs, visibility, placing, removal.
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    // True even before the first step, so a caller must step first and test afterwards, as the
    // action manager does.
    bool isDone() const override { return true; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    // For effects without an opposite, reversing repeats them: a reversed CallFunc calls the same
    // function.
    ActionInstant* reverse() const override { return clone(); }
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
};

// Toggling twice gives the first state back, so the inherited reverse does undo it.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override { return create(); }
};

// The inherited reverse places the node at this same position; the earlier one is not stored.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override { return create(_position); }

private:
    Vec2 _position;
};

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override { return create(_cleanup); }

private:
    bool _cleanup = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& callback);
    void update(float t) override;
    CallFunc* clone() const override { return create(_callback); }

private:
    // Clones copy the function object, so pointers captured in it refer to the same objects.
    std::function<void()> _callback;
};

// Calls back with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& callback);
    void update(float t) override;
    CallFuncN* clone() const override { return create(_callback); }

private:
    std::function<void(Node*)> _callback;
};

}  // namespace engine
