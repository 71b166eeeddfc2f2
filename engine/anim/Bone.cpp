/*
 * Turns poses into scene-node state and shows a bone's picture through one sprite child that is
 * reused from change to change. init applies the rest pose; each applyPose call copies the
 * transform but looks up a picture only when its name differs from the last one asked for. A
 * picture that cannot be found hides the sprite and leaves the transform working.
 */
#include "engine/anim/Bone.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Bone* Bone::create(const BoneData& data, Armature* armature) { return createWithInit<Bone>(data, armature); }

bool Bone::init(const BoneData& data, Armature* armature) {
    if (!Node::init()) return false;
    _data = data;
    _armature = armature;
    setName(data.name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    applyPose(data.pose, data.picture);
    if (_displayName.empty() && !data.picture.empty()) setDisplayPicture(data.picture);
    return true;
}

Bone* Bone::getParentBone() const { return dynamic_cast<Bone*>(getParent()); }

void Bone::applyPose(const BonePose& pose, const std::string& picture) {
    _pose = pose;
    setPosition(pose.position);
    setScale(pose.scaleX, pose.scaleY);
    setRotation(pose.rotation);
    // Rounded to the nearest whole step, so 127.5 becomes 128; the pose must stay within 0 to 255
    // to fit the byte.
    setOpacity(static_cast<uint8_t>(std::lround(pose.opacity)));
    if (picture != _displayName) setDisplayPicture(picture);
}

void Bone::setDisplayPicture(const std::string& picture) {
    // Stored before the lookup, even if that fails, so applyPose does not search and log again on
    // each frame that repeats the name.
    _displayName = picture;
    Sprite* sprite = _display;
    if (picture.empty()) {
        if (sprite) sprite->setVisible(false);
        return;
    }
    // A sprite-frame name first, then a file.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(picture)) {
        if (sprite) {
            sprite->setSpriteFrame(frame);
        } else {
            sprite = Sprite::createWithSpriteFrame(frame);
        }
    } else if (Texture2D* texture = TextureCache::getInstance()->addImage(picture)) {
        if (sprite) {
            sprite->setTexture(texture);
            // The reused sprite may still be cut to an earlier frame's rectangle, so it is reset
            // to the whole texture.
            sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
        } else {
            sprite = Sprite::createWithTexture(texture);
        }
    } else {
        // The bone goes on moving without a picture; the timeline and its
        // events do not depend on it.
        log("Armature: bone \"%s\" has no picture \"%s\"", _data.name.c_str(), picture.c_str());
        if (sprite) sprite->setVisible(false);
        return;
    }
    if (sprite && !_display) {
        _display = sprite;
        addChild(sprite, 0);
    }
    if (sprite) sprite->setVisible(true);
}

}  // namespace engine
