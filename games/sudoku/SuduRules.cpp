/*
 * Computes the sudoku game's numbers from plain values: variant lookup, screen positions, clock,
 * best times, level unlocking and the result greeting. Geometry starts from one placement record
 * per side length, which the cell functions share. The two small classes keep running counters and
 * expect one tick() call per time step.
 */
#include "games/sudoku/SuduRules.h"

#include <algorithm>

#include "games/sudoku/SuduLook.h"

namespace sudoku {

namespace {

// The 4×4 entry must stay first, because variantOrFour() falls back to element 0.
const Variant kVariants[] = {
    {kFour, 4, 2, 2, false, 162, 160, 11, "four"},
    {kSix, 6, 3, 2, false, 100, 100, 7, "six"},
    {kNine, 9, 3, 3, false, 100, 100, 7, "nine"},
    {kX, 9, 3, 3, true, 100, 100, 7, "x"},
};

// Board placement per side length: origin, pitch, gap between boxes, touch
// half-size.
struct Placement {
    float x0, y0, pitch, gap, half, scale;
};

// Chosen by side length, so the nine and X variants share one placement.
Placement placementOf(const Variant& v) {
    switch (v.n) {
        case 4: return {82, 91, 124, 3, 60, 0.74f};
        case 6: return {60, 69, 83, 3, 41, 0.49f};
        default: return {45, 54, 55, 4, 23, 0.32f};
    }
}

}  // namespace

const Variant* findVariant(int code) {
    for (const Variant& v : kVariants)
        if (v.code == code) return &v;
    return nullptr;
}

const Variant& variantOrFour(int code) {
    const Variant* v = findVariant(code);
    return v ? *v : kVariants[0];
}

engine::Vec2 cellPosition(const Variant& v, int r, int c, float height) {
    const Placement p = placementOf(v);
    // Integer division counts the box borders already passed. On the 6×6 board r = 3 with
    // boxHeight 3 gives x = 60 + 83·3 + 3·1 = 312.
    return {p.x0 + p.pitch * r + p.gap * (r / v.boxHeight), height / 4 + p.y0 + p.pitch * c + p.gap * (c / v.boxWidth)};
}

float touchHalfSize(const Variant& v) { return placementOf(v).half; }

float cellScale(const Variant& v) { return placementOf(v).scale; }

engine::Vec2 padPosition(const Variant& v, int k, float width, float height) {
    if (k <= 0) return {width / 4 - 80, height / 2 + 350};
    switch (v.n) {
        case 4: return {width / 4 + 90.0f * (k - 1), height / 4 - 125};
        case 6: return {width / 4 - 60 + 80.0f * (k - 1), height / 4 - 125};
        default:
            // Digits 1 and 2 stand at the two sides of a higher row; 3 to 9 fill the lower row,
            // with 3 directly below 1.
            if (k == 1) return {width / 4 - 60, height / 4 - 60};
            if (k == 2) return {3 * width / 4 + 60, height / 4 - 60};
            return {width / 4 - 60 + 65.0f * (k - 3), height / 4 - 130};
    }
}

TimeParts splitTime(int seconds) {
    if (seconds < 0) seconds = 0;
    return {seconds / 60, seconds % 60};
}

std::string timeText(int seconds) {
    const TimeParts t = splitTime(seconds);
    return std::to_string(t.minutes) + ":" + std::to_string(t.seconds);
}

void SuduClock::start(int savedElapsed, bool continued) {
    _elapsed = continued ? std::max(savedElapsed, 0) : 0;
    const TimeParts t = splitTime(_elapsed);
    _minutes = t.minutes;
    _seconds = t.seconds;
}

bool SuduClock::tick() {
    ++_elapsed;
    if (++_seconds < 60) return false;
    _seconds = 0;
    ++_minutes;
    return true;
}

int bestTimeAfter(int elapsed, int storedBest) {
    // Without this case the minimum would stay 0 for good.
    if (storedBest == 0) return elapsed;
    return std::min(elapsed, storedBest);
}

int shownCurrentLevel(const Variant& v, int stored) { return std::clamp(stored, 1, v.levelCount); }

int unlockedAfterWin(const Variant& v, int finished, int stored) {
    if (finished >= v.levelCount) return stored;
    // Replaying an old level must not lock later ones: winning 3 with 10 stored keeps 10, while
    // winning 10 gives 11.
    return std::max(stored, finished + 1);
}

LevelEntry levelEntry(int level, int currentLevel, int continueValue) {
    if (level > currentLevel) return LevelEntry::Locked;
    return continueValue == kSavedBoard ? LevelEntry::Continue : LevelEntry::Fresh;
}

bool isLastLevel(const Variant& v, int finished) { return finished > v.levelCount - 1; }

ResultGreeting resultGreeting(int used, int best) {
    ResultGreeting g;
    g.newBest = !(best < used);
    g.logo = g.newBest ? look::kNewBestLogo : look::kSlowerLogo;
    g.sound = "music/shudu" + std::to_string(g.newBest ? 2 : 1) + ".mp3";
    return g;
}

bool MusicCountdown::tick() {
    // Stopping at 0 makes the fifth tick the single one that returns true.
    if (_value == 0) return false;
    return --_value == 0;
}

}  // namespace sudoku
