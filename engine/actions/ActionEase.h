/*
 * Builds the eases in layers: a base that holds the inner action and feeds it eased progress, two
 * templates that supply create, clone and reverse, and small leaf classes that supply the curve. A
 * leaf names itself and its partner as template arguments, which lets the shared code create the
 * right type without casts. Clone and reverse first copy or reverse the inner action and then wrap
 * the result.
 */
#pragma once
// Eases: wrap an interval action and reshape its progress curve.
#include "engine/actions/ActionInterval.h"

namespace engine {

// An ease is itself an interval action, so eases can be nested; the outer curve is then applied
// first and its result goes through the inner one.
class ActionEase : public ActionInterval {
public:
    // False for a null action, with the inner pointer left null; makeAction then deletes the new
    // object.
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }
    // The eased progress for a linear progress t.
    virtual float ease(float t) const = 0;

protected:
    // Owns one reference, taken in initWithAction.
    ActionInterval* _inner = nullptr;
};

// Implements create, clone and reverse for an ease with no parameter.
template <class Self, class Reversed>
class SimpleEase : public ActionEase {
public:
    static Self* create(ActionInterval* action) {
        return makeAction<Self>([&](Self* e) { return e->initWithAction(action); });
    }
    // The inner action is cloned too, because two eases around one action would overwrite each
    // other's target on it.
    ActionInterval* clone() const override { return Self::create(_inner->clone()); }
    // Null when the inner action has no reverse. Swapping the curve as well mirrors the motion in
    // time: for the sine pair, 1 - In(1 - t) equals Out(t).
    ActionInterval* reverse() const override {
        ActionInterval* r = _inner->reverse();
        return r ? Reversed::create(r) : nullptr;
    }
};

// Implements create, clone and reverse for an ease with one parameter
// (the rate of the power eases, the period of the elastic ones).
template <class Self, class Reversed>
class ParamEase : public ActionEase {
public:
    static Self* create(ActionInterval* action, float param) {
        return makeAction<Self>([&](Self* e) {
            e->_param = param;
            return e->initWithAction(action);
        });
    }
    ActionInterval* clone() const override { return Self::create(_inner->clone(), _param); }
    // The parameter passes to the partner unchanged: an EaseIn of rate 2 becomes an EaseOut of
    // rate 2, which takes 1/rate itself.
    ActionInterval* reverse() const override {
        ActionInterval* r = _inner->reverse();
        return r ? Reversed::create(r, _param) : nullptr;
    }
    // For the elastic eases this returns the period.
    float getRate() const { return _param; }

protected:
    float _param = 1;
};

// Declared ahead because a pair's first class names the second as a template argument before it is
// defined.
class EaseIn;
class EaseOut;
class EaseInOut;
class EaseSineIn;
class EaseSineOut;
class EaseSineInOut;
class EaseExponentialIn;
class EaseExponentialOut;
class EaseExponentialInOut;
class EaseBackIn;
class EaseBackOut;
class EaseBounceIn;
class EaseBounceOut;
class EaseElasticIn;
class EaseElasticOut;
class EaseQuadraticActionIn;
class EaseQuadraticActionOut;

// t^rate
class EaseIn : public ParamEase<EaseIn, EaseOut> {
public:
    float ease(float t) const override;
};
// t^(1/rate)
class EaseOut : public ParamEase<EaseOut, EaseIn> {
public:
    float ease(float t) const override;
};
// The curve is symmetric about t = 0.5, so the class is its own partner.
class EaseInOut : public ParamEase<EaseInOut, EaseInOut> {
public:
    float ease(float t) const override;
};

class EaseSineIn : public SimpleEase<EaseSineIn, EaseSineOut> {
public:
    float ease(float t) const override;
};
class EaseSineOut : public SimpleEase<EaseSineOut, EaseSineIn> {
public:
    float ease(float t) const override;
};
class EaseSineInOut : public SimpleEase<EaseSineInOut, EaseSineInOut> {
public:
    float ease(float t) const override;
};

class EaseExponentialIn : public SimpleEase<EaseExponentialIn, EaseExponentialOut> {
public:
    float ease(float t) const override;
};
class EaseExponentialOut : public SimpleEase<EaseExponentialOut, EaseExponentialIn> {
public:
    float ease(float t) const override;
};
class EaseExponentialInOut : public SimpleEase<EaseExponentialInOut, EaseExponentialInOut> {
public:
    float ease(float t) const override;
};

// Pulls back a little before going (overshoot 1.70158).
class EaseBackIn : public SimpleEase<EaseBackIn, EaseBackOut> {
public:
    float ease(float t) const override;
};
class EaseBackOut : public SimpleEase<EaseBackOut, EaseBackIn> {
public:
    float ease(float t) const override;
};

// The bounce mirrored in time, so the small hops come first and the large one last.
class EaseBounceIn : public SimpleEase<EaseBounceIn, EaseBounceOut> {
public:
    float ease(float t) const override;
};
class EaseBounceOut : public SimpleEase<EaseBounceOut, EaseBounceIn> {
public:
    float ease(float t) const override;
};

// The parameter is the period; 0.3 when created without one.
class EaseElasticIn : public ParamEase<EaseElasticIn, EaseElasticOut> {
public:
    using ParamEase::create;
    // The using declaration keeps the inherited two-argument create visible beside this overload;
    // the call here, clone and reverse need it.
    static EaseElasticIn* create(ActionInterval* action) { return create(action, 0.3f); }
    float ease(float t) const override;
};
class EaseElasticOut : public ParamEase<EaseElasticOut, EaseElasticIn> {
public:
    using ParamEase::create;
    static EaseElasticOut* create(ActionInterval* action) { return create(action, 0.3f); }
    float ease(float t) const override;
};

class EaseQuadraticActionIn : public SimpleEase<EaseQuadraticActionIn, EaseQuadraticActionOut> {
public:
    float ease(float t) const override;
};
class EaseQuadraticActionOut : public SimpleEase<EaseQuadraticActionOut, EaseQuadraticActionIn> {
public:
    float ease(float t) const override;
};

}  // namespace engine
