#include "engine/anim/Armature.h"

#include "engine/anim/ArmatureDataManager.h"
#include "engine/base/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name) { return createWithInit<Armature>(name); }

Armature::~Armature() {
    // Bones or the animation may be held elsewhere and outlive the armature.
    if (_animation) _animation->detach();
    for (Bone* b : _bones) b->_armature = nullptr;
}

bool Armature::init(const std::string& name) {
    auto data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        log("Armature: no armature named \"%s\" is loaded", name.c_str());
        return false;
    }
    return init(std::move(data));
}

bool Armature::init(std::shared_ptr<const ArmatureData> data) {
    if (!data || !Node::init()) return false;
    _data = std::move(data);
    setName(_data->name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const BoneData& bd : _data->bones) {
        Bone* bone = Bone::create(bd, this);
        if (!bone) return false;
        Node* parent = this;
        if (!bd.parent.empty()) {
            if (Bone* p = getBone(bd.parent)) parent = p;
        }
        parent->addChild(bone, bd.z);
        _bones.push_back(bone);
    }
    _animation = ArmatureAnimation::create(this);
    return _animation.get() != nullptr;
}

Bone* Armature::getBone(const std::string& name) const {
    for (Bone* b : _bones) {
        if (b->getBoneData().name == name) return b;
    }
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    // Here rather than in init so that an armature taken out with cleanup
    // and added again animates again.
    scheduleUpdate();
}

void Armature::update(float dt) {
    if (_animation) _animation->update(dt);
}

}  // namespace engine
