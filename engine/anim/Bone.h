#pragma once
// One bone of an armature: a node whose transform and opacity are the bone's
// pose, holding the bone's picture as its display and its child bones as
// child nodes. The armature's animation sets the poses; a bone's node name
// is the bone's name.
#include <string>

#include "engine/anim/ArmatureData.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature;
class Sprite;

class Bone : public Node {
public:
    static Bone* create(const BoneData& data, Armature* armature);
    bool init(const BoneData& data, Armature* armature);

    const BoneData& getBoneData() const { return _data; }
    // The armature this bone belongs to (null once that is gone).
    Armature* getArmature() const { return _armature; }
    // The parent bone, or null for a root bone.
    Bone* getParentBone() const;

    // Sets the pose and, when it differs from the shown one, the picture.
    void applyPose(const BonePose& pose, const std::string& picture);
    const BonePose& getPose() const { return _pose; }
    // The picture shown ("" for none).
    const std::string& getDisplayName() const { return _displayName; }
    // The sprite that draws the picture (drawn at the bone's origin, below
    // the child bones); null until a picture was found, hidden while none is
    // shown. A picture that cannot be found logs once per change and leaves
    // the bone without one.
    Sprite* getDisplay() const { return _display; }

private:
    friend class Armature;
    void setDisplayPicture(const std::string& picture);

    BoneData _data;
    Armature* _armature = nullptr;
    BonePose _pose;
    std::string _displayName;
    Sprite* _display = nullptr;  // a child of this node
};

}  // namespace engine
