/*
 * Checks how a song's note rows are chosen, numbered and turned into tiles. ColumnRule picks the
 * columns of a row from those of the row before, Sequence strings rows together in two passes with
 * bonus rows between them, and tilesOfRow turns one Row into four tiles. buildPass1 has to run
 * first, because buildPass2 repeats its rows from pass2Row on, and the tests set bonusPhase
 * between the two. Scripted draws pin the column rule exactly, while the tests on whole songs
 * check rules and counts that do not depend on which columns are drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/songs/DtwDefine.h"
#include "games/songs/DtwSequence.h"
#include "games/songs/DtwTiles.h"
#include "tests/songs/DtwRulesSupport.h"

namespace {

using songs::ColumnRule;
using songs::Row;
using songs::RowKind;
using songs::Sequence;
using songs::TileColour;
using songs_test::kRowHeight;
using songs_test::ScriptedDraws;

const songs::Song& song(int n) { return DtwDefine::getInstance()->getSong(n); }

TEST(SongColumns, TheColumnRuleRedrawsOverItsScript) {
    struct Case {
        const char* name;
        // These are the columns of the row before; second is -1 when that row had a single tile.
        int prev, second;
        bool pair;
        // Draws are reduced to a column by remainder: by 4 for a tap or the second tile of a pair,
        // by 2 for the first tile of a pair. So 9 means column 1 for a tap, and 2 means column 0
        // for the start of a pair. A draw that hits a forbidden column is used up and the next one
        // is taken.
        std::vector<int> draws;
        int column, secondAfter;
    };
    const Case cases[] = {
        {"tap avoids the last column", 1, -1, false, {5, 9, 6}, 2, -1},          // 1, 1, then 2
        {"tap avoids both of a two-tile row", 0, 3, false, {0, 3, 7, 4, 2}, 2, -1},  // 0, 3, 3, 0, then 2
        {"pair starts in column 0 or 1", 2, -1, true, {1, 3}, 1, 3},
        {"pair redraws its first", 0, -1, true, {0, 2, 1, 0, 5, 3}, 1, 3},       // c1: 0, 0, 1; c2: 0, 1, 3
        {"pair's second avoids both", 1, -1, true, {0, 1, 0, 4, 2}, 0, 2},       // c2: 1, 0, 0, then 2
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.draws);
        ColumnRule rule;
        rule.prevColumn = c.prev;
        rule.secondColumn = c.second;
        EXPECT_EQ(c.pair ? rule.pair() : rule.single(), c.column) << c.name;
        // single() clears the second column and pair() stores its own there, which is how the next
        // row learns what to avoid.
        EXPECT_EQ(rule.secondColumn, c.secondAfter) << c.name;
    }
}

TEST(SongColumns, RowsNeverRepeatAColumnInEverySong) {
    for (int n = 1; n <= 11; ++n) {
        Sequence seq(song(n), kRowHeight);
        seq.buildPass1();
        seq.bonusPhase = true;
        seq.buildPass2();
        // The begin tile counts as the row before the first one. It lies in column 1 and has no
        // second tile.
        int prev = 1, second = -1;
        bool first = true;
        // Both passes are walked as one list, so the step from the last bonus row to the first row
        // of pass 2 is checked too.
        for (const Row& r : seq.rows) {
            const bool pair = r.kind == RowKind::TwoTile || r.kind == RowKind::Bonus;
            if (first) {
                EXPECT_NE(r.column, 1) << "song " << n << ": the first note row uses the begin tile's column";
            }
            first = false;
            ASSERT_NE(r.column, prev) << "song " << n << " row " << r.row;
            if (pair) {
                // A pair starts in column 0 or 1 and must avoid the first column of the row
                // before. It may reuse that row's second column, so only single-column rows are
                // checked against it below.
                EXPECT_LE(r.column, 1) << "song " << n << " row " << r.row;
                EXPECT_NE(r.second, r.column);
                EXPECT_NE(r.second, prev);
                second = r.second;
            } else {
                ASSERT_NE(r.column, second) << "song " << n << " row " << r.row;
                second = -1;
            }
            prev = r.column;
        }
    }
}

TEST(SongTiles, EachRowKindHasItsGeometryAndColours) {
    const engine::Size window = songs_test::designWindow();
    struct Case {
        const char* name;
        // The fields are kind, row number, rows covered, column and second column, with -1 for no
        // second column.
        Row row;
        engine::Rect column2;  // the tile of column 2
        TileColour colours[4];
        bool visible[4];
        int opacity[4];
        int lineIndex;
    };
    const TileColour B = TileColour::Black, W = TileColour::White, Y = TileColour::Yellow;
    // A column is 135 wide and a row 240 high. A tap in row 5 starts at y 5 * 240 + 2 = 1202, and
    // column 2 at x 2 * 135 + 2 = 272. A hold sits on the row line itself, at 4 * 240 = 960 and x
    // 271, and its three rows make it 3 * 240 + 2 = 722 high. Bonus tiles are all visible yet have
    // opacity 0, and a hold has line index 0 instead of its row number.
    const Case cases[] = {
        {"tap row", {RowKind::Tap, 5, 1, 2, -1}, {272, 1202, 134, 240}, {W, W, B, W}, {false, false, true, false},
         {255, 255, 255, 255}, 5},
        {"two-tile row", {RowKind::TwoTile, 7, 1, 0, 2}, {272, 1682, 134, 240}, {B, W, B, W},
         {true, false, true, false}, {255, 0, 255, 0}, 7},
        {"hold of 3 rows", {RowKind::Hold, 4, 3, 2, -1}, {271, 960, 134, 722}, {W, W, B, W},
         {false, false, true, false}, {0, 0, 255, 0}, 0},
        {"bonus row", {RowKind::Bonus, 281, 1, 1, 3}, {272, 67442, 134, 240}, {W, Y, W, Y}, {true, true, true, true},
         {0, 0, 0, 0}, 281},
    };
    for (const Case& c : cases) {
        const auto tiles = songs::tilesOfRow(c.row, window);
        EXPECT_EQ(tiles[2].box.origin, c.column2.origin) << c.name;
        EXPECT_EQ(tiles[2].box.size, c.column2.size) << c.name;
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(tiles[col].colour, c.colours[col]) << c.name << " column " << col;
            EXPECT_EQ(tiles[col].visible, c.visible[col]) << c.name << " column " << col;
            EXPECT_EQ(tiles[col].opacity, c.opacity[col]) << c.name << " column " << col;
            EXPECT_EQ(tiles[col].lineIndex, c.lineIndex) << c.name;
            EXPECT_FLOAT_EQ(tiles[col].box.getMinX() - tiles[0].box.getMinX(), col * 135.0f) << c.name;
        }
    }
    const auto bonus = songs::tilesOfRow(Row{RowKind::Bonus, 281, 1, 1, 3}, window);
    EXPECT_EQ(bonus[0].tag, 281);
    EXPECT_EQ(bonus[3].tag, 284);
    // The picture belongs to the note columns of the bonus row, here 1 and 3, and not to the ones
    // between them.
    EXPECT_TRUE(bonus[3].bonusPicture);
    EXPECT_FALSE(bonus[2].bonusPicture);
    EXPECT_TRUE(songs::tilesOfRow(Row{RowKind::Hold, 4, 3, 2, -1}, window)[2].hold);

    const songs::Tile start = songs::startTile(window);
    EXPECT_EQ(start.box.origin, engine::Vec2(0, 0));
    // The start tile spans all four columns, 4 * 135, and is one row high.
    EXPECT_EQ(start.box.size, engine::Size(540, 240));
    EXPECT_EQ(start.colour, TileColour::Start);
}

TEST(SongSequence, BonusRowsFollowPassOneAfterEightEmptyRows) {
    struct Case {
        int song, bonusRows;
    };
    for (Case c : {Case{1, 15}, Case{9, 28}, Case{3, 24}}) {
        Sequence seq(song(c.song), kRowHeight);
        seq.buildPass1();
        const int R = songs::rowsPerPass(seq.song());
        std::vector<int> bonusRows;
        for (const Row& r : seq.rows)
            if (r.kind == RowKind::Bonus) bonusRows.push_back(r.row);
        ASSERT_EQ(static_cast<int>(bonusRows.size()), c.bonusRows) << "song " << c.song;
        // With R rows per pass, song 1 has its 15 bonus rows at R + 8 to R + 22. Eight more empty
        // rows follow, so the next row is R + 31, which is R + 15 + 16.
        for (int k = 0; k < c.bonusRows; ++k) EXPECT_EQ(bonusRows[k], R + 8 + k) << "song " << c.song;
        EXPECT_EQ(seq.nextRow, R + c.bonusRows + 16) << "song " << c.song;
        EXPECT_EQ(seq.pass2Row, seq.nextRow);
        // Pass 1 leaves the note position back at its start, so pass 2 can read the song from the
        // beginning.
        EXPECT_EQ(seq.noteRow, 2);
        EXPECT_EQ(seq.entryOffset, 0);
    }
}

TEST(SongSequence, PassTwoRepeatsPassOneAfterTheBonusRowsAndAddsNone) {
    struct Case {
        int song;
        bool segmented;
    };
    for (Case c : {Case{3, true}, Case{4, true}, Case{1, true}, Case{8, false}}) {
        Sequence seq(song(c.song), kRowHeight);
        seq.buildPass1();
        // These values are taken before pass 2 runs, because it appends to the same rows and may
        // move nextRow.
        const std::size_t pass1 = seq.rows.size();
        const int nextRow = seq.nextRow, pass2Row = seq.pass2Row;
        const float length = seq.songLength;
        seq.bonusPhase = true;
        seq.buildPass2();
        // Bonus rows occur once, so they are taken off the doubled count. They stand at the end of
        // pass 1, which keeps i - pass1 below from ever reaching one.
        ASSERT_EQ(seq.rows.size(), 2 * pass1 - seq.bonusRowCount()) << "song " << c.song;
        EXPECT_EQ(seq.rows[pass1].row, pass2Row) << "song " << c.song;
        for (std::size_t i = pass1; i < seq.rows.size(); ++i) {
            ASSERT_NE(seq.rows[i].kind, RowKind::Bonus) << "song " << c.song;
            const Row& was = seq.rows[i - pass1];
            EXPECT_EQ(seq.rows[i].kind, was.kind);
            EXPECT_EQ(seq.rows[i].rows, was.rows);
            // Pass 1 starts at row 2, so the shift is pass2Row - 2 and the first repeated row
            // lands exactly on pass2Row. Columns are not compared.
            EXPECT_EQ(seq.rows[i].row, was.row + pass2Row - 2);
        }
        EXPECT_EQ(seq.pass2Row, pass2Row);
        EXPECT_EQ(seq.songLength, length);
        // A simple build always redoes the bookkeeping (without bonus rows).
        const int R = songs::rowsPerPass(seq.song());
        // A segmented song keeps the nextRow of pass 1. For song 8 the end of the pass is shifted
        // like its rows, from R to pass2Row + R - 2, and the 16 empty rows are added to that.
        EXPECT_EQ(seq.nextRow, c.segmented ? nextRow : pass2Row + R - 2 + 16) << "song " << c.song;
    }
}

TEST(SongSequence, SongThreeBuildsItsHoldsAndTapRows) {
    Sequence seq(song(3), kRowHeight);
    seq.buildPass1();
    int holds = 0, holdRows = 0, taps = 0;
    std::vector<int> firstHolds;
    for (const Row& r : seq.rows) {
        if (r.kind == RowKind::Hold) {
            ++holds, holdRows += r.rows;
            // Twenty lengths are enough to show the opening holds, the first mixed group and the
            // return to 8.
            if (firstHolds.size() < 20) firstHolds.push_back(r.rows);
        }
        taps += r.kind == RowKind::Tap;
    }
    EXPECT_EQ(holds, 117);
    EXPECT_EQ(holdRows, 400);
    EXPECT_EQ(taps, 384);
    // 16 holds of 8, then the group 8, 4, 4.
    EXPECT_EQ(firstHolds, (std::vector<int>{8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 4, 4, 8}));
    EXPECT_EQ(seq.rows.front().row, 2);
    // Sixteen holds of 8 rows fill 128 rows from row 2, so the next one starts at 130 with no gap
    // between them.
    EXPECT_EQ(seq.rows[16].row, 130);
}

TEST(SongSequence, SongFourLaysATwoTileRowEveryEighthRowOfItsMiddleSegment) {
    Sequence seq(song(4), kRowHeight);
    seq.buildPass1();
    std::vector<int> twoTile;
    for (const Row& r : seq.rows)
        if (r.kind == RowKind::TwoTile) twoTile.push_back(r.row);
    ASSERT_EQ(twoTile.size(), 42u);
    // The 42 rows run from 174 to 174 + 8 * 41 = 502.
    for (std::size_t i = 0; i < twoTile.size(); ++i) EXPECT_EQ(twoTile[i], 174 + 8 * static_cast<int>(i));
}

}  // namespace
