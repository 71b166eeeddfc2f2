/*
 * Builds animation steps from a sprite frame, a delay and user data, and copies a step by sending
 * its fields through the same checked creation path.
 */
#include "engine/scene/AnimationFrame.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Make.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    return makeWith<AnimationFrame>(
        [&](AnimationFrame* f) { return f->initWithSpriteFrame(spriteFrame, delayUnits, userInfo); });
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    // Written as !(delayUnits >= 0) so that NaN is refused too, since comparisons with NaN are
    // false; isfinite then stops infinity.
    if (!spriteFrame || !(delayUnits >= 0) || !std::isfinite(delayUnits)) {
        log("AnimationFrame: needs a sprite frame and a delay of 0 or more");
        return false;
    }
    _spriteFrame = spriteFrame;
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

AnimationFrame* AnimationFrame::clone() const { return create(_spriteFrame.get(), _delayUnits, _userInfo); }

}  // namespace engine
