#pragma once
// The wheel game's winnability check. The wheel turns in whole ticks, so a
// launched pin can only stick at the angles 270° + rotation that the tick
// sequence visits (30 of them at 12° a tick, 36 at 10°, all 360 whole
// degrees at 11°). For one level the check finds a run of attach ticks in
// which no pin touches another:
//
//   1. each visited angle is free when at some tick a pin stuck there would
//      clear every start pin. On layout kind 3 the start pins pulse (in
//      and out over 6 s, growing by the pulse scale): a tick counts only if
//      the pin clears them at every frame it could stick at, from one frame
//      before the tick to one frame after the next;
//   2. pins stuck together never touch each other: a set of free angles in
//      which no two conflict, as large as the level has pins. Taken first
//      greedily in time (what a player would do), else searched exactly;
//   3. the run is played through JfczPlay, the game's own rules, tick by
//      tick with the pulse sampled at every frame, and must end won.
//
// Tick n (n ≥ 1) is the n-th call of the wheel's tick, 0.1·n s after the
// scene began, when the pulse began too.
#include <string>
#include <vector>

namespace wheel::check {

struct Options {
    float pinSide = 0;  // the pin picture's side in pixels (square)
    bool pulse = true;  // false: the start pins stand still (the static model)
};

struct LevelResult {
    int level = 0;
    bool passed = false;
    int pins = 0;            // pins to launch
    int positions = 0;       // angles the ticks visit
    int freePositions = 0;   // of those, where a pin clears the start pins
    int mostPins = 0;        // most pins that can stick together (exact)
    std::vector<int> ticks;  // the attach tick of each pin, when passed
    std::string problem;     // why it failed
};

LevelResult checkLevel(int level, const Options& options);

struct Report {
    std::vector<LevelResult> levels;
    std::vector<int> failed;  // the levels that failed
    bool ok() const { return failed.empty(); }
};
Report checkLevels(int first, int last, const Options& options);

// Plays a run of attach ticks through JfczPlay with the pulse sampled at
// every frame the pin could stick at; empty when it is won, else what went
// wrong.
std::string playRun(int level, const std::vector<int>& ticks, const Options& options);

// The side of "room/ball.png" in a picture manifest file, 0 when the file or
// the line is missing.
float pinSideFromManifest(const std::string& manifestPath);

}  // namespace wheel::check
