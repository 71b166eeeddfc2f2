/*
 * Keeps one map of named animations, made on first use, whose references hold each animation until
 * it is replaced or removed or the cache is destroyed.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
AnimationCache*& instanceSlot() {
    static AnimationCache* instance = nullptr;
    return instance;
}
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    AnimationCache*& slot = instanceSlot();
    if (!slot) slot = new AnimationCache();
    return slot;
}

void AnimationCache::destroyInstance() {
    AnimationCache*& slot = instanceSlot();
    // Deleting null does nothing, so this may run before any getInstance or twice.
    delete slot;
    slot = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) {
        log("AnimationCache: addAnimation needs an animation and a name");
        return;
    }
    // Replacing drops the map's reference to the old animation.
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

}  // namespace engine
