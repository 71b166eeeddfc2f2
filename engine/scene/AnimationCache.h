#pragma once
// Animations by name, for the whole run.
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/scene/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Replaces any animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when none has that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name) { _animations.erase(name); }
    void removeAllAnimations() { _animations.clear(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace engine
