#pragma once
// A skeletal armature: a node holding one Bone node per bone of its data
// (root bones as its children, the others under their parent bones) and the
// animation that poses them. Armature::create(name) finds the data in the
// ArmatureDataManager; an unknown name gives null with a log line. The
// animation advances in the armature's per-frame update, so it pauses with
// the node and outside the running scene. The node's name is the armature's.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/Bone.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature : public Node {
public:
    static Armature* create(const std::string& name);
    Armature() = default;
    ~Armature() override;
    bool init(const std::string& name);
    bool init(std::shared_ptr<const ArmatureData> data);

    ArmatureAnimation* getAnimation() const { return _animation.get(); }
    // Null when the armature has no such bone.
    Bone* getBone(const std::string& name) const;
    // In the data's order (parents before children).
    const std::vector<Bone*>& getBones() const { return _bones; }
    const std::shared_ptr<const ArmatureData>& getArmatureData() const { return _data; }

    void onEnter() override;
    void update(float dt) override;

private:
    std::shared_ptr<const ArmatureData> _data;
    std::vector<Bone*> _bones;  // held as child nodes
    RefPtr<ArmatureAnimation> _animation;
};

}  // namespace engine
