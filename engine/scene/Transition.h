#pragma once
// Scene transitions. A transition is a scene that shows the outgoing scene
// and the incoming one for its duration and then makes the incoming scene
// the running one:
//  - on entering, the outgoing scene keeps running and visible and the
//    incoming one gets onEnter; touches are disabled;
//  - after `duration` the director replaces the transition by the incoming
//    scene (which does not get a second onEnter); the outgoing scene gets
//    onExit, and cleanup unless the transition was pushed; touches are on.
#include <cstdint>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;
    virtual bool initWithDuration(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    float getDuration() const { return _duration; }
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    // Swaps in the incoming scene; called when the time is up.
    void finish();

protected:
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    bool _cleanupOutScene = true;
    bool _inSceneOnTop = true;
};

// Fades the outgoing scene to a colour (black by default) over the first
// half, then the incoming scene in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void onEnter() override;
    LayerColor* getFadeLayer() const { return _fadeLayer; }

private:
    Color3B _color = Color3B::BLACK;
    LayerColor* _fadeLayer = nullptr;
};

// The incoming scene appears in tiles that fade in from the top-right
// corner to the bottom-left; getProgress() tells how far the sweep is.
class TransitionFadeTR : public TransitionScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);
    void onEnter() override;
    float getProgress() const { return _progress; }
    void update(float dt) override;
    // The incoming scene under the outgoing one, whose tiles shrink away in
    // order from the top-right corner as the progress grows.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    static constexpr int kTileColumns = 12;
    static constexpr int kTileRows = 16;

private:
    float _progress = 0;
    double _elapsed = 0;
};

}  // namespace engine
