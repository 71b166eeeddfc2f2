#pragma once
// One run of a song as plain values: the live tile list (in the order of
// DtwBlock::array), the scroll tick, taps with the near-miss rescue, holds,
// the stars by progress and the resume countdown. The play layer owns the
// nodes, forwards its timers and touches here and shows what each step did.
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/base/Geometry.h"
#include "games/songs/DtwSequence.h"
#include "games/songs/DtwTiles.h"

namespace songs {

// The resume countdown: "3", "2", "1", "GO", then two silent steps, then the
// scroll restarts by itself unless a touch restarted it earlier.
class Countdown {
public:
    enum class Show { Number, Go, Nothing, Restart };
    struct Step {
        Show show = Show::Nothing;
        int number = 0;  // the value before the step (the number shown)
    };

    // Starts from 3, whatever an earlier countdown left.
    void start();
    // One step: 3, 2, 1 show their number, 0 shows "GO" (touch comes back),
    // below −2 the scroll restarts and the countdown stops (leaving 3).
    Step step();
    // A touch restarted the scroll.
    void stop();
    bool running() const { return _running; }
    int value() const { return _countdown; }

private:
    int _countdown = 3;
    bool _running = false;
};

// One tile examined by a tick, at its list position when it was examined.
struct ListStep {
    int position = 0;
    bool miss = false;     // a black tile that left the screen
    bool removed = false;  // taken out of the list
};

struct TickResult {
    bool startPass2Music = false;
    bool builtPass2 = false;
    std::size_t firstNewTile = 0;  // with builtPass2: the tiles from here on are new
    bool ended = false;            // the song has scrolled to its end
    bool missed = false;
    std::vector<ListStep> steps;   // replay in order on the node list
    float holderY = 0;             // the holder's new y
    int star = 0;                  // 1 … 3: that star is due now
};

enum class TapKind {
    NoTile,    // on no tile: not claimed, nothing changes
    Nothing,   // a tapped tile, the start tile, white in the bonus phase
    Note,      // +1
    HoldStart, // a hold begins: the touch is claimed
    Bonus,     // +3
    WrongTap,  // a white tile outside the bonus phase: a failure
};

struct TapResult {
    TapKind kind = TapKind::NoTile;
    int position = -1;     // the tile acted on (after the near-miss rescue)
    bool resumed = false;  // the tap stopped the countdown and restarts the scroll
};

// A running hold: the trail grows from the touch point to the tile's top.
struct Hold {
    bool active = false;
    int position = -1;
    float holdHeight = 0;   // the hold tile's height
    float trailHeight = 0;
    float headY = 100;
    int headOpacity = 255;
};

class Play {
public:
    static constexpr float kTickSeconds = 0.018f;
    static constexpr float kFirstSecondsPerRow = 0.2125f;
    static constexpr float kNearMissMargin = 40;
    static constexpr int kSearchedTiles = 49;
    static constexpr float kHoldHeadHeight = 100;

    Play(const Song& song, const engine::Size& window);

    // The start tile, then pass 1 from row 2.
    void startGame();

    // One scroll tick with the holder at `holderY` (world coordinates).
    TickResult tick(float holderY);
    // A touch at `p` in holder coordinates.
    TapResult tap(const engine::Vec2& p);
    // The near-miss rescue for a non-black tile at `position`: the list
    // position of a black neighbour within 40 points of the touch, or 0.
    int faultRate(int position, const engine::Vec2& p) const;

    // One frame of a running hold; nothing without one.
    void growHold();
    // Ends a running hold: the rows held, at least 1, are added to the score.
    // 0 without a hold.
    int releaseHold();

    // The run ended: ticks and taps change nothing more.
    void finish() { _finished = true; _hold.active = false; }
    bool finished() const { return _finished; }

    const std::deque<Tile>& tiles() const { return _tiles; }
    const Sequence& sequence() const { return _sequence; }
    const Hold& hold() const { return _hold; }
    Countdown& countdown() { return _countdown; }
    const Countdown& countdown() const { return _countdown; }
    const engine::Size& window() const { return _window; }
    float rowHeight() const { return _rowH; }

    int score() const { return _score; }
    float distance() const { return _distance; }
    float secondsPerRowNow() const { return _secondsPerRowNow; }
    bool pass2Music() const { return _pass2Music; }
    bool pass2Built() const { return _pass2Built; }
    bool bonusPhase() const { return _sequence.bonusPhase; }
    int nextStar() const { return _nextStar; }
    int starsEarned() const { return _stars; }
    float progress() const { return _progress; }

    // For tests: jump the scroll to a distance (the tick adds to it).
    void setDistance(float distance) { _distance = distance; }

private:
    void appendTiles(std::size_t firstRow);
    bool isBlack(int position) const;

    Sequence _sequence;
    engine::Size _window;
    float _rowH;
    std::deque<Tile> _tiles;
    std::size_t _rowsTurned = 0;  // rows of the sequence already turned into tiles
    Hold _hold;
    Countdown _countdown;
    int _score = 0;
    float _secondsPerRowNow = kFirstSecondsPerRow;
    float _distance = 0;
    bool _pass2Music = false;
    bool _pass2Built = false;
    int _nextStar = 1;
    int _stars = 0;
    float _progress = 0;
    bool _finished = false;
};

}  // namespace songs
