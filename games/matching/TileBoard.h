#pragma once
// The tile-matching board as plain values: the 10 × 11 grid of tile kinds
// (0 empty), the grid of background squares, the last path found, and the
// board operations under the play layer's names. Every operation the screen
// animates returns the picture moves it made, in the order the screen plays
// them.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"

#include "games/matching/TileRules.h"

namespace matching {

// How a picture travels for one move.
struct TileMotion {
    enum Kind {
        Instant,   // set to the new centre at once
        Arc,       // Parabola::create: `height` above, `angle`
        HopUp,     // Parabola::create_horLeft_up: `height` above both ends
        HopDown,   // Parabola::create_horLeft_down: `height` below both ends
        FlyRight,  // Parabola::create_horRight: `height` above both ends
        FlyDown,   // Parabola::create_down: `height` to the right of both ends
        Straight,  // a straight move
    };
    Kind kind = Instant;
    float duration = 0.f;
    float height = 0.f;
    float angle = 0.f;
};

// One picture's move from a cell to a cell. A lifted move takes the picture
// that was lifted off `from` earlier (see TileMoves), not the one now there.
struct TileMove {
    TileCell from;
    TileCell to;
    TileMotion motion;
    bool lifted = false;
};

// A batch of picture moves. The pictures of `lift` are taken off their cells
// first (tagged with their tile tag + `liftTagOffset` while they are off);
// then the moves run in order, each onto a cell whose picture has left. A
// picture that moves several times plays its moves one after another.
struct TileMoves {
    std::vector<TileCell> lift;
    int liftTagOffset = 0;
    std::vector<TileMove> moves;
    bool empty() const { return lift.empty() && moves.empty(); }
};

// A conveyor: the line that wraps is lifted and the others shift one step at
// once; in the next frame (the one-time schedule `endKey`) the lifted line
// flies into the freed line at the other edge.
struct Conveyor {
    TileMoves shift;
    TileMoves wrap;
    const char* endKey = "";
};

// A swap of two cells' pictures (a reshuffle).
using TileSwap = std::pair<TileCell, TileCell>;

class TileBoard {
public:
    TileBoard();

    int kindAt(TileCell c) const { return inGrid(c) ? _tiles[c.x][c.y] : 0; }
    int kindAt(int x, int y) const { return kindAt(TileCell{x, y}); }
    bool hasTile(TileCell c) const { return kindAt(c) != 0; }
    // Negative kinds are stored as empty; cells outside the grid are ignored.
    void setKind(TileCell c, int kind);
    int toneAt(TileCell c) const { return inGrid(c) ? _tones[c.x][c.y] : 0; }
    // The tiles on the grid: the count of tiles left.
    int tileCount() const;
    // Whether some kind lies on two cells (a reshuffle can make a pair link).
    bool hasTwoOfAKind() const;
    bool isEmpty() const { return tileCount() == 0; }
    void clear();

    int iconCount() const { return _iconCount; }

    // Filling for a level with a given hole shape (ignored on levels 1-10 and
    // from 100 on): the board's cells, the kinds in pairs along the walk
    // (columns left to right, each bottom up), the squares 1, 2, 1, 2 … the
    // same way. Sets iconCount. No shuffle.
    void fill(int level, HoleShape shape);
    // The whole filling of `initMap`: picks the shape (levels 11-49: rand()
    // mod 13; 50-99: rand() mod 6 + 1 by moveKind; the generator seeded with
    // the time first), fills, then change(level). Returns the shape.
    HoleShape initMap(int level, const TileDraw& draw = engine::crand);

    // Random swaps (levels 1-10 with partners in rows 1-5 only), then
    // reshuffles until a pair links. Before the board is drawn: no pictures.
    void change(int level, const TileDraw& draw = engine::crand);
    // One reshuffle pass: a target cell holding a tile is drawn (drawn again
    // while it falls on an empty cell), then every tile of the board, column
    // by column from the bottom, swaps its kind with the target's. Returns the
    // picture swaps in order (none on an empty board).
    std::vector<TileSwap> changeMap(int level, const TileDraw& draw = engine::crand);

    // Whether the tiles of a and b (a first) join by a path of at most two
    // turns over empty cells; on success linkPath() holds it. a == b never
    // links and leaves the path as it was.
    bool link(TileCell a, TileCell b);
    // One column or one row with only empty cells strictly between.
    bool linkD(TileCell a, TileCell b) const;
    // The empty cells reachable along the row (expandX) or the column
    // (expandY): the higher side first, nearest first, then the lower side.
    std::vector<TileCell> expandX(TileCell c) const;
    std::vector<TileCell> expandY(TileCell c) const;
    // Whether no two tiles link. Every pair is tried, row by row from the
    // bottom; afterwards linkPath() holds the path of the last pair that
    // linked (empty when the board is dead).
    bool isDead();
    const std::vector<TileCell>& linkPath() const { return _linkPath; }
    void clearLinkPath() { _linkPath.clear(); }
    // Empties the two end cells of linkPath() (drawLine); returns them, first
    // tapped first; nothing when the path has fewer than two cells.
    std::vector<TileCell> removePathEnds();

    // Board moves of the history and move modes (8 × 9 board).
    TileMoves moveMethod();                    // hop left
    TileMoves moveMethodL();                   // pack right, instant
    TileMoves moveMethodD();                   // drop down, instant
    TileMoves moveMethodU(int& actionCount);   // drop down, animated
    TileMoves moveMethodR(int actionCount);    // pack left, animated
    TileMoves moveAll(int& actionCount);       // pack left then drop down, animated
    TileMoves methodHalfUpMove();              // pack right then drop down, instant
    TileMoves moveAllSna();                    // snake
    Conveyor conveyorRight();                  // writeDataStep + move_allLine_horiz
    Conveyor conveyorLeft();                   // writeDataStep_Left + move_allLine_horiz_left
    Conveyor conveyorUp();                     // writeDataStep_UpDown + move_allLine_lig
    Conveyor conveyorDown();                   // writeDataStep_UpDownL + move_allLine_ligD

    // Dead-board rescues on the level's board rectangle.
    // Every tile jumps to a random cell, each once and to distinct cells.
    TileMoves jumpAll(int level, const TileDraw& draw = engine::crand);
    // The lone tile's partner: a random other cell of the rectangle gets its
    // kind. Returns the new cell; (0, 0) when there is no single tile.
    TileCell addPartner(int level, const TileDraw& draw = engine::crand);
    // A new pair of one kind on two empty cells in different columns (drawn;
    // after bounded failed draws the first such cells; with no two empty cells
    // in different columns the first two empty cells). Returns the two cells
    // (none when fewer than two cells are empty).
    std::vector<TileCell> moreAndmore(int level, const TileDraw& draw = engine::crand);
    // The bomb on a tile: it and the first other tile of its kind (columns
    // left to right, each bottom up) are emptied. Returns the cells emptied
    // (none on an empty cell).
    std::vector<TileCell> bombAt(TileCell cell);

    // The board's text picture: rows 9 … 1 (top first), columns 1 … 8,
    // letters of kindLetter. fromPicture fills the bottom-left corner with a
    // picture of fewer or shorter rows; letters that are no kind stay empty.
    static TileBoard fromPicture(const std::vector<std::string>& rows);
    std::vector<std::string> picture() const;
    std::string pictureText() const;

    bool operator==(const TileBoard& o) const;
    bool operator!=(const TileBoard& o) const { return !(*this == o); }

private:
    // A move of a kind on the grid that records its picture move.
    void moveTile(TileMoves& out, TileCell from, TileCell to, TileMotion motion);
    // A conveyor of the columns or the rows toward the high (+1) or low (−1) side.
    Conveyor conveyor(bool columns, int step, const char* endKey);

    int _tiles[kGridColumns][kGridRows];
    int _tones[kGridColumns][kGridRows];
    std::vector<TileCell> _linkPath;
    int _iconCount = 0;
};

// The cells of the snake's path: row 9 left to right, row 8 right to left,
// and so on down to row 1.
const std::vector<TileCell>& snakePath();

}  // namespace matching
