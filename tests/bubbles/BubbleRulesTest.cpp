/*
 * Checks the grid, touch and colour arithmetic of the bubble board through direct function calls,
 * with no scene running. Tables of named cases feed parameterised tests: a case struct holds an
 * input with its expected output, and its name labels both the printed value and the generated
 * test. The expected numbers together pin down one grid, with columns 54 apart, rows 47 apart
 * going down, and odd rows shifted 26 to the right. Changing a grid constant therefore moves the
 * centre, point and neighbour expectations together.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "games/bubbles/BubbleRules.h"

namespace {

using bubbles::BubbleCell;
using engine::Vec2;

// Comparing cells as text makes a failed expectation show its row and column.
std::string cellText(BubbleCell c) { return "(" + std::to_string(c.row) + "," + std::to_string(c.column) + ")"; }

std::string cellsText(const std::vector<BubbleCell>& cells) {
    std::string text;
    for (const BubbleCell& c : cells) text += cellText(c);
    return text;
}

struct CentreCase {
    const char* name;
    int row, column;
    float x, y;
};
// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside its
// struct; without it a failing case is printed as raw bytes.
void PrintTo(const CentreCase& k, std::ostream* os) { *os << k.name; }

class BubbleCellCentre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(BubbleCellCentre, SitsOnTheOffsetGridAndMapsBackToItsCell) {
    const CentreCase& k = GetParam();
    const Vec2 centre = bubbles::cellCentre(k.row, k.column);
    // The tolerance is needed because values such as 818.8 have no exact float form.
    EXPECT_NEAR(centre.x, k.x, 1e-3);
    EXPECT_NEAR(centre.y, k.y, 1e-3);
    EXPECT_EQ(bubbles::cellOf(centre), (BubbleCell{k.row, k.column}));
}

// x is 27 + 54 × column on even rows and 53 + 54 × column on odd ones; y is 818.8 − 47 × row. Cell
// (11,8) gives 53 + 432 = 485 and 818.8 − 517 = 301.8.
INSTANTIATE_TEST_SUITE_P(
    Rows, BubbleCellCentre,
    ::testing::Values(CentreCase{"row0_first", 0, 0, 27, 818.8f}, CentreCase{"row0_last", 0, 9, 513, 818.8f},
                      // Odd rows are shifted by 26, not 27.
                      CentreCase{"row1_first", 1, 0, 53, 771.8f}, CentreCase{"row1_ninth", 1, 8, 485, 771.8f},
                      CentreCase{"row1_tenth", 1, 9, 539, 771.8f}, CentreCase{"row10", 10, 0, 27, 348.8f},
                      CentreCase{"row11", 11, 0, 53, 301.8f}, CentreCase{"row11_last", 11, 8, 485, 301.8f}),
    [](const ::testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

TEST(BubbleGeometry, EveryCellCentreLiesInItsOwnCell) {
    // The loops include the tenth cell of odd rows: it is not usable, yet its centre must still
    // map back to it.
    for (int r = 0; r < bubbles::kRows; ++r)
        for (int c = 0; c < bubbles::kColumns; ++c)
            EXPECT_EQ(bubbles::cellOf(bubbles::cellCentre(r, c)), (BubbleCell{r, c})) << r << "," << c;
}

struct PointCase {
    const char* name;
    float x, y;
    int row, column;
};
void PrintTo(const PointCase& k, std::ostream* os) { *os << k.name; }

class BubbleCellOf : public ::testing::TestWithParam<PointCase> {};

TEST_P(BubbleCellOf, TruncatesTowardZero) {
    const PointCase& k = GetParam();
    EXPECT_EQ(cellText(bubbles::cellOf(Vec2(k.x, k.y))), cellText(BubbleCell{k.row, k.column}));
}

// The columns follow (x − shift) / 54 cut toward zero. In row −1 the shift is −26, so 126 / 54 =
// 2.33 gives 2. In row 1, x 20 gives −6 / 54, which is cut to 0, and x 530 gives 504 / 54 = 9.33,
// so 9. Nothing clamps the result: x 545 gives column 10, outside the board.
INSTANTIATE_TEST_SUITE_P(
    Points, BubbleCellOf,
    ::testing::Values(
        // Up to 47 above the row-0 line still counts as row 0.
        PointCase{"just_above_row0", 100, 860, 0, 1},
        // Beyond that the row is −1, and −1 mod 2 is −1: the shift adds 26.
        PointCase{"row_minus_one", 100, 900, -1, 2},
        PointCase{"left_of_edge_still_column0", -10, 818.8f, 0, 0},
        PointCase{"far_left_column_minus_one", -60, 818.8f, 0, -1},
        PointCase{"odd_row_left_gap", 20, 771.8f, 1, 0},
        PointCase{"odd_row_tenth_cell", 530, 771.8f, 1, 9},
        PointCase{"even_row_past_right_edge", 545, 818.8f, 0, 10},
        PointCase{"row11", 300, 300, 11, 5},
        PointCase{"below_row11", 300, 270, 12, 5}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// The board is 12 rows by 10 columns for inBoard, while isUsableCell also refuses the tenth cell
// of odd rows. The two answers differ at (11,9).
TEST(BubbleGeometry, OddRowsHaveNineUsableCells) {
    EXPECT_TRUE(bubbles::isUsableCell(0, 9));
    EXPECT_TRUE(bubbles::isUsableCell(1, 8));
    EXPECT_FALSE(bubbles::isUsableCell(1, 9));
    EXPECT_FALSE(bubbles::isUsableCell(11, 9));
    EXPECT_TRUE(bubbles::inBoard(11, 9));
    EXPECT_FALSE(bubbles::inBoard(12, 0));
    EXPECT_FALSE(bubbles::isUsableCell(-1, 0));
}

struct NeighbourCase {
    const char* name;
    int row, column;
    const char* expected;
};
void PrintTo(const NeighbourCase& k, std::ostream* os) { *os << k.name; }

class BubbleNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

// The order is part of the contract, since the cells are joined into one string before they are
// compared.
TEST_P(BubbleNeighbours, AboveThenBelowThenTheRow) {
    const NeighbourCase& k = GetParam();
    EXPECT_EQ(cellsText(bubbles::neighbours(BubbleCell{k.row, k.column})), k.expected);
}

// The pair above and the pair below use columns c − 1 and c from an even row, but c and c + 1 from
// an odd one. Cells off the board are dropped without disturbing the order: (11,9) loses (10,10),
// (11,10) and the whole row below.
INSTANTIATE_TEST_SUITE_P(
    Cells, BubbleNeighbours,
    ::testing::Values(NeighbourCase{"even_inside", 4, 4, "(3,3)(3,4)(5,3)(5,4)(4,3)(4,5)"},
                      NeighbourCase{"odd_inside", 5, 4, "(4,4)(4,5)(6,4)(6,5)(5,3)(5,5)"},
                      NeighbourCase{"top_left_corner", 0, 0, "(1,0)(0,1)"},
                      // The odd row's tenth cell exists on the board.
                      NeighbourCase{"top_right_corner", 0, 9, "(1,8)(1,9)(0,8)"},
                      NeighbourCase{"odd_left_edge", 1, 0, "(0,0)(0,1)(2,0)(2,1)(1,1)"},
                      NeighbourCase{"row10_even", 10, 0, "(9,0)(11,0)(10,1)"},
                      NeighbourCase{"row11_last_odd", 11, 9, "(10,9)(11,8)"},
                      NeighbourCase{"row11_first", 11, 0, "(10,0)(10,1)(11,1)"}),
    [](const ::testing::TestParamInfo<NeighbourCase>& info) { return std::string(info.param.name); });

TEST(BubbleLines, AimingBandAndSwapZone) {
    EXPECT_NEAR(bubbles::ceilingY(), 818.8, 1e-9);
    EXPECT_NEAR(bubbles::deadLineY(), 316.8, 1e-9);
    // The dead line itself belongs to the swap zone and not to the aiming band, so a touch at that
    // height cannot count as both.
    EXPECT_FALSE(bubbles::inAimingBand(Vec2(270, 316.8f)));
    EXPECT_TRUE(bubbles::inAimingBand(Vec2(270, 317)));
    EXPECT_TRUE(bubbles::inAimingBand(Vec2(270, 844)));
    EXPECT_FALSE(bubbles::inAimingBand(Vec2(270, 845)));
    EXPECT_TRUE(bubbles::inSwapZone(Vec2(200, 316.8f)));
    EXPECT_TRUE(bubbles::inSwapZone(Vec2(0, 0)));
    EXPECT_FALSE(bubbles::inSwapZone(Vec2(201, 100)));
    EXPECT_FALSE(bubbles::inSwapZone(Vec2(100, 317)));
}

struct AimCase {
    const char* name;
    float x, y;
    bool valid;
    float rotation;
};
void PrintTo(const AimCase& k, std::ostream* os) { *os << k.name; }

class BubbleAim : public ::testing::TestWithParam<AimCase> {};

TEST_P(BubbleAim, ShootsOnlyUpwardAndNotTooFlat) {
    const AimCase& k = GetParam();
    const bubbles::Aim aim = bubbles::aimToward(Vec2(k.x, k.y));
    EXPECT_EQ(aim.valid, k.valid);
    // The rotation is checked for refused aims too, because it is computed whether or not the shot
    // is allowed.
    EXPECT_NEAR(bubbles::rotationToward(Vec2(k.x, k.y)), k.rotation, 1e-3);
    if (aim.valid) {
        EXPECT_NEAR(aim.direction.length(), 1, 1e-6);
    }
}

// Angles run clockwise from straight up, measured from (270,193). For flat_right the offset is
// (270,127) with length 298.4, so the direction's x is 0.905, just over the limit. A touch on the
// bubble itself has no direction: it is invalid and its rotation is 0.
INSTANTIATE_TEST_SUITE_P(
    Touches, BubbleAim,
    ::testing::Values(AimCase{"straight_up", 270, 600, true, 0}, AimCase{"right_45", 370, 293, true, 45},
                      AimCase{"left_45", 170, 293, true, -45},
                      // x of the direction beyond 0.9: too flat to shoot.
                      AimCase{"flat_right", 540, 320, false, 64.8091f},
                      AimCase{"downward", 300, 100, false, 162.1213f},
                      AimCase{"on_the_bubble", 270, 193, false, 0}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

TEST(BubbleDraws, ColoursFromTheTwoGenerators) {
    EXPECT_EQ(bubbles::colourFromDraw(0), 1);
    EXPECT_EQ(bubbles::colourFromDraw(6), 7);
    EXPECT_EQ(bubbles::colourFromDraw(7), 1);
    EXPECT_EQ(bubbles::colourFromDraw(2147483647), 2147483647 % 7 + 1);
    EXPECT_EQ(bubbles::colourFromFraction(0.0), 1);
    EXPECT_EQ(bubbles::colourFromFraction(0.5), 4);
    EXPECT_EQ(bubbles::colourFromFraction(0.9999999), 7);
}

}  // namespace
