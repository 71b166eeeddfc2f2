/*
 * Runs the change from one scene to another as a scene of its own. initWithDuration retains both
 * scenes; onEnter turns event dispatch off, enters the incoming scene and schedules finish. finish
 * asks the director to replace the transition, and onExit then turns events back on, exits the
 * outgoing scene and tells the incoming one that the transition is over. The two subclasses change
 * what is drawn meanwhile and rely on the base class for this sequence.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
const char* const kFinishKey = "TransitionScene.finish";

template <typename T, typename F>
T* makeTransition(F&& initialise) {
    T* t = new (std::nothrow) T();
    // If initialise fails, delete runs the destructor, which gives back whatever scenes
    // initWithDuration had already retained.
    if (t && initialise(t)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return makeTransition<TransitionScene>([&](TransitionScene* t) { return t->initWithDuration(duration, scene); });
}

TransitionScene::~TransitionScene() {
    safeRelease(_inScene);
    safeRelease(_outScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log("Transition: no scene to bring in");
        return false;
    }
    if (!Scene::init()) return false;
    // Negative and NaN durations become 0, as the comparison is false for both.
    _duration = duration > 0 ? duration : 0;
    _inScene = scene;
    _inScene->retain();
    _outScene = Director::getInstance()->getRunningScene();
    // With no running scene an empty one takes its place, so the other methods can use _outScene
    // without a null check.
    if (!_outScene) {
        _outScene = Scene::create();
        if (!_outScene) return false;
    }
    _outScene->retain();
    // Compared after both retains, so the destructor's two releases balance on this failure as
    // well.
    if (_outScene == _inScene) {
        log("Transition: the incoming scene is the running one");
        return false;
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director* director = Director::getInstance();
    // A pushed transition leaves the outgoing scene on the stack, intact.
    _cleanupOutScene = director->isSendCleanupToScene();
    director->getEventDispatcher()->setEnabled(false);
    // An empty scene made by initWithDuration was not entered, so it must not get the exit calls
    // either.
    if (_outScene->isRunning()) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    scheduleOnce([this](float) { finish(); }, _duration, kFinishKey);
}

void TransitionScene::finish() {
    // Stops the timer when finish is called early, so that it does not run twice.
    unschedule(kFinishKey);
    _inScene->setVisible(true);
    _outScene->setVisible(false);
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (_outScene->isRunning()) _outScene->onExit();
    // Undoes the hiding done by finish or a fade: the outgoing scene may still be on the stack and
    // be shown again.
    _outScene->setVisible(true);
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_cleanupOutScene) _outScene->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    Scene* first = _inSceneOnTop ? _outScene : _inScene;
    Scene* second = _inSceneOnTop ? _inScene : _outScene;
    first->visit(renderer, parentTransform, parentFlags);
    second->visit(renderer, parentTransform, parentFlags);
    // The transition's own children (a fade layer) go over both scenes.
    Scene::visit(renderer, parentTransform, parentFlags);
}

// --- TransitionFade -----------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return makeTransition<TransitionFade>(
        [&](TransitionFade* t) { return t->initWithDuration(duration, scene, color); });
}

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    _color = color;
    return TransitionScene::initWithDuration(duration, scene);
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    _fadeLayer = LayerColor::create(Color4B(_color, 0));
    if (!_fadeLayer) return;
    _inScene->setVisible(false);
    addChild(_fadeLayer, 2);
    // For a duration of 1, the layer is opaque at 0.5, the scenes are swapped behind it, and it
    // has cleared by 1, when finish is due. The callback's plain scene pointers stay valid through
    // the transition's retains.
    const float half = _duration / 2;
    Scene* in = _inScene;
    Scene* out = _outScene;
    _fadeLayer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([in, out] {
                                               out->setVisible(false);
                                               in->setVisible(true);
                                           }),
                                           FadeOut::create(half), nullptr));
}

// --- TransitionFadeTR ---------------------------------------------------------------

TransitionFadeTR* TransitionFadeTR::create(float duration, Scene* scene) {
    return makeTransition<TransitionFadeTR>(
        [&](TransitionFadeTR* t) { return t->initWithDuration(duration, scene); });
}

void TransitionFadeTR::onEnter() {
    TransitionScene::onEnter();
    _elapsed = 0;
    _progress = 0;
    scheduleUpdate();
}

void TransitionFadeTR::update(float dt) {
    _elapsed += dt;
    // A zero duration goes straight to 1 and avoids the division.
    _progress = _duration > 0 ? static_cast<float>(std::min(1.0, _elapsed / _duration)) : 1.0f;
}

// Draws both scenes itself, so it ends with Scene::visit; TransitionScene::visit would draw them a
// second time. The visibility test comes before pushLayer, so the early return leaves no layer
// open.
void TransitionFadeTR::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!renderer) {
        TransitionScene::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!isVisible()) return;
    // The outgoing scene (visited first, as without a renderer) goes into a
    // layer; the incoming one is drawn beneath the layer's tiles.
    renderer->pushLayer();
    _outScene->visit(renderer, parentTransform, parentFlags);
    const int layer = renderer->popLayer();
    _inScene->visit(renderer, parentTransform, parentFlags);

    // Each tile of the outgoing scene shrinks to its centre during its own
    // part of the progress; the top-right tile goes first, the bottom-left last.
    constexpr float kShrinkShare = 0.25f;
    const float width = static_cast<float>(renderer->getWidth()), height = static_cast<float>(renderer->getHeight());
    const float tw = width / kTileColumns, th = height / kTileRows;
    const float steps = static_cast<float>(kTileColumns + kTileRows - 2);
    for (int row = 0; row < kTileRows; ++row) {  // from the bottom
        for (int col = 0; col < kTileColumns; ++col) {
            // order runs from 0 at the top right to 1 at the bottom left, where (11 + 15) / 26 =
            // 1. Column 5, row 8 has (6 + 7) / 26 = 0.5 and starts at 0.375; at progress 0.5 its
            // local is 0.5, so it is drawn at half width and height about its centre.
            const float order = static_cast<float>((kTileColumns - 1 - col) + (kTileRows - 1 - row)) / steps;
            // Scaling by 0.75 leaves the last tile the stretch from 0.75 to 1, so all tiles are
            // gone at progress 1.
            const float start = order * (1 - kShrinkShare);
            const float local = std::min(1.0f, std::max(0.0f, (_progress - start) / kShrinkShare));
            const float keep = 1 - local;
            if (keep <= 0) continue;
            const Rect tile(static_cast<float>(col) * tw, static_cast<float>(row) * th, tw, th);
            const Rect shown(tile.getMidX() - tw * keep / 2, tile.getMidY() - th * keep / 2, tw * keep, th * keep);
            renderer->drawLayer(layer, tile, shown, 255);
        }
    }
    // The transition's own children, over both scenes.
    Scene::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
