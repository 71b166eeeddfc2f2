/*
 * Declares the composite actions and the variadic create() that lets callers list parts as
 * arguments. The variadic forms gather their arguments with collectActions() and go on to the
 * vector overload, which ends in init(). Sequence, Spawn and Repeat override update() and work
 * from a fraction of their duration, while RepeatForever and Speed override step() and work from
 * seconds.
 */
#pragma once
// Actions made of other actions: one after another (Sequence), side by
// side (Spawn, as long as its longest part), a number of times (Repeat),
// until stopped (RepeatForever), and at another pace (Speed).
//
//     Sequence::create(FadeIn::create(0.5f), DelayTime::create(1), RemoveSelf::create(), nullptr);
//
// The list ends at the first null, as the trailing nullptr above shows.
#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Vector.h"

namespace engine {

namespace detail {
// Expands to one add() call per argument, run from left to right as the comma operator guarantees.
// Arguments may be of different action types, since add() converts each one to FiniteTimeAction*.
template <typename... Args>
std::vector<FiniteTimeAction*> collectActions(Args... args) {
    std::vector<FiniteTimeAction*> list;
    bool ended = false;
    auto add = [&](FiniteTimeAction* a) {
        // Once set, ended stays set: the arguments a, nullptr, b give a list with a alone. A null
        // first argument gives an empty list, which init() rejects.
        if (!a) ended = true;
        if (!ended) list.push_back(a);
    };
    (add(args), ...);
    return list;
}
}  // namespace detail

// Keeps one part running at a time and moves through the list in one direction, so a lower t
// doesn't undo finished parts.
class Sequence : public ActionInterval {
public:
    template <typename... Args>
    static Sequence* create(FiniteTimeAction* first, Args... rest) {
        return create(detail::collectActions(first, rest...));
    }
    // Unlike the variadic form, a null in this list is an error and not an end mark: init() logs
    // it and fails.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions) { return create(actions.data()); }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    struct Part {
        FiniteTimeAction* action;  // retained
        double end;                // seconds from the start of the sequence
    };
    std::vector<Part> _parts;
    // Index of the part that is running or next to start; equals _parts.size() when all are
    // finished.
    std::size_t _current = 0;
    // Tells whether the part at _current has had its startWithTarget() without a stop() yet.
    bool _currentStarted = false;
};

// Starts all parts together and stops each at its own end, so short parts finish before the spawn
// does.
class Spawn : public ActionInterval {
public:
    template <typename... Args>
    static Spawn* create(FiniteTimeAction* first, Args... rest) {
        return create(detail::collectActions(first, rest...));
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions) { return create(actions.data()); }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    Vector<FiniteTimeAction*> _actions;
    // Set once the part at the same index has been updated to 1 and stopped; cleared on every
    // start.
    std::vector<bool> _finished;
};

// Plays one inner action object again and again, restarting it between rounds instead of making
// copies.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0;
    // Rounds closed since the last start; the inner action is running while this is below _times.
    unsigned int _completed = 0;
};

// Takes an ActionInterval because step() needs its elapsed time and duration to carry time over.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
};

// Runs the inner action `speed` times as fast.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    ~Speed() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override;
    Speed* clone() const override;
    Speed* reverse() const override;
    float getSpeed() const { return _speed; }
    // Takes effect from the next step(); time already passed on to the inner action is not
    // rescaled.
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
    float _speed = 1;
};

}  // namespace engine
