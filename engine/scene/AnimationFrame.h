#pragma once
// One step of a frame animation: the sprite frame to show and how many
// delay units it stays (its time is units x the animation's delay per unit).
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class AnimationFrame : public Ref {
public:
    // Null for a null frame or a negative delay.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo = ValueMap());
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    void setSpriteFrame(SpriteFrame* frame) { _spriteFrame = frame; }
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units < 0 ? 0 : units; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    void setUserInfo(const ValueMap& info) { _userInfo = info; }

    AnimationFrame* clone() const;

private:
    RefPtr<SpriteFrame> _spriteFrame;
    float _delayUnits = 1;
    ValueMap _userInfo;
};

}  // namespace engine
