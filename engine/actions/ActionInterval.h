#pragma once
// Base of the actions that last a given time. Each step adds the delta to
// the elapsed time and calls update with the progress, 1 on the last step.
#include "engine/actions/Action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    double getElapsed() const { return _elapsed; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    double _elapsed = 0;
};

}  // namespace engine
