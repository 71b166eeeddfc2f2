#pragma once
// The frame loop of the desktop program.
//
// In a window (SDL2): the application is launched, then a window titled
// with the GL view's name shows the design resolution at a scale that fits
// the screen (1 when 540 x 960 fits), redrawn at the director's animation
// interval (60 frames a second) from the software renderer's frame. The
// left mouse button is one touch in design coordinates (y up); Escape and
// Backspace are the back key (code 6: a press, then a release); minimising
// and restoring the window call the application's background and
// foreground hooks; closing it ends the director, and the loop returns
// once the director has purged its scenes. Sounds play through SDL2_mixer
// when the build has it.
//
// Headless: no window and no sound device; frames run on the virtual
// clock (the animation interval each) for the given seconds, drawn by the
// renderer, and snapshots are written as PNG files at the given times.
//
//     DesktopOptions o;
//     o.headless = true;
//     o.seconds = 5;
//     o.snapshots.push_back({5, "hall.png"});
//     return DesktopLoop::run(o);
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct DesktopOptions {
    bool headless = false;
    // Seconds to run; 0 runs until the director ends (or the window closes).
    double seconds = 0;
    // A frame written as PNG: the first frame at or after `time` seconds
    // (virtual time headless, wall time in a window). Snapshots due after
    // the last frame get the last frame.
    struct Snapshot {
        double time;
        std::string path;
    };
    std::vector<Snapshot> snapshots;
    // The window's size as a share of the design size; 0 fits the screen.
    float scale = 0;
    // Sound through SDL2_mixer in a window.
    bool audio = true;
    // Called after every frame with its number, from 1 (tests and tools).
    std::function<void(uint64_t frame)> onFrame;
};

// Reads --headless, --seconds N, --snapshot FILE (at the end),
// --snapshot-at SECONDS FILE, --scale S and --mute. False, with the reason
// in `error`, for anything else.
bool parseDesktopOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error);

// The window scale that fits the design size into the screen area: 1 when it
// fits, else the largest hundredth that does.
float fitWindowScale(float screenWidth, float screenHeight, float designWidth, float designHeight);

class DesktopLoop {
public:
    // 0 when the run ended normally; 1 when the application did not launch
    // or the window could not be made; 2 when a snapshot could not be written.
    static int run(const DesktopOptions& options);
};

}  // namespace engine
