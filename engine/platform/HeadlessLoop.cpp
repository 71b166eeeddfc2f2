/*
 * Drives the director from a virtual clock instead of real time. tick() is the one place where
 * time moves; ticks(), advance() and run() repeat it and differ in when they stop. Live loops form
 * a chain through _previous, so they must be destroyed in reverse order of creation.
 */
#include "engine/platform/HeadlessLoop.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"

namespace engine {
namespace {
// The innermost live loop owns the clock; an outer one gets it back.
HeadlessLoop* gActiveLoop = nullptr;
}  // namespace

HeadlessLoop::HeadlessLoop(double epoch) : _epoch(epoch), _previous(gActiveLoop) {
    gActiveLoop = this;
    installClock();
}

HeadlessLoop::~HeadlessLoop() {
    gActiveLoop = _previous;
    if (_previous) {
        _previous->installClock();
    } else {
        setClockSource(nullptr);
    }
}

void HeadlessLoop::installClock() {
    setClockSource([this] { return _epoch + _elapsed; });
}

bool HeadlessLoop::tick() {
    Director* director = Director::getInstance();
    const double interval = director->getAnimationInterval();
    // Time moves even when no frame runs, so advance() still reaches its target while the director
    // is stopped.
    _elapsed += interval;
    ++_ticks;
    if (director->isEnded() || !director->isAnimating()) return false;
    director->mainLoop(static_cast<float>(interval));
    return true;
}

int HeadlessLoop::ticks(int n) {
    int frames = 0;
    for (int i = 0; i < n; ++i) frames += tick() ? 1 : 0;
    return frames;
}

int HeadlessLoop::advance(double seconds) {
    const double target = _elapsed + seconds;
    int frames = 0;
    // A hair of tolerance so that 0.5 s is exactly 30 ticks of 1/60 s.
    while (_elapsed + 1e-9 < target) frames += tick() ? 1 : 0;
    return frames;
}

int HeadlessLoop::run(double seconds) {
    // Created before the launch so that the application already sees virtual time; its destructor
    // restores the previous clock on every return.
    HeadlessLoop loop;
    if (Application* app = Application::getInstance()) {
        app->initGLContextAttrs();
        if (!app->applicationDidFinishLaunching()) {
            log("HeadlessLoop: the application did not launch");
            return 1;
        }
    }
    Director* director = Director::getInstance();
    while (loop.now() + 1e-9 < seconds && !director->isEnded()) loop.tick();
    return 0;
}

}  // namespace engine
