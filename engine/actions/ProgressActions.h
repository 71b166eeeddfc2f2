#pragma once
// Actions that move a ProgressTimer's percentage over a duration. On any
// other target they log once and do nothing.
#include "engine/actions/ActionInterval.h"

namespace engine {

class ProgressTimer;

// From the percentage the timer has when the action starts.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

private:
    ProgressTimer* _timer = nullptr;
    float _from = 0, _to = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool initWithDuration(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

private:
    ProgressTimer* _timer = nullptr;
    float _from = 0, _to = 0;
};

}  // namespace engine
