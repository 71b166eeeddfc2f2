/*
 * Drives the frames and keeps the scene stack. Calls such as pushScene, replaceScene and popScene
 * change the stack at once but only record the scene to show in _nextScene; setNextScene makes the
 * actual swap, which mainLoop runs after the scheduler and the actions and before drawing.
 * _runningScene has a reference of its own, so a scene popped from within its own callback lives
 * until that swap. Once _purgeNextLoop is set, the next pass tears everything down and later
 * passes do nothing until reset.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/EngineInit.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main still reach the scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()), _eventDispatcher(new EventDispatcher()) {
    installFileResolvers();
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    // The new view is retained before the old one is released, in case the old one held the last
    // other reference to it.
    safeRetain(view);
    safeRelease(_view);
    _view = view;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        log("Director: animation interval %g refused", seconds);
        return;
    }
    _animationInterval = seconds;
}

Size Director::getWinSize() const {
    if (!_view) return Size::ZERO;
    const Size& design = _view->getDesignResolutionSize();
    // A design width of zero counts as no design resolution, and the frame size is used.
    return design.width > 0 ? design : _view->getFrameSize();
}

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

Vec2 Director::convertToGL(const Vec2& screen) const {
    if (_view) return _view->convertScreenToDesign(screen);
    return Vec2(screen.x, getWinSize().height - screen.y);
}

Vec2 Director::convertToUI(const Vec2& design) const {
    if (_view) return _view->convertDesignToScreen(design);
    return Vec2(design.x, getWinSize().height - design.y);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene with no scene ignored");
        return;
    }
    if (_runningScene || !_scenesStack.empty()) {
        log("Director: runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with no scene ignored");
        return;
    }
    if (_scenesStack.empty()) {
        pushScene(scene);
        return;
    }
    _sendCleanupToScene = true;
    // The scene passed in may be the one about to be popped, or be held only by it, so it is kept
    // alive until it is back on the stack.
    RefPtr<Scene> keep(scene);
    RefPtr<Scene> replaced(_scenesStack.back());
    _scenesStack.popBack();
    takeOut(replaced.get(), scene);
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director: pushScene with no scene ignored");
        return;
    }
    // The scene underneath stays on the stack and is to come back, so the swap must only exit it
    // and not clean it up.
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_scenesStack.empty()) return;
    RefPtr<Scene> popped(_scenesStack.back());
    _scenesStack.popBack();
    takeOut(popped.get(), nullptr);
    if (_scenesStack.empty()) {
        // With _nextScene null mainLoop makes no swap, so whatever scene is running is still in
        // place when end() is called.
        _nextScene = nullptr;
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::popToRootScene() {
    if (_scenesStack.size() <= 1) return;
    cutStackTo(1);
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::replaceSceneAndClearStack(Scene* scene) {
    if (!scene) {
        log("Director: replaceSceneAndClearStack with no scene ignored");
        return;
    }
    if (_scenesStack.empty()) {
        pushScene(scene);
        return;
    }
    RefPtr<Scene> keep(scene);
    cutStackTo(0);
    _sendCleanupToScene = true;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

// Pops from the top down, holding each scene so that takeOut can still call it once the stack has
// let go. With A, B and C stacked and C running, a depth of 1 cleans up B here and leaves C to
// setNextScene.
void Director::cutStackTo(size_t depth) {
    while (_scenesStack.size() > depth) {
        RefPtr<Scene> scene(_scenesStack.back());
        _scenesStack.popBack();
        takeOut(scene.get(), nullptr);
    }
}

// Cleans up a scene that leaves the stack without being the running one, such as one lying under
// the top or one pushed and replaced within the same frame; setNextScene would not reach it. keep
// names a scene about to be shown, which must not lose its actions here.
void Director::takeOut(Scene* scene, Scene* keep) {
    // The running scene is left to the scene change.
    if (!scene || scene == _runningScene || scene == keep) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    // A transition that never ran holds its incoming scene, which never ran
    // either: its paused actions would keep its nodes alive for good.
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        Scene* in = transition->getInScene();
        if (in && in != _runningScene && in != keep && !in->isRunning()) in->cleanup();
    }
}

// Takes the old scene out before the new one enters. Going from A to B through a transition T
// takes two swaps: the first enters T and leaves A's exit to it, the second exits T and finds B
// already running, so B is not entered twice.
void Director::setNextScene() {
    RefPtr<Scene> next(_nextScene);
    // Cleared before any hook runs, so a scene change requested from onExit or onEnter is kept for
    // the next frame; the local reference keeps this scene alive meanwhile.
    _nextScene = nullptr;
    if (next.get() == _runningScene) return;
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    // A transition takes the old scene out itself, when it finishes.
    if (_runningScene && !nextIsTransition) {
        if (_runningScene->isRunning()) {
            _runningScene->onExitTransitionDidStart();
            _runningScene->onExit();
        }
        if (_sendCleanupToScene) _runningScene->cleanup();
        // A transition replaced before it finished leaves its incoming scene
        // entered: take that one out too.
        if (runningIsTransition) {
            Scene* in = static_cast<TransitionScene*>(_runningScene)->getInScene();
            // After a transition that ran to its end, next is its incoming scene, which has to
            // stay entered.
            if (in != next.get() && in->isRunning()) {
                in->onExit();
                in->cleanup();
            }
        }
    }
    safeRelease(_runningScene);
    _runningScene = next.get();
    safeRetain(_runningScene);
    // The scene a transition brings in is already running.
    if (_runningScene && !(runningIsTransition && _runningScene->isRunning())) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode) return;
    Node* old = _notificationNode;
    // Cleared before the exit hooks run, so a nested call from one of them does not take the same
    // node out twice.
    _notificationNode = nullptr;
    if (old) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->release();
    }
    if (!node) return;
    node->retain();
    _notificationNode = node;
    node->onEnter();
    node->onEnterTransitionDidFinish();
}

void Director::purgeScenes() {
    _nextScene = nullptr;
    RefPtr<Scene> running(_runningScene);
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        // The local reference is still held, so the scene is not deleted inside this call.
        _runningScene->release();
        _runningScene = nullptr;
    }
    // The loop walks a copy while the real stack is already empty, so a hook that pushes or pops
    // cannot disturb it.
    Vector<Scene*> stack = _scenesStack;
    _scenesStack.clear();
    for (Scene* scene : stack) {
        // The running scene is usually on the stack as well and was taken out above.
        if (scene == running.get()) continue;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
}

void Director::mainLoop(float dt) {
    // A requested end is carried out at the start of a pass, before its scheduler, action and
    // drawing steps, so scenes are not torn down in the middle of one.
    if (_purgeNextLoop) {
        _purgeNextLoop = false;
        purgeScenes();
        setNotificationNode(nullptr);
        _animating = false;
        _ended = true;
        // Draining comes before the wait, so that writes requested by the objects dying here are
        // covered too.
        AutoreleasePool::getInstance()->clear();
        SettingsStore::getInstance()->waitForWrites();
        return;
    }
    if (_ended) return;
    _deltaTime = dt;
    ++_totalFrames;

    // Read before the scheduler runs, so a callback that changes the time scale affects actions
    // only from the next frame. The scheduler gets the plain dt, while at scale 0.5 a dt of 0.02
    // reaches the actions as 0.01.
    const float scaled = dt * _scheduler->getTimeScale();
    _scheduler->update(dt);
    _actionManager->update(scaled);

    if (_nextScene) setNextScene();

    drawScene(_renderer);
    // Drained after drawing, so objects autoreleased during updates last until the frame is drawn.
    AutoreleasePool::getInstance()->clear();
    SettingsStore::getInstance()->endFrame();
}

void Director::setRenderer(Renderer* renderer) {
    if (renderer == _renderer) return;
    safeRetain(renderer);
    safeRelease(_renderer);
    _renderer = renderer;
}

void Director::drawScene(Renderer* renderer) {
    // The local references keep renderer and scene alive if a visited node replaces them. Without
    // a renderer the nodes are still visited and are handed null.
    RefPtr<Renderer> keep(renderer);
    if (renderer) renderer->beginFrame(Color4B::BLACK);
    if (_runningScene) {
        RefPtr<Scene> scene(_runningScene);
        scene->visit(renderer, AffineTransform::IDENTITY, 0);
    }
    if (_notificationNode) {
        // The node may replace itself while it is visited.
        RefPtr<Node> node(_notificationNode);
        node->visit(renderer, AffineTransform::IDENTITY, 0);
    }
    if (renderer) renderer->endFrame();
}

// Brings the singleton back to its starting state, since it is never rebuilt. Scenes and the
// notification node go first, while the managers their exit hooks may call still hold their
// entries.
void Director::reset() {
    purgeScenes();
    setNotificationNode(nullptr);
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1.0f);
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    AutoreleasePool::getInstance()->clear();
    // Objects released by the drain may have scheduled or listened again.
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    // The view and the renderer are let go only after the drain, as dying objects may still ask
    // for them.
    setOpenGLView(nullptr);
    setRenderer(nullptr);
    _sendCleanupToScene = false;
    _displayStats = false;
    _animationInterval = 1.0 / 60;
    _animating = true;
    _purgeNextLoop = false;
    _ended = false;
    _totalFrames = 0;
    _deltaTime = 0;
}

}  // namespace engine
