#pragma once
// The bubble shooter's board as plain values: 12 rows of 10 cells, row 0 at
// the top, each cell a BubbleType (kNone when empty), and the steps of a shot
// under the board layer's names. Every step that the layer animates returns
// what happened, in the order the layer shows it; the board itself keeps
// only the cells and the fade time of the next popped bubble.
//
// A shot: update() once a frame until it reports contact, then
// correctReadyPosition() (the snap: the cell, the nudges, or the game's
// end), then, when the bubble has reached its cell, readyAction() (pops or
// the bomb, then the bubbles that fall).
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "games/bubbles/BubbleRules.h"

namespace bubbles {

struct PlacedBubble {
    BubbleCell cell;
    int type = kNone;
};

// The flying bubble: where it is, its unit direction, its type (a colour
// bubble may turn into a colour at the ceiling) and the ceiling flag.
struct BubbleShot {
    engine::Vec2 position;
    engine::Vec2 real;
    int type = kNone;
    bool ceilingHit = false;
};

// One frame of flight.
struct FlightStep {
    bool bounced = false;     // the direction's x was negated at a wall before the move
    bool recoloured = false;  // a colour bubble reached the ceiling and is now the shot's colour
    bool contact = false;     // the bubble touched the board or the ceiling; the shot's direction is zero
};

// One bubble's push during the nudge: a move by `offset` and back.
struct BubbleNudge {
    BubbleCell cell;
    engine::Vec2 offset;
};

struct SnapResult {
    BubbleCell cell;
    // The shot is stored in `cell`. False only when the board has no empty
    // cell at all; the game then ends with the bubble where it hit.
    bool placed = false;
    // The cell lies at or below the dead line (or there was none): the game
    // ends at once, nothing is nudged or resolved.
    bool gameOver = false;
    // Depth first from the snapped cell (push 20), its neighbours 15, then 10, 5.
    std::vector<BubbleNudge> nudges;
};

// A bubble taken off the board, fading out over `fade` seconds.
struct BubblePop {
    BubbleCell cell;
    int type = kNone;
    float fade = 0;
};

struct ShotResult {
    BubbleCell cell;
    int type = kNone;
    // A bomb: the bomb itself, then its neighbours that held a bubble (above,
    // below, left, right); each earns 5 points and fades over the fade time
    // left by the last group search.
    std::vector<BubblePop> blasts;
    // Any other bubble: the size of its group (exact type match).
    int groupSize = 0;
    // In a group over 4, each bubble whose search ends after the fifth find
    // pops at once during the search (its cell is cleared by the pop pass).
    std::vector<BubblePop> earlyPops;
    // The pop pass of a group of three or more, rows top to bottom, each row
    // left to right; no points. A bubble may be here and in earlyPops.
    std::vector<BubblePop> pops;
    // The bubbles that no longer hang from row 0, row by row, left to right;
    // each earns 5 points.
    std::vector<PlacedBubble> falls;
    // Row 0 is empty after the fall (so the board is).
    bool cleared = false;
};

class BubbleBoard {
public:
    BubbleBoard();  // every cell empty

    // A board from its picture: one string per row from row 0; '1' … '7' a
    // colour, 'C' a colour bubble, 'B' a bomb, '.' (or anything else) empty.
    // A row may start with one blank (odd rows are written indented).
    static BubbleBoard fromPicture(const std::vector<std::string>& rows);
    // Twelve rows, odd rows one blank in and nine cells long (ten when the
    // tenth cell holds something).
    std::vector<std::string> picture() const;
    std::string pictureText() const;  // the rows, one per line

    // kNone for an empty cell or one outside the board.
    int at(int row, int column) const;
    int at(BubbleCell cell) const { return at(cell.row, cell.column); }
    bool hasBubble(BubbleCell cell) const { return at(cell) != kNone; }
    // Cells outside the board are ignored.
    void set(int row, int column, int type);
    void set(BubbleCell cell, int type) { set(cell.row, cell.column, type); }
    int count() const;

    // Places layout n: every cell cleared, then the layout's bubbles row by
    // row, left to right (a random cell draws draw() % 7 + 1 then), which
    // are returned in that order. A layout outside 0 … 9 leaves the board empty.
    std::vector<PlacedBubble> initTheBoard(int layout, const BubbleDraw& draw = engine::crand);

    // Row 0 is empty.
    bool isPass() const;

    // The aiming guide's dots for a direction pointing up: from the loaded
    // bubble 30 apart, reflected at 26 from either edge, until a dot reaches
    // the ceiling or comes within 39 of a bubble (that dot is the last).
    std::vector<engine::Vec2> auxiliaryLine(engine::Vec2 real) const;

    // One frame of flight: bounce at the walls, move 30 along the direction,
    // then the contact test.
    FlightStep update(BubbleShot& shot, const BubbleFraction& fraction = engine::crandFraction) const;
    // The contact test at the shot's position: the ceiling zone (where a
    // colour bubble takes a colour and contact is certain), then the cells
    // of (x, y + 26), (x − 26, y) and (x + 26, y). Below the dead line nothing
    // touches.
    bool checCollideBoard(BubbleShot& shot, const BubbleFraction& fraction = engine::crandFraction) const;

    // The snap: the nearest empty usable cell of the 4 x 4 window around the
    // shot's cell (scan order, strict less-than, so the first of equal
    // distances wins); when the window has none, the nearest of the whole
    // board. The shot's type is stored there; the nudges follow unless the
    // cell ends the game.
    SnapResult correctReadyPosition(const BubbleShot& shot);
    // The nudge from a cell with push d: each bubble reached is pushed d
    // along the line from `from` to its cell centre, then its neighbours get
    // d − 5, depth first, each bubble once, while d > 1.
    std::vector<BubbleNudge> moveTheBubble(BubbleCell cell, engine::Vec2 from, int d = 20) const;

    // Resolves the bubble resting in `cell`: the bomb, or the group search
    // and the pop pass; then the fall.
    ShotResult readyAction(BubbleCell cell);

    // The fall test: true for every bubble that hangs from row 0, spreading
    // along each row (left to right, then right to left) and down to the next
    // row only, never up.
    struct Hanging {
        bool cell[kRows][kColumns] = {};
    };
    Hanging checkDownBubble() const;
    // Takes every bubble that does not hang, row by row, left to right.
    std::vector<PlacedBubble> downBubble();

    // Fade time of the next popped bubble: set to 0.1 by each group search,
    // 0.05 more before each pop; a bomb's blasts fade over it as it is.
    float popDelay() const { return _popDelay; }
    void setPopDelay(float seconds) { _popDelay = seconds; }

    bool operator==(const BubbleBoard& o) const;
    bool operator!=(const BubbleBoard& o) const { return !(*this == o); }

private:
    BubblePop pop(BubbleCell cell);
    void findTheSameBubble(BubbleCell cell, int type, bool (&same)[kRows][kColumns], int& sameCount,
                           std::vector<BubblePop>& earlyPops);
    void nudge(BubbleCell cell, engine::Vec2 from, int d, bool (&moved)[kRows][kColumns],
               std::vector<BubbleNudge>& out) const;
    std::vector<BubblePop> bubbleBlast(BubbleCell cell);

    int _cells[kRows][kColumns];
    float _popDelay = 0.1f;
};

}  // namespace bubbles
