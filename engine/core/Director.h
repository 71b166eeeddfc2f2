#pragma once
// The director: owns the scheduler, the action manager and the event
// dispatcher, holds the view, the running scene, the scene stack and the
// notification node, and runs one frame per mainLoop call:
//   scheduler (per-frame updates, timers) -> actions (scaled delta)
//   -> pending scene change -> visit the running scene
//   -> visit the notification node -> drain the autorelease pool
//   -> hand the frame's settings flushes to the store's writer.
// Scene changes requested during a frame take effect at the next frame's
// scene-change step. With a renderer installed the visits draw a frame
// (cleared to black, the notification node over the scene); without one
// they draw nothing.
#include <cstddef>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Vector.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }

    // The design size once one is set, else the frame size.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Screen pixels (y down) to design points (y up), and back.
    Vec2 convertToGL(const Vec2& screen) const;
    Vec2 convertToUI(const Vec2& design) const;

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene beneath; ends the director when none is left.
    void popScene();
    // Back to the bottom scene of the stack. The scenes above it go: the
    // covered ones are cleaned up at once, the running one at the change.
    void popToRootScene();
    // Like replaceScene, but every other scene of the stack goes too (cleaned
    // up as by popToRootScene): `scene` is then the only one.
    void replaceSceneAndClearStack(Scene* scene);
    // Scenes on the stack: the running (or next) one and those it covers.
    size_t getSceneStackDepth() const { return _scenesStack.size(); }
    Scene* getRunningScene() const { return _runningScene; }
    // True while the pending change replaces (rather than covers) the scene.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // Drawn after the running scene every frame, whatever the scene.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode; }

    // Retained; null goes back to visits that draw nothing.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return _renderer; }
    // The frame's drawing step on its own: visits the running scene and the
    // notification node with `renderer` (which may be null), framed by its
    // beginFrame and endFrame.
    void drawScene(Renderer* renderer);

    // At the next frame the scenes are exited, cleaned up and released, and
    // the settings store writes what was flushed.
    void end() { _purgeNextLoop = true; }
    bool isEnded() const { return _ended; }

    // Exactly one frame of dt seconds.
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // Back to a fresh state: scenes, notification node, schedules, actions
    // and listeners dropped, view released, the autorelease pool drained.
    void reset();

private:
    Director();
    void setNextScene();
    void purgeScenes();
    // Takes the stack down to `depth` scenes. The running scene is left to
    // the scene change (which exits and cleans it up); the others are exited
    // if still running and cleaned up now.
    void cutStackTo(size_t depth);
    // A scene taken off the stack: unless it is running (the scene change
    // takes that one out) or is `keep`, it is exited if still running and
    // cleaned up now, so that the actions of a scene that never ran do not
    // keep its nodes.
    void takeOut(Scene* scene, Scene* keep);

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    GLView* _view = nullptr;
    bool _displayStats = false;
    double _animationInterval = 1.0 / 60;
    bool _animating = true;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;  // points into the stack
    Vector<Scene*> _scenesStack;
    bool _sendCleanupToScene = false;
    Node* _notificationNode = nullptr;
    Renderer* _renderer = nullptr;

    bool _purgeNextLoop = false;
    bool _ended = false;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0;
};

}  // namespace engine
