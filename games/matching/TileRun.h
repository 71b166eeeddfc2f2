#pragma once
// One level of the tile-matching game as plain values: the board, the mode,
// the selection, the countdown with its stars, the prop states, and the
// steps the play layer runs: a tap, the after-match step with the mode's
// board move, the dead-board rescue, the props and the countdown tick. Each
// returns what the screen shows.
#include <vector>

#include "games/matching/TileBoard.h"

namespace matching {

// The countdown bar: its percentage, the drain of the last tick and the
// stars still lit.
class TileCountdown {
public:
    struct Tick {
        bool won = false;    // the board was empty: stars are kept as they are
        bool failed = false; // the bar fell to 32 or below
        int greyStar = 0;    // 1 … 3: a grey star is shown over that star (every tick in its band)
    };

    // One tick (every second): the win test first, then the drain while the
    // bar is within (32, 93], then the band of the new percentage.
    Tick tick(int level, int mode, bool boardEmpty);
    // The fast mode's bonus: 20 points, never above 93.
    void addTime();

    float percent() const { return _percent; }
    void setPercent(float p) { _percent = p; }
    int starLight() const { return _starLight; }
    float drain() const { return _drain; }

private:
    float _percent = kBarFull;
    float _drain = 0.f;
    int _starLight = 3;
};

// What the dead-board rescue did.
struct Rescue {
    bool reshuffled = false;
    std::vector<TileSwap> reshuffle;
    TileMoves jumps;               // 4 or 6 tiles left
    bool partnered = false;        // one tile left: it shook and got a partner
    TileCell lone;
    TileCell partner;
    int partnerKind = 0;
};

// What the mode step did.
struct ModeStep {
    TileMoves moves;               // a board move played now
    bool conveyor = false;         // a conveyor: `belt.shift` now, `belt.wrap` in the next frame
    Conveyor belt;
    std::vector<TileCell> added;   // relive: a new pair
    int addedKind = 0;
    bool timeBonus = false;        // fast: the bar gained
};

struct AfterMatch {
    Rescue rescue;
    ModeStep mode;
};

// A tap on a cell (no bomb armed).
struct TapOutcome {
    enum Kind { Ignored, Selected, Linked };
    Kind kind = Ignored;
    TileCell cell;
    // Selected: the earlier selection returns to the normal scale when it
    // still holds a tile (`unselect`); `plainScale` when the earlier
    // selection was an emptied cell (the tapped tile takes 0.825).
    bool unselect = false;
    TileCell previous;
    bool plainScale = false;
    // Linked: the path (first tapped first) and the two cells emptied.
    std::vector<TileCell> path;
    std::vector<TileCell> removed;
};

// A prop button.
struct PropOutcome {
    enum Kind {
        Ignored,      // the prop cannot be used now (a bomb armed, a shake running, the level over)
        Purchase,     // none left: the purchase dialog of this prop opens
        Reshuffled,   // `swaps` (the hint on a dead board, free; the reshuffle prop)
        Removed,      // the hint: the pair of `path` left the board (`removed`)
        Armed,        // the bomb waits for a tap
    };
    Kind kind = Ignored;
    bool shake = false;  // the button shakes (the hint is ready again when it ends)
    std::vector<TileSwap> swaps;
    std::vector<TileCell> path;
    std::vector<TileCell> removed;
    bool purchase = false;  // with Armed: no bombs left, the purchase dialog opens too
};

// The armed bomb's tap.
struct BombOutcome {
    bool spent = false;
    std::vector<TileCell> removed;
    Rescue rescue;
};

class TileRun {
public:
    TileRun() : TileRun(kHistory, 1) {}
    TileRun(int mode, int level);

    // Fills, shuffles and returns the board's shape (initMap).
    HoleShape deal(const TileDraw& draw = engine::crand);

    TapOutcome tap(TileCell cell);

    // The after-match step of one removed pair: the selection and the path
    // are cleared, the dead-board rescue runs, then the mode step; the match
    // count goes up.
    AfterMatch clearMatched(const TileDraw& draw = engine::crand);
    // Steps of clearMatched: a dead board is reshuffled once; still dead with
    // 4 or 6 tiles every tile jumps; with 1 tile it gets a partner.
    Rescue rescue(const TileDraw& draw = engine::crand);
    ModeStep confirmGameModel(const TileDraw& draw = engine::crand);

    // The hint: counts a use (actionCount) whatever happens; with the stored
    // hint count `tips`.
    PropOutcome autoClear(int tips, const TileDraw& draw = engine::crand);
    // The reshuffle prop with the stored count `changes`.
    PropOutcome exchang(int changes, const TileDraw& draw = engine::crand);
    // The bomb button with the stored count `bombs`.
    PropOutcome boom(int bombs);
    // A board tap while the bomb is armed, with the stored count `bombs`: a
    // tile and the first other tile of its kind leave and the rescue runs
    // (no mode step); an empty cell, or no bombs, spends nothing. The bomb is
    // disarmed in every case.
    BombOutcome bombTap(TileCell cell, int bombs, const TileDraw& draw = engine::crand);
    // The end of a prop button's shake.
    void shakeEnded() { _hintReady = true; }

    TileCountdown::Tick tick();
    // Ends the level: afterwards taps and props are ignored.
    void end() { _over = true; }
    bool over() const { return _over; }

    TileBoard& board() { return _board; }
    const TileBoard& board() const { return _board; }
    TileCountdown& countdown() { return _countdown; }
    const TileCountdown& countdown() const { return _countdown; }
    int mode() const { return _mode; }
    int level() const { return _level; }
    int matchCount() const { return _matchCount; }
    int actionCount() const { return _actionCount; }
    void setActionCount(int n) { _actionCount = n; }
    TileCell selected() const { return _selected; }
    bool hintReady() const { return _hintReady; }
    bool bombArmed() const { return _bombArmed; }

private:
    // The board move of `moveKind` by the history and the move mode's tables.
    void historyMove(ModeStep& step);
    void moveModeMove(ModeStep& step);

    TileBoard _board;
    TileCountdown _countdown;
    int _mode;
    int _level;
    int _matchCount = 1;
    int _actionCount = 0;
    TileCell _selected;
    bool _hintReady = true;
    bool _bombArmed = false;
    bool _over = false;
};

}  // namespace matching
