#pragma once
// The falling-block well as plain values: 20 rows of 10 cells held as bit
// masks with a cell table beside them (locked colours, pre-filled blocks and
// special cells), the falling piece, the queue of the next three kinds, the
// one-step undo snapshot and the gravity chain as timed steps.
//
// Each operation returns what happened; the well node on screen runs the
// waits the steps ask for, shows the cells and raises the call-backs. The
// chain: a spawn asks for a fall step after the interval; a fall step moves
// the piece down and asks for the next one after the interval, or, when it
// has landed, for a settle step after the landing wait; a settle step lets a
// piece moved off its support fall on, or locks it. A lock clears the lowest
// run of full rows only, then the owner spawns the next piece (or ends the
// game when the lock failed).
//
// Every control and step does nothing while there is no piece.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "games/blocks/ElsfkColours.h"
#include "games/blocks/ElsfkPiece.h"
#include "games/blocks/ElsfkRules.h"

namespace blocks {

// Cell values: empty, a locked colour 0 … 4, a pre-filled block ('1') or a
// pre-filled special cell ('2').
constexpr int kEmptyCell = -1;
constexpr int kBlockCell = 5;
constexpr int kSpecialCell = 6;

using CellRow = std::array<int8_t, kColumns>;
using CellRows = std::array<CellRow, kRows>;

// The lowest run of adjacent full rows, taken out of the well: rows above it
// move down by its length.
struct ClearedRun {
    int first = -1;    // lowest row of the run; −1 when no row was full
    int count = 0;     // rows cleared
    int specials = 0;  // special cells in them
};
// Works on the masks, the masks of special cells and, when given, on the
// cell table beside them.
ClearedRun clearLowestRun(Rows& rows, Rows& specials, CellRows* cells);

// Adds a piece's cells to the rows, shape row by shape row from the bottom,
// each added cell also to `added` when given. A shape row that reaches row 20
// fails the lock (the cells added below it stay); empty shape rows there are
// fine. A piece above the well fails at once.
bool lockShape(const Piece& piece, Rows& rows, std::vector<CellPos>* added);

// What the next step of the gravity chain is and how long it waits.
enum class Gravity { None, Fall, Settle };
struct GravityStep {
    Gravity next = Gravity::None;
    float wait = 0;
};

struct SpawnResult {
    bool spawned = false;
    Piece piece;
    ColourQueue::PieceColour colour;
    std::array<int, 3> next{};  // the next kinds after the spawn, front first
    GravityStep step;
};

struct LockResult {
    bool ok = false;
    std::vector<CellPos> cells;  // cells added (they stay after a failed lock)
    int colour = 0;              // their colour
    ClearedRun cleared;
};

struct FallResult {
    bool moved = false;   // dropped one row
    bool landed = false;  // could not drop: the landing wait begins
    GravityStep step;
};

struct SettleResult {
    enum What { Nothing, FellOn, Locked };
    What what = Nothing;
    LockResult lock;  // when Locked
    GravityStep step;  // when FellOn
};

class Well {
public:
    // Next kinds come from `kindDraw` (the C library's generator through
    // engine::crand by default), taken modulo 7; three are drawn now.
    explicit Well(ColourQueue& colours = ColourQueue::shared(), std::function<int()> kindDraw = {});

    // The wait between two fall steps; read when each wait begins.
    float interval() const { return _interval; }
    void setInterval(float seconds) { _interval = seconds; }
    // In the task mode every lock takes an undo snapshot; in the endless mode
    // a lock right after the well is made or after an undo takes none.
    void setTaskMode(bool task) { _taskMode = task; }

    // Empties the well (no piece, no snapshot) and lays in the level's rows,
    // bottom row first (none in the endless mode). The owner spawns next.
    void start(const std::vector<std::string>& levelRows = {});
    // Pre-filled rows: '0' nothing, '1' a block, anything else a special
    // cell; the first character is the leftmost column.
    void setLevel(const std::vector<std::string>& levelRows);

    // Releases the falling piece, drops the colour queue's front, makes the
    // piece of the front kind and advances the next kinds once, then drops it
    // one row. A first drop that fails releases it: spawned false, game over.
    SpawnResult addNewTetromino();
    FallResult tetrominoMove();
    SettleResult setNextTetromino();
    // Locks the piece where it is (the settle step's lock). Fails without a
    // change when the piece lies above the well, and fails keeping the cells
    // added so far when a shape row reaches row 20. A lock whose empty shape
    // rows reach row 20 succeeds like any other.
    LockResult addToBg();

    bool roration();
    bool left();
    bool right();

    // Whether the most recent lock can be taken back: it succeeded, cleared
    // no row, and was not taken back already.
    bool canUndo() const { return _undoable; }
    // Takes back the most recent lock: rows as before it, the falling piece
    // released and a new one spawned from the next kinds. Nothing (spawned
    // false) when canUndo() is false.
    SpawnResult deleBlack();

    // Releases the falling piece.
    void delMemory() { _piece.reset(); }

    const std::optional<Piece>& piece() const { return _piece; }
    const Rows& rows() const { return _rows; }
    const Rows& specials() const { return _specials; }
    const CellRows& cells() const { return _cells; }
    const std::array<int, 3>& nextKinds() const { return _next; }
    const std::vector<CellPos>& lastLocked() const { return _lastLocked; }
    ColourQueue& colours() { return _colours; }

    // The well as text, top row first, the left wall first: '.' empty, '1'
    // a block, '2' a special cell, 'R' 'B' 'Y' 'G' 'P' the locked colours,
    // '@' the falling piece when `withPiece`.
    std::vector<std::string> picture(bool withPiece = true) const;

private:
    int drawKind();
    GravityStep fallAfterInterval() const { return {Gravity::Fall, _interval}; }

    ColourQueue& _colours;
    std::function<int()> _kindDraw;
    float _interval = 0;
    bool _taskMode = false;
    bool _noSnapshot = true;
    bool _undoable = false;
    Rows _rows{};
    Rows _specials{};
    CellRows _cells{};
    Rows _snapshotRows{};
    Rows _snapshotSpecials{};
    CellRows _snapshotCells{};
    std::optional<Piece> _piece;
    std::array<int, 3> _next{};
    std::vector<CellPos> _lastLocked;
};

}  // namespace blocks
