#include "engine/anim/Bone.h"

#include <cmath>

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
    setOpacity(static_cast<uint8_t>(std::lround(pose.opacity)));
    if (picture != _displayName) setDisplayPicture(picture);
}

void Bone::setDisplayPicture(const std::string& picture) {
    // The display is drawn once the sprite kind exists; until then the bone
    // only records which picture it shows.
    _displayName = picture;
}

}  // namespace engine
