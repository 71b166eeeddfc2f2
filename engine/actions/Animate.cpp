/*
 * Turns progress into sprite frames. Initialisation computes where each frame starts within one
 * loop and sets the duration to cover the loops together. Start looks up the sprite and resets the
 * counters, update shows the frames that have become due, and stop puts the sprite's earlier frame
 * back if the animation asks for it. An index of the next frame carries over between updates, so a
 * frame is set once per loop.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {
// Frame deltas summed in floating point land a hair short of a frame's (or
// a loop's) start.
constexpr float kSplitEpsilon = 1e-5f;

// A loop count of 0 plays once.
unsigned int loopsOf(const Animation* a) { return std::max(1u, a->getLoops()); }
}  // namespace

Animate* Animate::create(Animation* animation) {
    return makeAction<Animate>([&](Animate* a) { return a->initWithAnimation(animation); });
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        log("Animate: needs an animation with frames");
        return false;
    }
    _animation = animation;
    const float total = animation->getTotalDelayUnits();
    const std::size_t n = animation->getFrames().size();
    _splitTimes.clear();
    float units = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Delay units 1, 2, 1 give starts 0, 0.25 and 0.75. With a total of 0 the frames are
        // spread evenly.
        _splitTimes.push_back(total > 0 ? units / total : static_cast<float>(i) / static_cast<float>(n));
        units += animation->getFrames().at(i)->getDelayUnits();
    }
    return ActionInterval::initWithDuration(animation->getDuration() * static_cast<float>(loopsOf(animation)));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (target && !_sprite) log("Animate: the target is not a sprite; nothing changes");
    _originalFrame.reset(_sprite && _animation->getRestoreOriginalFrame() ? _sprite->getSpriteFrame() : nullptr);
    _nextFrame = 0;
    _executedLoops = 0;
    _currentFrame = -1;
}

void Animate::stop() {
    // Runs before the sprite pointer is cleared, and also when the action is stopped early.
    if (_sprite && _originalFrame && _animation->getRestoreOriginalFrame()) _sprite->setSpriteFrame(_originalFrame.get());
    _sprite = nullptr;
    _originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!_sprite) return;
    if (t < 1) {
        // With 3 loops, t = 0.5 scales to 1.5: loop 1, halfway through.
        const float scaled = t * static_cast<float>(loopsOf(_animation.get()));
        const auto loop = static_cast<unsigned int>(scaled + kSplitEpsilon);
        if (loop > _executedLoops) {
            _nextFrame = 0;
            _executedLoops = loop;
        }
        // The epsilon can round up to a loop that has not quite begun, which would make the
        // difference slightly negative.
        t = std::max(0.0f, scaled - static_cast<float>(loop));
    }
    // At t = 1 every frame left in the loop shows, ending on the last.
    const auto& frames = _animation->getFrames();
    // A long step can make several frames due; they are set in order and the last one stays.
    while (_nextFrame < frames.size() && _splitTimes[_nextFrame] <= t + kSplitEpsilon) {
        _sprite->setSpriteFrame(frames.at(_nextFrame)->getSpriteFrame());
        _currentFrame = static_cast<int>(_nextFrame);
        ++_nextFrame;
    }
}

Animate* Animate::clone() const { return Animate::create(_animation->clone()); }

Animate* Animate::reverse() const {
    // Works on a copy, so the animation this action plays keeps its order.
    Animation* reversed = _animation->clone();
    if (!reversed) return nullptr;
    // Collected in a separate list, because the loop reads the frames that setFrames then
    // replaces.
    Vector<AnimationFrame*> frames;
    const auto& original = reversed->getFrames();
    for (auto it = original.rbegin(); it != original.rend(); ++it) frames.pushBack(*it);
    reversed->setFrames(frames);
    return Animate::create(reversed);
}

}  // namespace engine
