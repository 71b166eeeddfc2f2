#pragma once
// Plays a frame animation on a sprite: each frame appears when its share
// of the loop's time has passed, loop after loop; at the end the sprite
// keeps the last frame, or gets its own frame back when the animation asks
// for that. On a target that is not a sprite it logs and does nothing.
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null for a null animation or one without frames.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }
    // The index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

private:
    RefPtr<Animation> _animation;
    std::vector<float> _splitTimes;  // where each frame starts, as a fraction of one loop
    Sprite* _sprite = nullptr;
    RefPtr<SpriteFrame> _originalFrame;
    std::size_t _nextFrame = 0;
    unsigned int _executedLoops = 0;
    int _currentFrame = -1;
};

}  // namespace engine
