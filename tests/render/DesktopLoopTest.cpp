// The desktop loop: its options, headless runs with snapshots, and a real
// window on SDL's dummy video driver driven by queued mouse, key and window
// events. Built where SDL2 is.
#ifdef GAMES_HAVE_DESKTOP_LOOP

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/platform/desktop/DesktopLoop.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

// Runs a scene of one red layer that turns green after half a second, and
// records what reaches it.
class TestApp : public Application {
public:
    std::vector<std::string> events;
    int background = 0, foreground = 0;

    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        GLView* view = GLView::createWithRect("Test Window", Rect(0, 0, 540, 960));
        view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
        d->setOpenGLView(view);
        Scene* scene = Scene::create();
        LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255));
        scene->addChild(layer);
        // Half a second is the mark the snapshot tests rely on: a picture taken before it is red,
        // one taken after it green.
        layer->scheduleOnce([layer](float) { layer->setColor(Color3B(0, 255, 0)); }, 0.5f, "turn");

        auto touch = EventListenerTouchOneByOne::create();
        auto note = [this](const char* what, Touch* t) {
            // Coordinates are cut to whole design points, so the expected events can be compared
            // as plain strings.
            events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                             std::to_string(static_cast<int>(t->getLocation().y)));
        };
        touch->onTouchBegan = [note](Touch* t, Event*) {
            note("began", t);
            // Returning true claims the touch; otherwise its moves and its end would not be
            // delivered to this listener.
            return true;
        };
        touch->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
        touch->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
        touch->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, layer);

        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode c, Event*) {
            events.push_back("pressed " + std::to_string(static_cast<int>(c)));
        };
        keys->onKeyReleased = [this](EventKeyboard::KeyCode c, Event*) {
            events.push_back("released " + std::to_string(static_cast<int>(c)));
        };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

TEST(DesktopLoop, ReadsItsOptions) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool headless;
        double seconds;
        size_t snapshots;
    };
    // The first argument stands for the program name and is not an option. The refused rows are,
    // in order, a missing value, a value that is no number, a negative time, a zero scale, a
    // snapshot time without its file, and an unknown option.
    const Case cases[] = {
        {{"run"}, true, false, 0, 0},
        {{"run", "--headless", "--seconds", "5", "--snapshot", "hall.png"}, true, true, 5, 1},
        {{"run", "--snapshot-at", "1.5", "a.png", "--snapshot-at", "3", "b.png", "--mute"}, true, false, 0, 2},
        {{"run", "--seconds"}, false, false, 0, 0},
        {{"run", "--seconds", "soon"}, false, false, 0, 0},
        {{"run", "--seconds", "-1"}, false, false, 0, 0},
        {{"run", "--scale", "0"}, false, false, 0, 0},
        {{"run", "--snapshot-at", "2"}, false, false, 0, 0},
        {{"run", "--fast"}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no options");
        DesktopOptions o;
        std::string error;
        EXPECT_EQ(parseDesktopOptions(static_cast<int>(c.args.size()), c.args.data(), o, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            // For refused arguments only the result and the message matter; what is left in the
            // options is not checked.
            continue;
        }
        EXPECT_EQ(o.headless, c.headless);
        EXPECT_EQ(o.seconds, c.seconds);
        EXPECT_EQ(o.snapshots.size(), c.snapshots);
    }
}

TEST(DesktopLoop, TheWindowFitsTheScreen) {
    struct Case {
        float screenW, screenH, expected;
    };
    // The scale is the smaller of the two screen-to-window ratios, cut to two decimals and held at
    // 1 at most. For 1366 x 708 the height decides: 708 / 960 = 0.7375 gives 0.73. For 400 x 2000
    // the width does: 400 / 540 = 0.7407 gives 0.74. 1920 x 1080 would allow 1.125 and stays at 1.
    const Case cases[] = {{1920, 1080, 1}, {540, 960, 1}, {1920, 900, 0.93f}, {1366, 708, 0.73f}, {400, 2000, 0.74f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(fitWindowScale(c.screenW, c.screenH, 540, 960), c.expected) << c.screenW << "x" << c.screenH;
    }
}

TEST(DesktopLoop, HeadlessRunsWriteSnapshotsAtTheirTimes) {
    engine::testing::Harness h;
    // Not handed to the loop anywhere: constructing it is enough for run() to find and launch it.
    TestApp app;
    DesktopOptions o;
    o.headless = true;
    o.seconds = 1;
    // The second time lies far beyond the one second run, so that picture is taken as the run
    // ends.
    o.snapshots = {{0.25, h.writablePath() + "early.png"}, {1e300, h.writablePath() + "end.png"}};
    uint64_t frames = 0;
    o.onFrame = [&](uint64_t n) { frames = n; };
    EXPECT_EQ(DesktopLoop::run(o), 0);
    // One second of headless running is 60 frames, however long the machine takes over them.
    EXPECT_EQ(frames, 60u);
    RefPtr<Image> early(Image::createWithFile(h.writablePath() + "early.png"));
    RefPtr<Image> end(Image::createWithFile(h.writablePath() + "end.png"));
    ASSERT_NE(early, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(early->getWidth(), 540);
    EXPECT_EQ(early->getHeight(), 960);
    // The early picture, at 0.25 s, comes before the colour turn at 0.5 s and the last one after
    // it.
    EXPECT_EQ(rendertest::at(*early, 270, 480), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rendertest::at(*end, 270, 480), Color4B(0, 255, 0, 255));

    // A snapshot that cannot be written fails the run.
    o.snapshots = {{0, h.writablePath() + "no/such/folder/x.png"}};
    o.seconds = 0.1;
    EXPECT_EQ(DesktopLoop::run(o), 2);
}

// Queues an SDL event for the window loop to read.
void push(Uint32 type, const std::function<void(SDL_Event&)>& fill = nullptr) {
    SDL_Event e;
    // Clears the fields that fill does not set, so the loop does not read leftover stack bytes.
    SDL_zero(e);
    e.type = type;
    if (fill) fill(e);
    // SDL copies the event into its queue, so the local may go out of scope. It also means fill
    // has to run before this call.
    SDL_PushEvent(&e);
}

void pushMouse(Uint32 type, int x, int y) {
    // Capturing by reference works because push() calls the function before it returns.
    push(type, [&](SDL_Event& e) {
        // Motion and button events use different members of the SDL_Event union, so only the one
        // matching the type may be filled. The motion carries the left button mask because it
        // stands for a drag.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
    });
}

void pushKey(Uint32 type, SDL_Keycode key) {
    push(type, [&](SDL_Event& e) { e.key.keysym.sym = key; });
}

void pushWindow(Uint8 event) {
    push(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = event; });
}

TEST(DesktopLoop, AWindowTurnsMouseAndKeysIntoTouchesAndTheBackKey) {
    // SDL chooses its video driver during initialisation, so the variable has to be set before the
    // first init.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    // Undoes the trial init, leaving the loop to start and stop the video system itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    engine::testing::Harness h;
    TestApp app;
    DesktopOptions o;
    o.scale = 0.5f;  // a 270 x 480 window: one window pixel is two design points
    o.audio = false;
    o.snapshots = {{1e300, h.writablePath() + "window.png"}};
    uint64_t frames = 0;
    o.onFrame = [&](uint64_t n) {
        frames = n;
        // Input is queued from the frame callback, one stage per frame, so press, drag and release
        // reach the loop in separate frames.
        switch (n) {
            case 2:
                pushMouse(SDL_MOUSEBUTTONDOWN, 135, 240);
                break;
            case 3:
                pushMouse(SDL_MOUSEMOTION, 150, 200);
                break;
            case 4:
                pushMouse(SDL_MOUSEBUTTONUP, 150, 200);
                pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
                pushKey(SDL_KEYUP, SDLK_ESCAPE);
                // A release without a press: it must still arrive, and with the same key code as
                // Escape, which accounts for the second "released 6" below.
                pushKey(SDL_KEYUP, SDLK_BACKSPACE);
                break;
            case 5:
                pushWindow(SDL_WINDOWEVENT_MINIMIZED);
                pushWindow(SDL_WINDOWEVENT_RESTORED);
                break;
            case 6:
                // Ends the run, which has no time limit set; without it the loop would go on.
                push(SDL_QUIT);
                break;
            default:
                break;
        }
    };
    EXPECT_EQ(DesktopLoop::run(o), 0);
    EXPECT_TRUE(h.director()->isEnded());
    EXPECT_EQ(frames, 6u);  // the frame after the close only purges
    // Window pixels count down from the top and design points up from the bottom, at two points
    // per pixel. The press at 135,240 becomes 270 and (480 - 240) * 2 = 480; the drag to 150,200
    // becomes 300 and (480 - 200) * 2 = 560.
    const std::vector<std::string> expected = {"began 270,480", "moved 300,560", "ended 300,560",
                                               "pressed 6",     "released 6",    "released 6"};
    EXPECT_EQ(app.events, expected);
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    RefPtr<Image> shown(Image::createWithFile(h.writablePath() + "window.png"));
    ASSERT_NE(shown, nullptr);
    // Still red, because the window closes after six frames, before the half-second turn.
    EXPECT_EQ(rendertest::at(*shown, 270, 480), Color4B(255, 0, 0, 255));
}

}  // namespace

#endif  // GAMES_HAVE_DESKTOP_LOOP
