#pragma once
// The tile sequence of a song as plain values: the column rule over the C
// library's generator, the four row makers, the segmented and the simple
// builder and the pass bookkeeping. Every row made is appended to `rows`, in
// the order the play layer turns them into tiles (four per row, columns 0 … 3).
//
// Rows count upward from 0 at the bottom of the scrolling holder; row 0 is
// the start tile and row 1 the begin tile, so notes start at row 2.
#include <vector>

#include "games/songs/DtwSong.h"

namespace songs {

enum class RowKind {
    Tap,      // one black tile
    TwoTile,  // two black tiles
    Hold,     // one black tile spanning `rows` rows
    Bonus,    // two yellow bonus tiles between the passes
};

struct Row {
    RowKind kind = RowKind::Tap;
    int row = 0;      // first row it covers
    int rows = 1;     // rows it covers (holds: their length)
    int column = 0;   // the (first) black or yellow column
    int second = -1;  // the second one of a two-tile or bonus row, else −1
};

// The column choice. r4 and r2 are crand() modulo 4 and 2.
class ColumnRule {
public:
    // Tap row or hold: r4, drawn again while it is the last row's (first)
    // column or the last two-tile or bonus row's second column.
    int single();
    // Two-tile or bonus row: c1 = r2 drawn again while it is the last row's
    // column, then c2 = r4 drawn again while it is that column or c1.
    // Returns c1; c2 goes to `secondColumn`.
    int pair();

    int prevColumn = 1;     // the begin tile sits in column 1
    int secondColumn = -1;  // −1 after a tap row or hold
};

class Sequence {
public:
    // `rowHeight` is a quarter of the window height, in points.
    Sequence(const Song& song, float rowHeight);

    const Song& song() const { return _song; }

    // Pass 1 from row 2: the segmented builder from segment 0 or the simple
    // one, by the table's kind.
    void buildPass1();
    // Pass 2 from `nextRow`, with `bonusPhase` on (the play layer's tick sets
    // it before it builds).
    void buildPass2();

    // The row makers; each returns the (first) column made black.
    int addNormalBlock(int row);
    int addParallelNormalBlock(int row);
    int addNormalBlockL(int rows, int row);
    int addJewelBlock(int row);

    // The two builders: the segmented one from row a and segment g, the
    // simple one from row a (its second argument is not used).
    void addMusicBlock(int a, int g);
    void addMusicBlockS(int a, int ignored);

    // Bonus rows made by the last bookkeeping that made any.
    int bonusRowCount() const { return _bonusRows; }

    // Builder state.
    ColumnRule columns;
    int noteRow = 2;       // row counter in the coordinates of segmentStartRows
    int entryOffset = 0;   // extra entries of the segments before the current one
    bool bonusPhase = false;
    int nextRow = 0;       // first free row after pass 1 and its bonus rows
    int pass2Row = 0;      // first row of pass 2 (0: not yet known)
    float songLength = 0;  // scroll distance of the whole song, points

    std::vector<Row> rows;

private:
    // Adds one segment group at row a; returns the row after it.
    int addGroup(int a, int segment);
    int addEntryRow(int a, int entry, bool twoTile);
    void bookkeeping(int firstFreeRow, bool addBonusRows);

    Song _song;
    float _rowHeight;
    int _bonusRows = 0;
};

}  // namespace songs
