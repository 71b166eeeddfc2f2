#pragma once
// A frame animation: a list of frames, each shown for its delay units times
// the delay per unit, played `loops` times; Animate plays it on a sprite.
//
//     auto* anim = Animation::create();
//     for (int i = 1; i <= 5; ++i)
//         anim->addSpriteFrameWithTexture(texture[i], Rect(0, 0, 128, 128));
//     anim->setDelayPerUnit(0.1f);
//     sprite->runAction(Animate::create(anim));
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/AnimationFrame.h"

namespace engine {

class Texture2D;

class Animation : public Ref {
public:
    static Animation* create();
    // Every frame one unit long.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    bool init() { return true; }

    // One unit long each. A missing picture adds nothing (the texture cache
    // logs it by name).
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames) { _frames = frames; }
    float getTotalDelayUnits() const;
    // Seconds per delay unit; negative values count as 0.
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // One loop.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    // Show the sprite's own frame again when the animation ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }

    Animation* clone() const;

private:
    Vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0;
    bool _restoreOriginalFrame = false;
    unsigned int _loops = 1;
};

}  // namespace engine
