#pragma once
// Actions change a node over time. An action is started on a target
// (startWithTarget), stepped once per frame by the action manager (step,
// which maps elapsed time to update(t) with t from 0 to 1) and stopped when
// done. Composite actions drive their parts through update(t) directly.
#include <new>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy that has not been started.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or null where there is none.
    virtual Action* reverse() const;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop() { _target = nullptr; }
    // dt: seconds since the last step.
    virtual void step(float dt) = 0;
    // t: progress from 0 to 1 (eases may go beyond).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float _duration = 0;
};

// Allocates T, runs `initialise(T*)`, autoreleases; null when it fails.
template <typename T, typename F>
T* makeAction(F&& initialise) {
    T* action = new (std::nothrow) T();
    if (action && initialise(action)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

}  // namespace engine
