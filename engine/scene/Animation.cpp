/*
 * Builds animations from sprite frames, picture files or texture regions, and copies them. The
 * file call goes through the texture call, which ends in addSpriteFrame, where the frame is
 * wrapped as one delay unit. A step that yields null adds nothing, so an animation can end up with
 * fewer frames than were asked for.
 */
#include "engine/scene/Animation.h"

#include "engine/base/Create.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create() { return createWithInit<Animation>(); }

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
    if (!a) return nullptr;
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    Animation* a = create();
    if (!a) return nullptr;
    // The frame objects are shared with the caller's list, unlike in clone.
    a->setFrames(frames);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (AnimationFrame* f = AnimationFrame::create(frame, 1)) _frames.pushBack(f);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect)) addSpriteFrame(frame);
}

float Animation::getTotalDelayUnits() const {
    float units = 0;
    // Frames of 1, 1 and 2 units give 4; at 0.1 seconds per unit one loop lasts 0.4 seconds.
    for (const AnimationFrame* f : _frames) units += f->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    Animation* a = create();
    if (!a) return nullptr;
    // Each frame is cloned too, so changing a frame of the copy leaves this animation's frame
    // alone.
    for (const AnimationFrame* f : _frames) {
        if (AnimationFrame* copy = f->clone()) a->_frames.pushBack(copy);
    }
    a->_delayPerUnit = _delayPerUnit;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    a->_loops = _loops;
    return a;
}

}  // namespace engine
