/*
 * Sets up the engine's singletons on a headless loop for the length of one test and feeds them
 * time, touches and keys. The constructor makes the temporary folder first, because resetEngine()
 * points the file utilities at it; the destructor resets the engine while the folder and the log
 * sink still exist. Touch calls all pass through sendTouch(), which keeps one Touch in _touches
 * for each id that is down. The finders share the tree walk of findAll(), and snapshot() draws
 * that tree without running a frame.
 */
#include "engine/testing/Harness.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Transition.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"

#if __has_include("games_asset_paths.h")
#include "games_asset_paths.h"
#endif

namespace engine {
namespace testing {

Harness::Harness() {
    // A fresh writable folder per harness: no test sees another's settings.
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/games-harness-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy. If
    // it fails, _writablePath stays empty and the steps that set and delete the folder are
    // skipped.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) _writablePath = std::string(buf.data()) + "/";
    resetEngine();
    // Installed after resetEngine(), so lines logged while earlier state is cleared stay out of
    // this harness's log. The lock is needed because the settings writer logs a failed write from
    // its own thread.
    _previousSink = setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(_logMutex);
        _log.push_back(line);
    });
    _loop = std::make_unique<HeadlessLoop>();
    Director* d = Director::getInstance();
    GLView* view = GLView::createWithRect("harness", Rect(0, 0, kDesignWidth, kDesignHeight));
    // The view and the design resolution have the same size, so the scale is 1 and touches can be
    // given in design points.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(view);
    d->setAnimationInterval(1.0 / 60);
    // Pictures come from the build's generated assets, everything else from
    // the source assets.
#ifdef GAMES_BUILD_ASSETS
    FileUtils::getInstance()->setSearchPaths({GAMES_BUILD_ASSETS, GAMES_SOURCE_ASSETS});
#endif
}

// resetEngine() makes the settings store write what was flushed, so the folder is removed only
// after it. The sink captures this harness, so the previous one must be back before _log and
// _logMutex are destroyed.
Harness::~Harness() {
    _touches.clear();
    resetEngine();
    _renderer.reset();
    _loop.reset();
    setLogSink(std::move(_previousSink));
    if (!_writablePath.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_writablePath, ec);
    }
}

// Runs at both ends of a harness's life. The new file utilities get the writable path before the
// settings store is reset, so the store's next load looks in this harness's folder.
void Harness::resetEngine() {
    Director::getInstance()->reset();
    NotificationCenter::getInstance()->reset();
    AutoreleasePool::getInstance()->clear();
    AudioEngine::resetInstance();
    FileUtils::resetInstance();
    if (!_writablePath.empty()) FileUtils::getInstance()->setWritablePath(_writablePath);
    SettingsStore::resetInstance();
    // Pictures and frames of one test are not another's.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    AnimationCache::getInstance()->removeAllAnimations();
    TextureCache::getInstance()->removeAllTextures();
}

Renderer* Harness::renderer() {
    if (!_renderer) {
        _renderer = Renderer::create(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
    }
    return _renderer.get();
}

void Harness::enableRendering() { director()->setRenderer(renderer()); }

RefPtr<Image> Harness::snapshot() {
    Renderer* r = renderer();
    r->beginFrame(Color4B::BLACK);
    if (Scene* scene = runningScene()) {
        // Holds the scene through its visit, so it is not freed if something called while drawing
        // makes the director let go of it.
        RefPtr<Scene> keep(scene);
        scene->visit(r, AffineTransform::IDENTITY, 0);
    }
    if (Node* node = director()->getNotificationNode()) {
        // The plain node visit: what the node's own visit does each frame
        // (the looper registry's ticks) is not done again for a picture.
        RefPtr<Node> keep(node);
        node->Node::visit(r, AffineTransform::IDENTITY, 0);
    }
    r->endFrame();
    return RefPtr<Image>(r->getFrame());
}

// Compares the tree as it stands at the call; no frame is stepped first, so step() or advance()
// must already have brought the scene to the wanted moment.
GoldenResult Harness::expectMatchesGolden(const std::string& name, const GoldenTolerance& tolerance) {
    RefPtr<Image> frame = snapshot();
    return matchGolden(*frame, name, tolerance);
}

SettingsStore* Harness::settings() const { return SettingsStore::getInstance(); }

void Harness::reloadSettings() { SettingsStore::resetInstance(); }

Director* Harness::director() const { return Director::getInstance(); }

void Harness::run(Scene* scene) {
    director()->runWithScene(scene);
    step(1);
}

void Harness::step(int frames) { _loop->ticks(frames); }

void Harness::advance(float seconds) { _loop->advance(seconds); }

// Listeners get the same Touch object for a given id from its began phase to its end. A move, end
// or cancel for an id that is not down is logged and dispatches nothing.
void Harness::sendTouch(int code, float x, float y, int id) {
    const auto phase = static_cast<EventTouch::EventCode>(code);
    RefPtr<Touch> touch;
    auto it = _touches.find(id);
    if (phase == EventTouch::EventCode::BEGAN) {
        if (it != _touches.end()) {
            log("Harness: touch %d was still down; cancelling it first", id);
            // This comes back into sendTouch(), which erases the entry and tells the listeners, so
            // the old touch is over before a new one takes the id. The iterator is invalid
            // afterwards.
            cancelTouch(id);
        }
        touch = RefPtr<Touch>(new Touch());
        touch->release();  // the RefPtr holds the one reference
        _touches[id] = touch;
    } else {
        if (it == _touches.end()) {
            log("Harness: touch %d is not down; ignored", id);
            return;
        }
        touch = it->second;
    }
    touch->setTouchInfo(id, x, y);
    // Erased before the dispatch, so a listener that starts a touch with this id finds it free.
    // The local RefPtr keeps the Touch alive until the dispatch returns.
    if (phase == EventTouch::EventCode::ENDED || phase == EventTouch::EventCode::CANCELLED) _touches.erase(id);
    director()->getEventDispatcher()->dispatchTouch(phase, touch.get());
}

void Harness::touchDown(float x, float y, int id) {
    sendTouch(static_cast<int>(EventTouch::EventCode::BEGAN), x, y, id);
}

void Harness::touchMove(float x, float y, int id) {
    sendTouch(static_cast<int>(EventTouch::EventCode::MOVED), x, y, id);
}

void Harness::touchUp(float x, float y, int id) {
    sendTouch(static_cast<int>(EventTouch::EventCode::ENDED), x, y, id);
}

void Harness::tap(float x, float y, int id) {
    touchDown(x, y, id);
    touchUp(x, y, id);
}

// The middle is taken in the node's own coordinates, (50, 20) for a 100 x 40 node, and then
// converted, so the transforms of the node and its ancestors count.
Vec2 Harness::centreOf(const Node* node) {
    const Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

void Harness::tapNode(const Node* node, int id) {
    if (!node) return;
    const Vec2 p = centreOf(node);
    tap(p.x, p.y, id);
}

void Harness::cancelTouch(int id) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    // Cancels at the touch's own location, copied before sendTouch() erases the entry.
    const Vec2 at = it->second->getLocation();
    sendTouch(static_cast<int>(EventTouch::EventCode::CANCELLED), at.x, at.y, id);
}

// The event lives on the stack, so a listener must not keep a pointer to it after the dispatch.
void Harness::keyPress(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, true);
    director()->getEventDispatcher()->dispatchEvent(&event);
}

void Harness::keyRelease(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, false);
    director()->getEventDispatcher()->dispatchEvent(&event);
}

Scene* Harness::runningScene() const { return director()->getRunningScene(); }

namespace {
// Adds a node before its descendants. The pointers are not retained, so results are good only
// while the nodes stay alive.
void collect(Node* node, const std::function<bool(Node*)>& predicate, std::vector<Node*>& out) {
    if (predicate(node)) out.push_back(node);
    for (Node* child : node->getChildren()) collect(child, predicate, out);
}
}  // namespace

std::vector<Node*> Harness::findAll(const std::function<bool(Node*)>& predicate) const {
    std::vector<Node*> out;
    if (Scene* scene = runningScene()) {
        collect(scene, predicate, out);
        // The outgoing scene is searched before the incoming one. If both hold a node named "ok"
        // and the transition's own children hold none, findByName() returns the outgoing scene's
        // node.
        if (auto* t = dynamic_cast<TransitionScene*>(scene)) {
            collect(t->getOutScene(), predicate, out);
            collect(t->getInScene(), predicate, out);
        }
    }
    if (Node* n = director()->getNotificationNode()) collect(n, predicate, out);
    return out;
}

// The first match in findAll() order wins when a name occurs more than once; null when there is
// none.
Node* Harness::findByName(const std::string& name) const {
    auto all = findAll([&](Node* n) { return n->getName() == name; });
    return all.empty() ? nullptr : all.front();
}

Node* Harness::findByTag(int tag) const {
    auto all = findAll([&](Node* n) { return n->getTag() == tag; });
    return all.empty() ? nullptr : all.front();
}

// Returns a copy made under the lock, so the caller can go through it while other threads still
// log.
std::vector<std::string> Harness::logLines() const {
    std::lock_guard<std::mutex> lock(_logMutex);
    return _log;
}

// The text must lie within one logged line. An empty text matches as soon as any line has been
// logged.
bool Harness::logContains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_logMutex);
    for (const auto& line : _log) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void Harness::clearLog() {
    std::lock_guard<std::mutex> lock(_logMutex);
    _log.clear();
}

}  // namespace testing
}  // namespace engine
