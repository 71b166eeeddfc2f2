#pragma once
// The sudoku game's fixed rules: the four variants, the board geometry on
// screen (cells, number pad, touch squares), the clock, best times, unlocking
// and the result screen's choices. Pure functions of plain values.
#include <string>

#include "engine/base/Geometry.h"

namespace sudoku {

// The variant codes the hall's panel stores in "su_WhichGame".
enum VariantCode : int { kFour = 200, kSix = 202, kNine = 204, kX = 206 };

// A variant. Grids are addressed by table row r and table column c
// (0 ≤ r, c < n), cell index r·n + c; a box is boxHeight table rows by
// boxWidth table columns. The screen draws table row r as a screen column.
struct Variant {
    int code;
    int n;                // cells per side
    int boxHeight;        // table rows per box
    int boxWidth;         // table columns per box
    bool diagonals;       // both main diagonals hold every digit once (X)
    int tableLevels;      // puzzles in the built-in table
    int levelCount;       // levels on the map; the last one is the cap
    int backgroundPairs;  // background picture pairs of the map
    const char* word;     // "four", "six", "nine", "x"

    int cells() const { return n * n; }
    int index(int r, int c) const { return r * n + c; }
    bool onDiagonal(int r, int c) const { return diagonals && (r == c || r + c == n - 1); }
};

// The variant of a code; nullptr for any other code.
const Variant* findVariant(int code);
// The variant of a code, or the 4×4 one for a code that names none.
const Variant& variantOrFour(int code);

// Continue value of a level that has a saved board.
constexpr int kSavedBoard = 1000;

// --- Board geometry, in design points (W × H the visible size) ---

// Centre of the cell (r, c): x = X0 + P·r + G·(r div h), y = H/4 + Y0 + P·c +
// G·(c div w).
engine::Vec2 cellPosition(const Variant& v, int r, int c, float height);
// Half the side of a cell's touch square.
float touchHalfSize(const Variant& v);
// Scale of a cell's background picture.
float cellScale(const Variant& v);
// Centre of number-pad button k (0 is the erase button, 1 … n the digits).
engine::Vec2 padPosition(const Variant& v, int k, float width, float height);

// --- Clock ---

// Minutes and seconds of a time in seconds, as the clock and the time labels
// show them: value div 60 and value mod 60, in decimal without leading zeros.
struct TimeParts {
    int minutes = 0;
    int seconds = 0;
};
TimeParts splitTime(int seconds);
// "m:s" as the labels read together: 125 → "2:5".
std::string timeText(int seconds);

// The play screen's clock: seconds played on the level, and the minutes and
// seconds shown.
class SuduClock {
public:
    // A continued board starts at its saved elapsed time; a fresh one at 0.
    void start(int savedElapsed, bool continued);
    // One second more. True when the minutes changed with it.
    bool tick();

    int elapsed() const { return _elapsed; }
    int minutes() const { return _minutes; }
    int seconds() const { return _seconds; }

private:
    int _elapsed = 0;
    int _minutes = 0;
    int _seconds = 0;
};

// The best time to store after a win in `elapsed` seconds; `storedBest` 0
// means none yet.
int bestTimeAfter(int elapsed, int storedBest);

// --- Progress ---

// The map's current level for a stored current-level key: kept within
// 1 … levelCount, so the pointer, the opening scroll and the best times always
// find their buttons.
int shownCurrentLevel(const Variant& v, int stored);
// The current-level key after winning `finished`: below the cap the next level
// opens, at the cap nothing changes.
int unlockedAfterWin(const Variant& v, int finished, int stored);
// What a level's button on the map does: a locked level shows the locked
// tip, an open one with a saved board (continue value 1000) the continue
// prompt, any other open one starts afresh.
enum class LevelEntry { Locked, Continue, Fresh };
LevelEntry levelEntry(int level, int currentLevel, int continueValue);
// Whether the result screen's next button leads past the last level.
bool isLastLevel(const Variant& v, int finished);

// --- Result screen ---

// The result screen's greeting: a new or equal best (best ≥ used) shows the
// second logo and sound, a slower time the first.
struct ResultGreeting {
    bool newBest = false;
    const char* logo = nullptr;  // picture on top of the panel
    std::string sound;           // "music/shudu%d.mp3"
};
ResultGreeting resultGreeting(int used, int best);

// The result screen pauses the music and resumes it after five half-second
// ticks (2.5 s).
class MusicCountdown {
public:
    static constexpr int kStart = 5;
    // One tick; true on the tick that reaches 0 (the music resumes then).
    bool tick();
    int value() const { return _value; }

private:
    int _value = kStart;
};

}  // namespace sudoku
