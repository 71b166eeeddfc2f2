/*
 * Runs the application's frames, either in an SDL window paced by the wall clock or headless on a
 * virtual clock, and writes chosen frames as PNG files. Both ways launch the application first,
 * because the renderer is sized from the design size that exists only afterwards. They then lend
 * the renderer to the director and take it back once the loop is over and the remaining snapshots
 * are written. A turn of the window loop drains the SDL events into touches, key events and
 * application hooks, steps the director, shows the renderer's pixels and sleeps off the rest of
 * the interval.
 */
#include "engine/platform/desktop/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Renderer.h"

#ifdef GAMES_HAVE_DESKTOP_AUDIO
#include "engine/platform/desktop/AudioSdlBackend.h"
#endif

namespace engine {
namespace {

constexpr float kDesignWidth = 540, kDesignHeight = 960;
// Room left for the window's title bar and the desktop's panels.
constexpr int kScreenMargin = 60;

// Accepts text only when strtod consumes all of it, so "5s" fails because `end` stops at the "s".
// Infinities, NaN, overflowing values such as "1e999" and negative numbers are refused too, but 0
// passes, so a caller that needs a positive number checks for that itself. `out` is written only
// on success.
bool parseNumber(const char* text, double& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

// Launches the application object, if there is one; makes sure a view with
// a design resolution exists either way.
bool launch() {
    // Without an application object the launch still succeeds and goes on with the default view
    // below. The context attributes are set before the launch hook, which may already create a
    // view.
    if (Application* app = Application::getInstance()) {
        app->initGLContextAttrs();
        if (!app->applicationDidFinishLaunching()) {
            log("DesktopLoop: the application did not launch");
            return false;
        }
    }
    // Checked after the launch hook, so a view the application installed there is kept and the
    // default one is made only when there is none.
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) {
        GLView* view = GLView::createWithRect("games", Rect(0, 0, kDesignWidth, kDesignHeight));
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
    }
    return true;
}

// The director is given a plain pointer, so the caller keeps the returned reference for as long as
// frames are drawn and calls setRenderer(nullptr) before dropping it.
RefPtr<Renderer> installRenderer() {
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    // Rounded to the nearest pixel and never below 1, so an empty design size still gives a frame
    // of at least 1 x 1.
    const int w = std::max(1, static_cast<int>(std::lround(win.width)));
    const int h = std::max(1, static_cast<int>(std::lround(win.height)));
    RefPtr<Renderer> renderer(Renderer::create(w, h));
    director->setRenderer(renderer.get());
    return renderer;
}

// Writes every snapshot due at `now` (all of them when `final`).
class Snapshots {
public:
    // Sorted by time so that take() needs to look only at the entry at `_next`. The sort is
    // stable: snapshots asked for at the same time are written in the order they were given.
    explicit Snapshots(std::vector<DesktopOptions::Snapshot> list) : _list(std::move(list)) {
        std::stable_sort(_list.begin(), _list.end(),
                         [](const DesktopOptions::Snapshot& a, const DesktopOptions::Snapshot& b) {
                             return a.time < b.time;
                         });
    }
    void take(double now, bool final, Renderer* renderer) {
        // One call can write several files, all from the same frame, when more than one time has
        // been passed. The 1e-9 absorbs rounding of the clock: a snapshot for 0.5 s is still taken
        // if the sum of the frame intervals ends a hair below 0.5.
        while (_next < _list.size() && (final || _list[_next].time <= now + 1e-9)) {
            const std::string& path = _list[_next].path;
            if (renderer && renderer->saveToPNG(path)) {
                log("DesktopLoop: frame at %.3f s written to %s", now, path.c_str());
            } else {
                // A failed write does not stop the run; it is remembered for the result of the
                // run. The index moves on either way, so the same file is not tried again on the
                // next frame.
                _failed = true;
            }
            ++_next;
        }
    }
    bool failed() const { return _failed; }

private:
    std::vector<DesktopOptions::Snapshot> _list;
    // Entries before this index are done with, written or failed.
    size_t _next = 0;
    bool _failed = false;
};

int runHeadless(const DesktopOptions& options) {
    HeadlessLoop loop;
    if (!launch()) return 1;
    RefPtr<Renderer> renderer = installRenderer();
    Director* director = Director::getInstance();
    Snapshots snapshots(options.snapshots);
    uint64_t frame = 0;
    // With seconds at 0 or below, only the director's end stops the loop. The tolerance prevents
    // an extra frame: at 1/60 s per frame a 5 s run should stop after 300 ticks even if rounding
    // leaves now() just short of 5.
    while (!director->isEnded() && (options.seconds <= 0 || loop.now() + 1e-9 < options.seconds)) {
        loop.tick();
        // Audio advances by the animation interval, not by real time, to stay in step with the
        // virtual clock.
        AudioEngine::getInstance()->update(static_cast<float>(director->getAnimationInterval()));
        if (options.onFrame) options.onFrame(++frame);
        snapshots.take(loop.now(), false, renderer.get());
    }
    // Whatever is still waiting gets the last frame. This has to come before the renderer is taken
    // from the director and released.
    snapshots.take(loop.now(), true, renderer.get());
    director->setRenderer(nullptr);
    return snapshots.failed() ? 2 : 0;
}

// --- the window ------------------------------------------------------------------

class Window {
public:
    // The texture belongs to the renderer and the renderer to the window, so they go in the
    // reverse order of their making. The null checks cover an open() that stopped halfway.
    ~Window() {
        if (_texture) SDL_DestroyTexture(_texture);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
    }

    // Width and height are the frame's size in pixels and stay the texture's size; `scale` changes
    // only the window. With 540 x 960 and a scale of 0.73 the window is 394 x 701 and SDL shrinks
    // the picture while drawing. After a false return the destructor releases what was already
    // made.
    bool open(const std::string& title, int width, int height, float scale) {
        _width = width;
        _height = height;
        const int ww = std::max(1, static_cast<int>(std::lround(width * scale)));
        const int wh = std::max(1, static_cast<int>(std::lround(height * scale)));
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                   SDL_WINDOW_SHOWN);
        if (!_window) {
            log("DesktopLoop: cannot open a window: %s", SDL_GetError());
            return false;
        }
        // SDL reads this hint when a texture is created, so it must be set before
        // SDL_CreateTexture for the scaled frame to be smoothed.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        // Falls back to SDL's software drawing where no accelerated renderer can be had.
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) {
            log("DesktopLoop: cannot draw in the window: %s", SDL_GetError());
            return false;
        }
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!_texture) {
            log("DesktopLoop: cannot make the frame texture: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    void size(int& w, int& h) const { SDL_GetWindowSize(_window, &w, &h); }

    // The frame's pixels are premultiplied over opaque black: shown as they are.
    void present(const uint32_t* pixels) {
        // The pitch is in bytes, four per pixel. `pixels` must hold a full frame of the width and
        // height given to open(), since the whole texture is updated.
        SDL_UpdateTexture(_texture, nullptr, pixels, _width * 4);
        SDL_RenderClear(_renderer);
        // Null rectangles stretch the whole texture over the whole window, which is where the
        // scale takes effect.
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
        SDL_RenderPresent(_renderer);
    }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _width = 0, _height = 0;
};

// Mouse and keys to touches and the back key.
class Input {
public:
    // Takes window pixels and converts them to the director's coordinates. A press while a touch
    // is still held cancels the old touch first, so listeners never see two beginnings without an
    // end between them. A move or release without a touch is dropped, for example the release that
    // follows a cancel().
    void mouse(EventTouch::EventCode phase, int x, int y) {
        Director* director = Director::getInstance();
        const Vec2 at = director->convertToGL(Vec2(static_cast<float>(x), static_cast<float>(y)));
        if (phase == EventTouch::EventCode::BEGAN) {
            if (_touch) send(EventTouch::EventCode::CANCELLED, _touch->getLocation());
            _touch = RefPtr<Touch>(new Touch());
            _touch->release();  // the RefPtr holds the one reference
        } else if (!_touch) {
            return;
        }
        send(phase, at);
    }
    void cancel() {
        if (_touch) send(EventTouch::EventCode::CANCELLED, _touch->getLocation());
    }
    bool isDown() const { return static_cast<bool>(_touch); }
    static void backKey(bool pressed) {
        EventKeyboard event(EventKeyboard::KeyCode::KEY_BACK, pressed);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }

private:
    void send(EventTouch::EventCode phase, const Vec2& at) {
        // The local reference keeps the touch alive through the dispatch, while `_touch` is
        // cleared beforehand for an end or a cancel. A listener that leads back into this class
        // then finds no touch held, and cannot end the same one twice.
        RefPtr<Touch> touch = _touch;
        touch->setTouchInfo(0, at.x, at.y);
        if (phase == EventTouch::EventCode::ENDED || phase == EventTouch::EventCode::CANCELLED) _touch.reset();
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, touch.get());
    }

    // Set from a press until its release or cancel; null means the button is up or the touch was
    // cancelled.
    RefPtr<Touch> _touch;
};

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

int runWindow(const DesktopOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("DesktopLoop: SDL video does not start: %s", SDL_GetError());
        return 1;
    }
    // Shuts the SDL subsystems down on every return below. It is declared before the window, so it
    // is destroyed after it, when the SDL objects are already gone.
    struct VideoGuard {
        ~VideoGuard() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    } videoGuard;

#ifdef GAMES_HAVE_DESKTOP_AUDIO
    // Before the launch, so that the sounds it preloads are the mixer's.
    if (options.audio) AudioEngine::getInstance()->setBackend(SdlAudioBackend::create());
#endif
    if (!launch()) return 1;
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    const Size design = director->getWinSize();
    const int width = std::max(1, static_cast<int>(std::lround(design.width)));
    const int height = std::max(1, static_cast<int>(std::lround(design.height)));

    float scale = options.scale;
    // Written as a negation so that NaN counts as "fit the screen" along with 0 and negative
    // values.
    if (!(scale > 0)) {
        SDL_Rect usable{0, 0, width, height};
        // If the screen's size is unknown, the margin is added here and subtracted again below, so
        // the design size fits exactly and the scale becomes 1.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, width, height + kScreenMargin};
        scale = fitWindowScale(static_cast<float>(usable.w), static_cast<float>(usable.h - kScreenMargin),
                               static_cast<float>(width), static_cast<float>(height));
    }
    Window window;
    if (!window.open(view->getViewName(), width, height, scale)) return 1;
    int ww = 0, wh = 0;
    window.size(ww, wh);
    // Mouse positions are window pixels: the view's frame is the window.
    view->setFrameSize(static_cast<float>(ww), static_cast<float>(wh));

    RefPtr<Renderer> renderer = installRenderer();
    Snapshots snapshots(options.snapshots);
    Application* app = Application::getInstance();
    Input input;
    bool inBackground = false;
    bool closing = false;
    uint64_t frame = 0;
    const uint64_t ticksPerSecond = SDL_GetPerformanceFrequency();
    const uint64_t start = SDL_GetPerformanceCounter();
    uint64_t last = start;
    auto seconds = [&](uint64_t t) { return static_cast<double>(t - start) / static_cast<double>(ticksPerSecond); };

    while (!director->isEnded()) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    closing = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                        closing = true;
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground) {
                        inBackground = true;
                        // The touch is cancelled before the background hook, so the application is
                        // not suspended with a finger still down. The `inBackground` flag pairs
                        // the hooks: a repeated minimise or a restore without one calls nothing.
                        input.cancel();
                        if (app) app->enterBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && inBackground) {
                        inBackground = false;
                        if (app) app->enterForeground();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // The button may be released while another window has the focus, so the
                        // touch is not left waiting for that release.
                        input.cancel();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) input.mouse(EventTouch::EventCode::BEGAN, e.button.x, e.button.y);
                    break;
                case SDL_MOUSEMOTION:
                    if (input.isDown()) input.mouse(EventTouch::EventCode::MOVED, e.motion.x, e.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) input.mouse(EventTouch::EventCode::ENDED, e.button.x, e.button.y);
                    break;
                case SDL_KEYDOWN:
                    // Key repeats are ignored: holding the key down sends one press, followed by
                    // one release.
                    if (isBackKey(e.key.keysym.sym) && !e.key.repeat) Input::backKey(true);
                    break;
                case SDL_KEYUP:
                    if (isBackKey(e.key.keysym.sym)) Input::backKey(false);
                    break;
                default:
                    break;
            }
        }
        if (options.seconds > 0 && seconds(frameStart) >= options.seconds) closing = true;
        // end() only asks for the end; the mainLoop() call below carries it out. That is why
        // `closing` also lets the step run when the director is not animating.
        if (closing) director->end();

        const uint64_t now = SDL_GetPerformanceCounter();
        // A long stall (a drag of the window, a debugger) is not replayed.
        const float dt = static_cast<float>(std::min(0.25, static_cast<double>(now - last) / ticksPerSecond));
        // Updated on stopped turns too, so the time spent in the background is not handed to the
        // first step after it.
        last = now;
        if (director->isAnimating() || closing) {
            director->mainLoop(dt);
            AudioEngine::getInstance()->update(dt);
            // The step that ended the director is neither shown nor counted, and onFrame is not
            // called for it.
            if (director->isEnded()) break;
            window.present(renderer->getPixels());
            if (options.onFrame) options.onFrame(++frame);
            snapshots.take(seconds(now), false, renderer.get());
        } else {
            // Stopped (in the background): wait for the window to come back.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Frame pacing by the animation interval.
        const double interval = director->getAnimationInterval();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        // The time left is cut to whole milliseconds: with an interval of 16.67 ms and 5 ms spent,
        // the pause is 11 ms. A frame that took longer than the interval is followed by the next
        // at once.
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
    snapshots.take(seconds(SDL_GetPerformanceCounter()), true, renderer.get());
    director->setRenderer(nullptr);
    return snapshots.failed() ? 2 : 0;
}

}  // namespace

// The tighter side decides, and the result is rounded down so that the window still fits. For a
// 1366 x 708 area and a 540 x 960 design the ratios are 2.53 and 0.7375, giving 0.73. It never
// enlarges, and it stops at 0.1, where the window may exceed a very small area. Sizes that are not
// positive give 1.
float fitWindowScale(float screenWidth, float screenHeight, float designWidth, float designHeight) {
    if (!(designWidth > 0) || !(designHeight > 0) || !(screenWidth > 0) || !(screenHeight > 0)) return 1;
    const float s = std::min(screenWidth / designWidth, screenHeight / designHeight);
    if (s >= 1) return 1;
    return std::max(0.1f, std::floor(s * 100) / 100);
}

// Starts at 1 because argv[0] is the program's name. Options read before a bad one stay in
// `options`, so the caller should discard it on false. A repeated option overrides the earlier
// one, except that snapshots add up.
bool parseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following argument as the value and moves `i` past it, whatever it looks like:
        // "--snapshot --mute" names a file "--mute".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        double number = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--mute") {
            options.audio = false;
        } else if (arg == "--seconds") {
            const char* v = value("a number of seconds");
            if (!v) return false;
            if (!parseNumber(v, number)) {
                error = "--seconds: \"" + std::string(v) + "\" is not a number of seconds";
                return false;
            }
            options.seconds = number;
        } else if (arg == "--scale") {
            const char* v = value("a scale");
            if (!v) return false;
            // Zero is refused here although parseNumber() allows it, because a scale of 0 in the
            // options means "fit the screen".
            if (!parseNumber(v, number) || number <= 0 || number > 8) {
                error = "--scale: \"" + std::string(v) + "\" is not a scale above 0 and up to 8";
                return false;
            }
            options.scale = static_cast<float>(number);
        } else if (arg == "--snapshot") {
            const char* v = value("a file name");
            if (!v) return false;
            // At the end of the run, whenever that is.
            options.snapshots.push_back({1e300, v});
        } else if (arg == "--snapshot-at") {
            const char* t = value("a time and a file name");
            if (!t) return false;
            if (!parseNumber(t, number)) {
                error = "--snapshot-at: \"" + std::string(t) + "\" is not a number of seconds";
                return false;
            }
            const char* v = value("a file name");
            if (!v) return false;
            options.snapshots.push_back({number, v});
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

int DesktopLoop::run(const DesktopOptions& options) {
    return options.headless ? runHeadless(options) : runWindow(options);
}

}  // namespace engine
