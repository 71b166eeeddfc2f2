#pragma once
// The frame loop without a window: a virtual clock that advances by exactly
// the director's animation interval (1/60 s) per frame, and runs a frame on
// each tick unless the animation is stopped or the director has ended.
// While a loop exists its clock is the engine's wall clock (loops may nest:
// the innermost one owns the clock).
#include <cstdint>

namespace engine {

class HeadlessLoop {
public:
    // Wall-clock seconds at which the virtual clock starts (2023-11-14).
    static constexpr double kDefaultEpoch = 1700000000.0;

    explicit HeadlessLoop(double epoch = kDefaultEpoch);
    ~HeadlessLoop();
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // One tick of the clock; true when a frame ran.
    bool tick();
    // n ticks; returns the frames that ran.
    int ticks(int n);
    // Ticks until at least `seconds` have passed; returns the frames that ran.
    int advance(double seconds);
    // Virtual seconds since the loop began.
    double now() const { return _elapsed; }
    uint64_t ticksDone() const { return _ticks; }

    // Launches the application object (if there is one) and runs frames for
    // `seconds` of virtual time or until the director ends. Returns 0, or 1
    // when the launch failed.
    static int run(double seconds);

private:
    void installClock();

    double _epoch;
    HeadlessLoop* _previous;
    double _elapsed = 0;
    uint64_t _ticks = 0;
};

}  // namespace engine
