// The merge games' numbers: the board a mode code names, the swipe's
// direction rule at its edges, the values a draw gives, the tap game's
// bands, and the cell a bomb hits.
#include <gtest/gtest.h>

#include <string>

#include "games/merge/TowRules.h"

namespace {

using merge::Direction;
using merge::TowPoint;

// An unknown code still gives a playable side of 4, so only the known flag separates 200 from a
// bad code such as 201.
TEST(TowRules, ModeCodesNameTheirBoardsAndAnythingElsePlaysFourByFour) {
    struct Case {
        int code, side;
        bool known;
    };
    for (const Case& c : {Case{200, 4, true}, Case{202, 5, true}, Case{204, 6, true}, Case{0, 4, false},
                          Case{201, 4, false}, Case{206, 4, false}, Case{-1, 4, false}}) {
        const merge::SideOfCode side = merge::sideOfCode(c.code);
        EXPECT_EQ(side.side, c.side) << c.code;
        EXPECT_EQ(side.known, c.known) << c.code;
    }
    EXPECT_EQ(merge::newGameValue(4), 299);
    EXPECT_EQ(merge::newGameValue(5), 301);
    EXPECT_EQ(merge::newGameValue(6), 303);
    // 540 less a margin of 25 on each side leaves 490, the side used by the board checks below.
    EXPECT_EQ(merge::boardSide(540), 490);
}

// The y axis points up: an end with a larger y than its begin is an upward swipe.
struct DirectionCase {
    const char* name;
    TowPoint begin, end;
    Direction expected;
};

class TowDirection : public ::testing::TestWithParam<DirectionCase> {};

// The rule has no neutral result, so even a touch that does not move gets a direction. The failure
// message prints the direction's name in place of a bare enum value.
TEST_P(TowDirection, FollowsTheBiasedRule) {
    const DirectionCase& c = GetParam();
    EXPECT_EQ(merge::swipeDirection(c.begin, c.end), c.expected)
        << merge::directionName(merge::swipeDirection(c.begin, c.end));
}

// dx = begin.x − end.x, dy = begin.y − end.y.
INSTANTIATE_TEST_SUITE_P(
    Edges, TowDirection,
    ::testing::Values(DirectionCase{"TapIsDown", {100, 300}, {100, 300}, Direction::Down},
                      DirectionCase{"FarLeft", {300, 300}, {100, 310}, Direction::Left},
                      DirectionCase{"FarRight", {100, 300}, {300, 310}, Direction::Right},
                      DirectionCase{"FarUp", {100, 300}, {110, 500}, Direction::Up},
                      DirectionCase{"FarDown", {100, 500}, {110, 300}, Direction::Down},
                      // Sideways by less than 5 counts as left: dx = −4.9.
                      DirectionCase{"RightByUnderFiveIsLeft", {100, 300}, {104.9f, 300}, Direction::Left},
                      // dx = −5: dx + 5 = 0 is not above 0.
                      DirectionCase{"RightByFiveIsRight", {100, 300}, {105, 300}, Direction::Right},
                      DirectionCase{"UpByUnderFiveIsDown", {100, 300}, {100, 304.9f}, Direction::Down},
                      DirectionCase{"UpByFiveIsUp", {100, 300}, {100, 305}, Direction::Up},
                      // |dx| = |dy|: the vertical rule decides.
                      DirectionCase{"DiagonalUpRightIsUp", {100, 300}, {150, 350}, Direction::Up},
                      DirectionCase{"DiagonalDownLeftIsDown", {150, 350}, {100, 300}, Direction::Down}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

// Draws are expected from 0 to 2147483647, and each function maps one draw to one tile value.
TEST(TowRules, DrawsGiveTheirValues) {
    // 2 while draw / 2^31 · 10 < 9, that is below 0.9 · 2^31.
    EXPECT_EQ(merge::spawnValue(0), 2);
    // 0.9 · 2^31 is 1932735283.2, so this is the last draw that gives a 2 and the next one gives
    // the first 4.
    EXPECT_EQ(merge::spawnValue(1932735283), 2);
    EXPECT_EQ(merge::spawnValue(1932735284), 4);
    EXPECT_EQ(merge::spawnValue(2147483647), 4);
    // Dealt values repeat every three draws, so 2, 4 and 8 are equally frequent.
    const int deal[] = {2, 4, 8, 2, 4, 8};
    for (int d = 0; d < 6; ++d) EXPECT_EQ(merge::dealValue(d), deal[d]) << d;
    // The last decimal digit decides: 0 to 5 give 2, 6 to 8 give 4, and 9 gives 8, which is six,
    // three and one in ten.
    const int refill[] = {2, 2, 2, 2, 2, 2, 4, 4, 4, 8};
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(merge::refillValue(d), refill[d]) << d;
        EXPECT_EQ(merge::refillValue(d + 10), refill[d]) << d + 10;
    }
    // A replaced source may give negative draws; they still name a value.
    EXPECT_EQ(merge::dealValue(-1), 8);
    // In C++ -1 % 10 is -1, not 9, so a plain table lookup by remainder would read outside the
    // table. The expected value is the table's last.
    EXPECT_EQ(merge::refillValue(-1), 8);
}

// Each number is tried both as an x and as a y. Columns change at 126, 226, 326 and 426 and end at
// 526; rows change at 296, 396, 496 and 596 and end at 696. Anything under the first limit, even
// -3, belongs to band 0, while past the last limit the result is -1. The fraction is dropped
// first, so 225.5 counts as 225 and stays in column 1.
TEST(TowRules, TapBandsByTheIntegerPart) {
    struct Case {
        float at;
        int column, row;
    };
    for (const Case& c : {Case{-3, 0, 0}, Case{0, 0, 0}, Case{125.9f, 0, 0}, Case{126, 1, 0}, Case{225.5f, 1, 0},
                          Case{226, 2, 0}, Case{295.9f, 2, 0}, Case{296, 2, 1}, Case{325, 2, 1}, Case{326, 3, 1},
                          Case{395, 3, 1}, Case{396, 3, 2}, Case{425.99f, 3, 2}, Case{426, 4, 2}, Case{525.5f, 4, 3},
                          Case{526, -1, 3}, Case{595, -1, 3}, Case{596, -1, 4}, Case{695.7f, -1, 4},
                          Case{696, -1, -1}}) {
        EXPECT_EQ(merge::bandColumn(c.at), c.column) << c.at;
        EXPECT_EQ(merge::bandRow(c.at), c.row) << c.at;
    }
    // The score is (size - 1) · value: a pair of 2s gives 2, four 8s give 3 · 8 = 24, and 25 tiles
    // of 4 give 24 · 4 = 96.
    EXPECT_EQ(merge::groupScore(2, 2), 2);
    EXPECT_EQ(merge::groupScore(4, 8), 24);
    EXPECT_EQ(merge::groupScore(25, 4), 96);
}

// boardCell() works on one axis: position, board origin, cell size, cells per side. Each cell owns
// its lower edge but not its upper one, so with origin 25 cell 1 begins at 106.67.
TEST(TowRules, ABombHitsOnlyTheBoardSquare) {
    // 6 x 6 on 490 points: cells of 81.67.
    const float cell = 490.0f / 6;
    EXPECT_EQ(merge::boardCell(24.9f, 25, cell, 6), -1) << "left of the board";
    EXPECT_EQ(merge::boardCell(25, 25, cell, 6), 0);
    EXPECT_EQ(merge::boardCell(25 + cell - 0.01f, 25, cell, 6), 0);
    EXPECT_EQ(merge::boardCell(25 + cell, 25, cell, 6), 1);
    EXPECT_EQ(merge::boardCell(514.9f, 25, cell, 6), 5);
    // 515 is 25 + 490, where a seventh cell would begin, so it has no index.
    EXPECT_EQ(merge::boardCell(515, 25, cell, 6), -1) << "the right edge";
    EXPECT_EQ(merge::boardCell(600, 25, cell, 6), -1) << "right of the board";
    EXPECT_EQ(merge::boardCell(150, 200, cell, 6), -1) << "below the board";
    // The square runs from (25, 200) to (515, 690) and includes all its edges, unlike boardCell():
    // x = 515 is on the square yet in no cell, so passing this check does not guarantee a valid
    // index.
    EXPECT_TRUE(merge::onBoardSquare({25, 200}, 490));
    EXPECT_TRUE(merge::onBoardSquare({515, 690}, 490));
    EXPECT_FALSE(merge::onBoardSquare({24.9f, 400}, 490));
    EXPECT_FALSE(merge::onBoardSquare({300, 690.1f}, 490));
}

}  // namespace
