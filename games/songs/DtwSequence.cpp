/*
 * Turns a song's tables into a flat list of rows, each with a kind, a start row, a length and
 * random columns. A segmented song goes through addMusicBlock, addGroup and addEntryRow; any other
 * goes through addMusicBlockS. Both passes use the same builders, and bookkeeping, run after a
 * pass, leaves the row where the next one starts. Pass 1 must therefore be built before pass 2.
 */
#include "games/songs/DtwSequence.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace songs {

namespace {

// The segmented builder stops making rows beyond this row.
constexpr int kLastBuildRow = 2000;

// Tables may be shorter than the segment count; an index outside one gives the fallback.
int at(const std::vector<int>& values, int i, int fallback = 0) {
    return i >= 0 && i < static_cast<int>(values.size()) ? values[i] : fallback;
}

}  // namespace

// Draws again until the column differs from both columns of the row before. At most two of four
// are barred, so the loop can end: after a pair in 1 and 3 the result is 0 or 2. The second column
// is then cleared, as it bars only one row.
int ColumnRule::single() {
    int c = engine::crand() % 4;
    while (c == prevColumn || c == secondColumn) c = engine::crand() % 4;
    secondColumn = -1;
    return c;
}

// The first tile falls in column 0 or 1, the second in any column left. With prevColumn 0 the
// first is 1 and the second 2 or 3. Callers store the returned column in prevColumn.
int ColumnRule::pair() {
    int c1 = engine::crand() % 2;
    while (c1 == prevColumn) c1 = engine::crand() % 2;
    int c2 = engine::crand() % 4;
    while (c2 == prevColumn || c2 == c1) c2 = engine::crand() % 4;
    secondColumn = c2;
    return c1;
}

Sequence::Sequence(const Song& song, float rowHeight) : _song(song), _rowHeight(rowHeight) {}

void Sequence::buildPass1() {
    if (isSegmented(_song)) addMusicBlock(2, 0);
    else addMusicBlockS(2, 0);
}

void Sequence::buildPass2() {
    if (isSegmented(_song)) addMusicBlock(nextRow, 0);
    else addMusicBlockS(nextRow, 0);
}

int Sequence::addNormalBlock(int row) {
    const int c = columns.single();
    rows.push_back(Row{RowKind::Tap, row, 1, c, -1});
    return c;
}

int Sequence::addParallelNormalBlock(int row) {
    const int c = columns.pair();
    rows.push_back(Row{RowKind::TwoTile, row, 1, c, columns.secondColumn});
    return c;
}

int Sequence::addNormalBlockL(int length, int row) {
    const int c = columns.single();
    rows.push_back(Row{RowKind::Hold, row, length, c, -1});
    return c;
}

int Sequence::addJewelBlock(int row) {
    const int c = columns.pair();
    rows.push_back(Row{RowKind::Bonus, row, 1, c, columns.secondColumn});
    return c;
}

// Adds one entry at row a and returns the next free row. A hold flag wins over twoTile; a hold of
// length 3 at row 10 returns 13.
int Sequence::addEntryRow(int a, int entry, bool twoTile) {
    const bool hold = entry >= 0 && entry < static_cast<int>(_song.holdFlags.size()) && _song.holdFlags[entry];
    if (hold) {
        // A table's hold shorter than a row would stop the builder: one row.
        const int length = std::max(1, at(_song.holdLengths, entry, 1));
        columns.prevColumn = addNormalBlockL(length, a);
        return a + length;
    }
    columns.prevColumn = twoTile ? addParallelNormalBlock(a) : addNormalBlock(a);
    return a + 1;
}

int Sequence::addGroup(int a, int g) {
    const int start = a;
    const int extra = at(_song.extraEntries, g);
    const int period = at(_song.twoTilePeriods, g);
    const int first = g + entryOffset;
    if (extra > 0) {
        // Runs through extra + 1 successive entries: with extra 2 and first 4, these are 4, 5 and
        // 6.
        for (int k = 0; k <= extra; ++k) a = addEntryRow(a, first + k, false);
    } else if (period > 0) {
        const int count = at(_song.segmentRows, g);
        // Every row repeats the same entry; with period 3 and 7 rows, rows 1, 4 and 7 get two
        // tiles.
        for (int i = 1; i <= count; ++i) a = addEntryRow(a, first, (i - 1) % period == 0);
    } else {
        a = addEntryRow(a, first, false);
    }
    // A two-tile segment of no rows still moves on.
    if (a == start) ++a;
    noteRow += a - start;
    return a;
}

void Sequence::addMusicBlock(int a, int g) {
    const int segments = segmentCount(_song);
    while (a <= kLastBuildRow) {
        const bool inside = g + 1 < static_cast<int>(_song.segmentStartRows.size()) &&
                            at(_song.segmentStartRows, g) <= noteRow && noteRow < at(_song.segmentStartRows, g + 1);
        if (!inside) {
            // A group with extras uses more than one entry, so later segments start that much
            // further on. This must read g before it moves on.
            entryOffset += at(_song.extraEntries, g);
            ++g;
            if (g >= segments) break;
            continue;
        }
        a = addGroup(a, g);
    }
    // Past the row limit the bookkeeping is skipped, so nextRow keeps its old value.
    if (a > kLastBuildRow) return;
    if (!bonusPhase) bookkeeping(a, true);
}

void Sequence::addMusicBlockS(int a, int) {
    const int entries = entryCount(_song);
    for (int e = 0; e < entries; ++e) {
        const int length = at(_song.runLengths, e);
        if (_song.holdFlags[e]) {
            columns.prevColumn = addNormalBlockL(std::max(1, length), a);
            a += std::max(1, length);
        } else {
            // A run of taps becomes one row per count; a length of zero or less adds none.
            for (int j = 0; j < length; ++j) columns.prevColumn = addNormalBlock(a + j);
            a += std::max(0, length);
        }
    }
    bookkeeping(a, !bonusPhase);
}

void Sequence::bookkeeping(int firstFreeRow, bool addBonusRows) {
    const float s1 = pass1SecondsPerRow(_song);
    const float bonusSeconds = s1 > 0 ? 5.0f / s1 : 0.0f;
    int made = 0;
    if (addBonusRows) {
        // Both ends count: at 0.5 seconds per row bonusSeconds is 10, giving 11 rows. From free
        // row 100 they fill 108 to 118, and nextRow becomes 127.
        for (int k = 0; static_cast<float>(k) <= bonusSeconds; ++k) {
            columns.prevColumn = addJewelBlock(firstFreeRow + 8 + k);
            ++made;
        }
        _bonusRows = made;
    }
    noteRow = 2;
    entryOffset = 0;
    nextRow = firstFreeRow + made + 16;
    // Zero means not set yet, so only the first bookkeeping fixes the start of pass 2 and the song
    // length.
    if (pass2Row == 0) {
        pass2Row = nextRow;
        songLength = (2.0f * static_cast<float>(rowsPerPass(_song)) + bonusSeconds + 20.0f) * _rowHeight;
    }
}

}  // namespace songs
