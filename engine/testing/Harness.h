#pragma once
// What the tests drive the engine with. A Harness is a scope: making one
// resets the director (scenes, schedules, actions, listeners, time scale),
// the notification centre and the autorelease pool, captures the log,
// starts a virtual clock (1/60 s per frame), sets up a 540 x 960 view with
// that design resolution, makes the file search paths the build's generated
// assets, then the source assets, gives the file utilities a fresh temporary
// writable folder (so the settings store starts empty) and puts the audio
// engine on its recording back end; destroying it resets everything again
// (the texture, sprite-frame and animation caches are emptied) and removes
// the folder. Frames draw nothing unless enableRendering() is called;
// snapshot() draws the current tree whenever asked, and
// expectMatchesGolden() compares that picture with tests/golden/.
//
//     engine::testing::Harness h;
//     h.run(MyScene::create());
//     h.tap(270, 480);
//     h.advance(0.5f);
//     EXPECT_TRUE(h.logContains("opened"));
//     EXPECT_MATCHES_GOLDEN(h, "hall");
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/Touch.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Image.h"
#include "engine/testing/Golden.h"

namespace engine {

class Director;
class Node;
class Renderer;
class SettingsStore;
class Scene;

namespace testing {

class Harness {
public:
    static constexpr float kDesignWidth = 540;
    static constexpr float kDesignHeight = 960;

    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Director* director() const;
    HeadlessLoop& loop() { return *_loop; }

    // --- time -------------------------------------------------------------
    // Runs `scene` as the first scene and steps one frame so it is running.
    void run(Scene* scene);
    void step(int frames = 1);
    // Frames until at least `seconds` of virtual time have passed.
    void advance(float seconds);
    // Virtual seconds since the harness began.
    double now() const { return _loop->now(); }

    // --- input (design points, y up) ---------------------------------------
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    // Down and up at one point, within the same frame gap.
    void tap(float x, float y, int id = 0);
    // The centre of a node's box, in design points.
    static Vec2 centreOf(const Node* node);
    // tap() at centreOf(node); nothing for null.
    void tapNode(const Node* node, int id = 0);
    void cancelTouch(int id = 0);
    void keyPress(EventKeyboard::KeyCode code);
    void keyRelease(EventKeyboard::KeyCode code);

    // --- the tree ---------------------------------------------------------
    Scene* runningScene() const;
    // Depth first in drawing order through the running scene (both scenes of
    // a transition), then the notification node.
    Node* findByName(const std::string& name) const;
    Node* findByTag(int tag) const;
    std::vector<Node*> findAll(const std::function<bool(Node*)>& predicate) const;

    // --- pictures -----------------------------------------------------------
    // The harness's renderer (design size), made on first use.
    Renderer* renderer();
    // Installs that renderer in the director: from now on every frame draws
    // (render textures, for one, need this). Frames do not draw otherwise.
    void enableRendering();
    // The current tree drawn into a frame, as the director draws it (the
    // running scene, then the notification node), as an image: premultiplied,
    // top row first. Drawing runs no frame: the notification node is drawn
    // by the plain node visit, so the per-frame work of its own visit (the
    // looper registry's ticks) does not run again.
    RefPtr<Image> snapshot();
    // The snapshot compared with tests/golden/<name>.png (see Golden.h).
    GoldenResult expectMatchesGolden(const std::string& name,
                                     const GoldenTolerance& tolerance = GoldenTolerance());

    // --- storage ----------------------------------------------------------
    // The settings store of this harness's writable folder.
    SettingsStore* settings() const;
    const std::string& writablePath() const { return _writablePath; }
    // Writes what was flushed and waits for it, as the end of the program
    // would, then drops the store's values in memory so the next read loads
    // the file, as a new run of the program would.
    void reloadSettings();

    // --- the log ----------------------------------------------------------
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;
    void clearLog();

private:
    void resetEngine();
    void sendTouch(int code, float x, float y, int id);

    std::unique_ptr<HeadlessLoop> _loop;
    RefPtr<Renderer> _renderer;
    std::map<int, RefPtr<Touch>> _touches;
    LogSink _previousSink;
    mutable std::mutex _logMutex;
    std::vector<std::string> _log;
    std::string _writablePath;
};

}  // namespace testing
}  // namespace engine
