/*
 * Pins the number rules of the tile game with tables of inputs and expected results: board shapes,
 * geometry, tap mapping, tags, drain and level progress. Most tests call a free function that
 * depends on its arguments alone; the shape tests fill a TileBoard and the star test steps a
 * TileCountdown. Rows usually sit on both sides of a level limit, so a limit that shifts by one
 * level breaks a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/matching/TileBoard.h"
#include "games/matching/TileRules.h"
#include "games/matching/TileRun.h"

namespace {

using matching::HoleShape;
using matching::TileBoard;
using matching::TileCell;

TEST(TileRules, HoleShapesLeaveTheirTileCounts) {
    struct Case {
        HoleShape shape;
        int tiles;
    };
    // HalfDown shows where such a count comes from: a tile goes when 5x > 4y, so row y keeps 4y /
    // 5 rounded down. Rows 1 to 9 keep 0, 1, 2, 3, 4, 4, 5, 6 and 7 tiles, 32 together.
    const Case cases[] = {
        {HoleShape::None, 72},     {HoleShape::MidR, 48},     {HoleShape::MidC, 54},   {HoleShape::MidRC, 36},
        {HoleShape::Tra, 52},      {HoleShape::Mid, 60},      {HoleShape::R, 36},      {HoleShape::C, 32},
        {HoleShape::HalfDown, 32}, {HoleShape::HalfUp, 40},   {HoleShape::HalfMidL, 49}, {HoleShape::HalfMidR, 49},
        {HoleShape::HalfMid, 30},
    };
    for (const Case& c : cases) {
        TileBoard board;
        board.fill(30, c.shape);
        EXPECT_EQ(board.tileCount(), c.tiles) << matching::shapeName(c.shape);
        // The squares cover the whole rectangle, holes included.
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 9; ++y) EXPECT_NE(board.toneAt({x, y}), 0) << matching::shapeName(c.shape);
    }
}

TEST(TileRules, ShapesEmptyTheirCells) {
    // 'x' for a tile, '.' for a hole.
    auto holes = [](HoleShape shape) {
        TileBoard board;
        board.fill(30, shape);
        // picture() lists the top row first: index 0 is row 9, index 4 is row 5 and back() is row
        // 1.
        std::vector<std::string> rows = board.picture();
        for (std::string& row : rows)
            for (char& c : row) c = c == '.' ? '.' : 'x';
        return rows;
    };
    const std::vector<std::string> tra = holes(HoleShape::Tra);
    EXPECT_EQ(tra.front(), "...xx...") << "row 9 keeps columns 4 and 5";
    EXPECT_EQ(tra[4][0], 'x') << "column 1 keeps rows 4 to 6";
    const std::vector<std::string> down = holes(HoleShape::HalfDown);
    EXPECT_EQ(down.back(), "........") << "5x > 4y empties row 1";
    EXPECT_EQ(down.front(), "xxxxxxx.") << "row 9 keeps x <= 7";
}

TEST(TileRules, ShapePicksAndMoveKindShapes) {
    // The position in this table is the pick number, so its order is part of the rule. None sits
    // at 7, and a pick of 0 already cuts holes.
    const HoleShape picks[13] = {HoleShape::MidR,     HoleShape::MidC,     HoleShape::MidRC, HoleShape::Tra,
                                 HoleShape::Mid,      HoleShape::R,        HoleShape::C,     HoleShape::None,
                                 HoleShape::HalfDown, HoleShape::HalfUp,   HoleShape::HalfMidL,
                                 HoleShape::HalfMidR, HoleShape::HalfMid};
    for (int k = 0; k < 13; ++k) EXPECT_EQ(matching::shapeOfPick(k), picks[k]) << k;

    struct Case {
        int moveKind, r;
        HoleShape shape;
    };
    // The same move kind can give different shapes depending on r: kind 1 gives HalfDown at 4 but
    // None at 5, and kind 5 gives MidC at 1 but HalfMid at 5.
    const Case cases[] = {
        {1, 4, HoleShape::HalfDown}, {1, 5, HoleShape::None},     {3, 1, HoleShape::HalfDown},
        {2, 4, HoleShape::HalfUp},   {4, 6, HoleShape::None},     {5, 1, HoleShape::MidC},
        {6, 2, HoleShape::None},     {7, 3, HoleShape::Mid},      {8, 4, HoleShape::HalfMidR},
        {5, 5, HoleShape::HalfMid},  {6, 6, HoleShape::Tra},      {9, 1, HoleShape::Tra},
        {10, 3, HoleShape::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matching::shapeOfMoveKind(c.moveKind, c.r), c.shape) << c.moveKind << " r " << c.r;
}

TEST(TileRules, GeometryAndMoveKindByLevel) {
    struct Case {
        int level, columns, rows, iconCount, moveKind;
        bool small;
    };
    // Neighbouring rows bracket the changes at 10/11, 49/50 and 99/100. From 50 to 99 the move
    // kinds here match the level's last digit, with 0 counted as 10: level 56 gives 6 and level 50
    // gives 10.
    const Case cases[] = {
        {1, 5, 7, 6, 0, true},    {10, 5, 7, 6, 0, true},   {11, 8, 9, 8, 0, false},  {49, 8, 9, 8, 0, false},
        {50, 8, 9, 9, 10, false}, {51, 8, 9, 9, 1, false},  {56, 8, 9, 9, 6, false},  {99, 8, 9, 9, 9, false},
        {100, 8, 9, 11, 0, false}, {400, 8, 9, 11, 0, false},
    };
    for (const Case& c : cases) {
        const matching::BoardGeometry g = matching::geometryOf(c.level);
        EXPECT_EQ(g.columns, c.columns) << c.level;
        EXPECT_EQ(g.rows, c.rows) << c.level;
        EXPECT_EQ(g.iconCount, c.iconCount) << c.level;
        EXPECT_EQ(g.small, c.small) << c.level;
        EXPECT_EQ(matching::moveKindOf(c.level), c.moveKind) << c.level;
    }
}

TEST(TileRules, CellCentresMapBackToTheirCells) {
    // Levels 5 and 30 stand for the two cell sizes, 65 and 55 points. The loops start at 0 because
    // the ring around the board has cells that must map back too.
    for (int level : {5, 30})
        for (int x = 0; x < matching::kGridColumns; ++x)
            for (int y = 0; y < matching::kGridRows; ++y)
                EXPECT_EQ(matching::cellAt(level, matching::cellCentre(level, {x, y})), (TileCell{x, y}))
                    << level << " " << x << "," << y;
    // These are picture positions, which differ from the middle of the tap area. At level 30
    // column 8 takes taps from 430 to 485, with its middle at 457.5, while its picture stands at
    // 463.
    EXPECT_EQ(matching::index3Screen({1, 1}), engine::Vec2(125, 135));
    EXPECT_EQ(matching::index2Screen({8, 9}), engine::Vec2(463, 575));
}

TEST(TileRules, TapsMapAtTheEdges) {
    struct Case {
        int level;
        float px, py;
        TileCell cell;
        const char* why;
    };
    // At level 5 column 1 covers x above 110 up to 175, so 110 still belongs to column 0 and 111
    // to column 1. Points outside the grid return {0, 0}, which is also the ring's corner cell, so
    // a caller cannot tell the two apart by the result.
    const Case cases[] = {
        // Levels 1-10 take taps 17.5 points right of and above the pictures.
        {5, 125 - 20, 135, {0, 1}, "the left part of the picture of (1,1) is the ring's cell"},
        {5, 125 + 40, 135 + 40, {1, 1}, "right of and above the picture still (1,1)"},
        {5, 110, 200, {0, 2}, "a column boundary belongs to the left cell"},
        {5, 111, 200, {1, 2}, ""},
        {5, 44, 300, {0, 0}, "a negative column selects nothing"},
        {5, 110 + 65 * 9 + 1, 300, {0, 0}, "column 10 is outside the grid"},
        {5, 300, 120 + 65 * 10 + 1, {0, 0}, "row 11 is outside the grid"},
        {5, 300, 40, {0, 0}, "below the grid"},
        {30, 45 + 55 * 8, 102 + 55 * 9, {8, 9}, "the last board cell's far corner"},
        {30, 45 + 55 * 8 + 1, 102 + 1, {9, 1}, "the ring"},
        {30, 0, 300, {0, 4}, "the screen's left edge is the ring"},
        {30, 45 + 55 * 9 + 1, 300, {0, 0}, "right of the grid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matching::cellAt(c.level, {c.px, c.py}), c.cell) << c.level << " (" << c.px << "," << c.py << ") " << c.why;
}

TEST(TileRules, TagsOfTilesAndSquares) {
    // The tag is 10y + x, so {3, 7} gives 70 + 3. This stays unique only while x is below 10,
    // which holds for ring column 9. The square's tag adds 10000 to keep it apart from the tile's.
    EXPECT_EQ(matching::genSpriteTag({3, 7}), 73);
    EXPECT_EQ(matching::genSpriteTag({9, 10}), 109);
    EXPECT_EQ(matching::onlyOneTag({3, 7}), 10073);
}

TEST(TileRules, DrainByLevelAndMode) {
    struct Case {
        int level, mode;
        float drain;
    };
    // Mode 3 drains twice as fast as the other modes in the same level band: 1.34 becomes 2.68 at
    // level 10, and 0.7 becomes 1.4 at level 400.
    const Case cases[] = {
        {1, 1, 1.34f}, {10, 2, 1.34f}, {11, 1, 1.0f}, {50, 4, 1.0f}, {51, 1, 0.8f}, {100, 2, 0.8f},
        {101, 1, 0.7f}, {400, 4, 0.7f}, {10, 3, 2.68f}, {50, 3, 2.0f}, {100, 3, 1.6f}, {400, 3, 1.4f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(matching::drainOf(c.level, c.mode, 0.f), c.drain) << c.level;
    // The third argument is the current drain, handed back when no level band applies.
    EXPECT_FLOAT_EQ(matching::drainOf(401, 1, 0.5f), 0.5f) << "past the last level the drain stays";
}

TEST(TileRules, StarTicksPerDrain) {
    // Ticks until the first star goes out, the second, and the level fails.
    struct Case {
        int level, mode, first, second, failed;
    };
    // At level 30 in mode 1 the drain is 1.0, so ticks read as points: 25 to the first star, 16
    // more to the second, 20 more to the failure. Mode 3 halves each count, rounded up, since a
    // mark is crossed on a whole tick: 77 becomes 39.
    const Case cases[] = {
        {5, 1, 19, 31, 46}, {30, 1, 25, 41, 61}, {70, 1, 32, 52, 77}, {300, 1, 36, 59, 88},
        {5, 3, 10, 16, 23}, {30, 3, 13, 21, 31}, {70, 3, 16, 26, 39}, {300, 3, 18, 30, 44},
    };
    for (const Case& c : cases) {
        matching::TileCountdown bar;
        int first = 0, second = 0, failed = 0;
        // The limit of 200 ends the loop if the bar never runs out; failed then stays 0 and the
        // comparison below reports it.
        for (int tick = 1; tick <= 200 && !failed; ++tick) {
            const auto t = bar.tick(c.level, c.mode, false);
            if (!first && bar.starLight() == 2) first = tick;
            if (!second && bar.starLight() == 1) second = tick;
            if (t.failed) failed = tick;
        }
        EXPECT_EQ(first, c.first) << c.level << " mode " << c.mode;
        EXPECT_EQ(second, c.second) << c.level << " mode " << c.mode;
        EXPECT_EQ(failed, c.failed) << c.level << " mode " << c.mode;
    }
}

TEST(TileRules, ReliveCadenceAndKinds) {
    struct Case {
        int level, step, kinds;
    };
    // The kinds are not simply taken from iconCount: level 100 has 11 icons but still draws from 8
    // kinds. A step of 0 at level 101 means that no pairs are added.
    for (Case c : {Case{1, 4, 5}, Case{10, 4, 5}, Case{11, 4, 7}, Case{50, 4, 7}, Case{51, 3, 8}, Case{100, 3, 8},
                   Case{101, 0, 8}})
    {
        EXPECT_EQ(matching::reliveStep(c.level), c.step) << c.level;
        EXPECT_EQ(matching::reliveKinds(c.level), c.kinds) << c.level;
    }
}

TEST(TileRules, LevelsStopAtTheLast) {
    EXPECT_EQ(matching::levelAfterWin(1), 2);
    EXPECT_EQ(matching::levelAfterWin(399), 400);
    // The last level leads back to itself, so winning it never yields a level without rules.
    EXPECT_EQ(matching::levelAfterWin(400), 400);
}

TEST(TileRules, DrawsStayInRange) {
    int v = 0;
    matching::TileDraw draw = [&v] { return v; };
    // A plain remainder of -7 by 5 is -2 in C++, which would be a bad index. The largest int tests
    // the other end, where a fraction rounded up to 1 would give 9 instead of 8.
    for (int d : {-7, 0, 6, 2147483647}) {
        v = d;
        EXPECT_GE(matching::drawBelow(draw, 5), 0) << d;
        EXPECT_LT(matching::drawBelow(draw, 5), 5) << d;
        EXPECT_GE(matching::fractionBelow(draw, 9), 0) << d;
        EXPECT_LT(matching::fractionBelow(draw, 9), 9) << d;
    }
}

}  // namespace
