/*
 * Checks the board's rules on plain data: a board is written as text rows, one rule is run, and
 * the rows, paths or motions that come out are compared. Rows are written top first while cells
 * count from (1,1) at the bottom left, so the last string is y = 1; around the 8 by 9 cells runs
 * an empty ring that paths may use. A search leaves its path in the board, and isDead() leaves the
 * pair that removePathEnds() then takes. Moves are also replayed on a second set of pictures,
 * which must end where the board did. Rules that draw at random get scripted or seeded draws.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "games/matching/TileBoard.h"
#include "tests/matching/TileTestSupport.h"

namespace {

using matching::TileBoard;
using matching::TileCell;
using matching::TileMotion;
using matching::TileMoves;
using matching_test::Pictures;
using matching_test::ScriptedDraws;

using Path = std::vector<TileCell>;
using Rows = std::vector<std::string>;

// A picture of the whole 8 × 9 board from the rows given (top first), the
// rows above them empty.
Rows board9(Rows rows) {
    while (rows.size() < 9) rows.insert(rows.begin(), "........");
    // Rows are widened with empty cells or cut to eight, so {"12"} becomes eight empty rows above
    // "12......".
    for (std::string& r : rows) r.resize(8, '.');
    return rows;
}

// The same with the rows given at the top of the board.
Rows top9(Rows rows) {
    while (rows.size() < 9) rows.push_back("........");
    // The nine rows are already there, so board9() adds none on top and only sets their width.
    return board9(rows);
}

// The walk also covers the ring, where hasTile() is false. A kind without tiles gets no entry, so
// the size of the map is the number of kinds in use.
std::map<int, int> kindCounts(const TileBoard& b) {
    std::map<int, int> counts;
    for (int x = 0; x < matching::kGridColumns; ++x)
        for (int y = 0; y < matching::kGridRows; ++y)
            if (b.hasTile({x, y})) ++counts[b.kindAt(x, y)];
    return counts;
}

TEST(TileBoardFill, KindsGoInPairsAlongTheColumnsAndTheSquaresAlternate) {
    TileBoard board;
    board.fill(5, matching::HoleShape::None);
    // Read each column from the bottom up, left to right: 1 1 2 2 3 3 4, then 4 5 5 1 1 2 2, and
    // so on. A pair may be split over two columns, as the first 4s are.
    EXPECT_EQ(board.picture(), board9({
                                   "42143",
                                   "32542",
                                   "31532",
                                   "21431",
                                   "25421",
                                   "15325",
                                   "14315",
                               }));
    // The icon count is one above the highest kind, here 5.
    EXPECT_EQ(board.iconCount(), 6);
    // 35 cells: kind 3 ends the walk without a partner.
    EXPECT_EQ(kindCounts(board), (std::map<int, int>{{1, 8}, {2, 8}, {3, 7}, {4, 6}, {5, 6}}));
    // The two tones are 1 and 2, so (1,1) has 1 and (2,1) has 2; a cell outside the filled part
    // has 0.
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 7; ++y) EXPECT_EQ(board.toneAt({x, y}), 1 + (x + y) % 2) << x << "," << y;
    EXPECT_EQ(board.toneAt({6, 1}), 0);
}

TEST(TileBoardFill, OddShapesLeaveOneLoneTileAndEvenOnesNone) {
    struct Case {
        int level;
        matching::HoleShape shape;
        int odd;  // kinds with an odd count
    };
    for (Case c : {Case{30, matching::HoleShape::HalfMidL, 1}, Case{30, matching::HoleShape::HalfMidR, 1},
                   Case{30, matching::HoleShape::Tra, 0}, Case{70, matching::HoleShape::None, 0},
                   Case{150, matching::HoleShape::None, 0}})
    {
        TileBoard board;
        board.fill(c.level, c.shape);
        int odd = 0;
        // Kinds are laid in pairs, so an odd count can only come from an odd number of cells, and
        // then for a single kind.
        for (const auto& [kind, n] : kindCounts(board)) {
            odd += n % 2;
            EXPECT_LT(kind, board.iconCount()) << c.level;
        }
        EXPECT_EQ(odd, c.odd) << c.level << " " << matching::shapeName(c.shape);
    }
}

TEST(TileBoardFill, FullBoardsUseEveryKindOfTheirLevel) {
    TileBoard board;
    board.fill(150, matching::HoleShape::MidR);  // shapes apply to levels 11-99 only
    // 72 is the full 8 by 9, which shows that the shape passed in cut nothing out.
    EXPECT_EQ(board.tileCount(), 72);
    EXPECT_EQ(kindCounts(board).size(), 10u);
}

TEST(TileBoardFill, InitMapDealsABoardWithALinkablePair) {
    for (int level : {3, 20, 55, 60, 222}) {
        // Seeding by the level makes each deal repeatable, and the shift keeps the draws from
        // being negative.
        std::mt19937 rng(static_cast<unsigned>(level));
        TileBoard board;
        board.initMap(level, [&rng] { return static_cast<int>(rng() >> 1); });
        EXPECT_FALSE(board.isDead()) << level;
    }
}

// A path lists both ends and the corners between them, in walking order; an empty one means that
// the cells do not link. Both directions are given because the search depends on where it starts.
struct LinkCase {
    const char* name;
    Rows rows;
    TileCell a, b;
    Path forward;   // link(a, b)
    Path backward;  // link(b, a)
};

// Lets the test framework print the case's name in a failure instead of its raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class TileBoardLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(TileBoardLink, FindsThePathInTheSearchOrder) {
    const LinkCase& c = GetParam();
    TileBoard board = TileBoard::fromPicture(c.rows);
    // The corner tried first lies in the start's column and the target's row: from (1,1) to (3,3)
    // it is (1,3), and on the way back it is (3,1).
    EXPECT_EQ(board.link(c.a, c.b), !c.forward.empty());
    EXPECT_EQ(board.linkPath(), c.forward);
    EXPECT_EQ(board.link(c.b, c.a), !c.backward.empty());
    EXPECT_EQ(board.linkPath(), c.backward);
}

// Only the two ends differ from the filling of 2s, so no inner cell is free and a link can run
// only through the ring. The board is turned back into rows to fit the case table.
Rows fullBoardWithEnds(TileCell a, TileCell b) {
    TileBoard board = TileBoard::fromPicture(Rows(9, "22222222"));
    board.setKind(a, 1);
    board.setKind(b, 1);
    return board.picture();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TileBoardLink,
    ::testing::Values(
        LinkCase{"Adjacent", {"11"}, {1, 1}, {2, 1}, {{1, 1}, {2, 1}}, {{2, 1}, {1, 1}}},
        LinkCase{"OneTurnThroughTheFirstCorner",
                 {"..1", "...", "1.."},
                 {1, 1},
                 {3, 3},
                 {{1, 1}, {1, 3}, {3, 3}},
                 {{3, 3}, {3, 1}, {1, 1}}},
        LinkCase{"BlockedRowGoesOverTheTop",
                 {"...", "121"},
                 {1, 1},
                 {3, 1},
                 {{1, 1}, {1, 2}, {3, 2}, {3, 1}},
                 {{3, 1}, {3, 2}, {1, 2}, {1, 1}}},
        LinkCase{"BothCornersBlocked",
                 {"2.1", "...", "1.2"},
                 {1, 1},
                 {3, 3},
                 {{1, 1}, {2, 1}, {2, 3}, {3, 3}},
                 {{3, 3}, {2, 3}, {2, 1}, {1, 1}}},
        LinkCase{"BlockedColumnTakesTheNearestConnectorOnTheRight",
                 {".1.", ".3.", ".1."},
                 {2, 1},
                 {2, 3},
                 {{2, 1}, {3, 1}, {3, 3}, {2, 3}},
                 {{2, 3}, {3, 3}, {3, 1}, {2, 1}}},
        LinkCase{"TopRowEndsOfAFullBoardGoRoundTheRing",
                 fullBoardWithEnds({1, 9}, {8, 9}),
                 {1, 9},
                 {8, 9},
                 {{1, 9}, {1, 10}, {8, 10}, {8, 9}},
                 {{8, 9}, {8, 10}, {1, 10}, {1, 9}}},
        LinkCase{"LeftColumnEndsOfAFullBoardGoRoundTheRing",
                 fullBoardWithEnds({1, 1}, {1, 9}),
                 {1, 1},
                 {1, 9},
                 {{1, 1}, {0, 1}, {0, 9}, {1, 9}},
                 {{1, 9}, {0, 9}, {0, 1}, {1, 1}}},
        LinkCase{"InsideAFullBoardNothingLinks", fullBoardWithEnds({3, 5}, {6, 5}), {3, 5}, {6, 5}, {}, {}},
        LinkCase{"KindsDiffer", {"12"}, {1, 1}, {2, 1}, {}, {}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The refusal leaves the path of the link before it in place, so a caller must go by the returned
// value and not by whether there is a path.
TEST(TileBoardLinkSelf, TheSameTileNeverLinksAndKeepsTheLastPath) {
    TileBoard board = TileBoard::fromPicture({"11"});
    ASSERT_TRUE(board.link({1, 1}, {2, 1}));
    EXPECT_FALSE(board.link({1, 1}, {1, 1}));
    EXPECT_EQ(board.linkPath(), (Path{{1, 1}, {2, 1}}));
}

TEST(TileBoardLinkD, AdjacentPassesAndOnlyStraightLinesCount) {
    TileBoard board = TileBoard::fromPicture({"1.2", "..."});
    // The start holds a tile itself and the line still passes: the ends are not tested, just the
    // cells between them. The same holds for the line down to the ring at (2,0), while a diagonal
    // step is no line.
    EXPECT_TRUE(board.linkD({1, 2}, {2, 2}));
    EXPECT_FALSE(board.linkD({0, 2}, {4, 2})) << "(1,2) and (3,2) stand between";
    EXPECT_TRUE(board.linkD({2, 2}, {2, 0}));
    EXPECT_FALSE(board.linkD({1, 2}, {2, 1}));
}

TEST(TileBoardExpand, ListsTheHigherSideFirstNearestFirst) {
    TileBoard board = TileBoard::fromPicture({"..1", "1.1.3"});
    // From (3,1) the walk right stops before the tile at (5,1) and the walk left before the one at
    // (1,1). A free column is followed into the ring, up to 10 and down to 0.
    EXPECT_EQ(board.expandX({3, 1}), (Path{{4, 1}, {2, 1}}));
    EXPECT_EQ(board.expandY({1, 1}), (Path{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 0}}));
}

TEST(TileBoardDead, LeavesThePathOfTheLaterLinkingPair) {
    TileBoard board = TileBoard::fromPicture({"2..2", "....", "11.."});
    EXPECT_FALSE(board.isDead());
    // Both pairs link, and the search goes on after the first, so the path left is that of kind 2
    // and not of kind 1.
    EXPECT_EQ(board.linkPath(), (Path{{1, 3}, {4, 3}}));
}

TEST(TileBoardDead, KeepsTheLastLinkingPairWhenLaterPairsFail) {
    // The kind-3 pair is tried last and does not link; the path stays the
    // kind-1 pair's, so the hint always has a pair to take.
    TileBoard board = TileBoard::fromPicture({"567", "343", "89a", "...", "...", "11."});
    EXPECT_FALSE(board.isDead());
    EXPECT_EQ(board.linkPath(), (Path{{1, 1}, {2, 1}}));
    EXPECT_EQ(board.removePathEnds(), (Path{{1, 1}, {2, 1}}));
    EXPECT_EQ(board.tileCount(), 9);
}

TEST(TileBoardDead, DeadBoardsLeaveNoPath) {
    TileBoard board = TileBoard::fromPicture({"123", "456"});
    EXPECT_TRUE(board.isDead());
    EXPECT_TRUE(board.linkPath().empty());
    EXPECT_TRUE(board.removePathEnds().empty());
    // A board without tiles counts as dead too, so a caller that must tell the two apart has to
    // ask for emptiness first.
    EXPECT_TRUE(TileBoard().isDead());
}

TEST(TileBoardDead, A49TileBoardEndsWithOneDeadTile) {
    TileBoard board;
    board.fill(30, matching::HoleShape::HalfMidL);
    for (int pair = 0; pair < 24; ++pair) {
        // isDead() is more than a check here: it finds the path whose ends the next call removes,
        // so it must run before each removal. 24 pairs of 49 tiles leave one.
        ASSERT_FALSE(board.isDead()) << pair;
        ASSERT_EQ(board.removePathEnds().size(), 2u);
    }
    EXPECT_EQ(board.tileCount(), 1);
    EXPECT_TRUE(board.isDead());
}

// A board move: the board before and after, and the motions of its moves.
struct MoveCase {
    const char* name;
    Rows before;
    Rows after;
    // A plain function pointer: the lambdas in the table convert to it only because they capture
    // nothing, which is why the hint counter they use stands at namespace scope.
    TileMoves (*run)(TileBoard&);
    std::vector<TileMotion::Kind> motions;  // of every move, in order
    std::vector<int> movesPerPicture;       // pictures that moved, by their first move
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class TileBoardMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TileBoardMove, MovesTheTilesAndItsPicturesAlike) {
    const MoveCase& c = GetParam();
    TileBoard board = TileBoard::fromPicture(board9(c.before));
    // The pictures must be taken from the board before the move, since they replay the motions
    // from the starting places.
    Pictures pictures(board);
    const TileMoves moves = c.run(board);
    EXPECT_EQ(board.picture(), board9(c.after));
    std::vector<TileMotion::Kind> motions;
    for (const auto& m : moves.moves) motions.push_back(m.motion.kind);
    EXPECT_EQ(motions, c.motions);
    // Groups the motions by picture in the order in which each first moved, so the counts tell one
    // long move from several short ones, which the final board cannot.
    const auto played = pictures.play(moves);
    std::vector<int> perPicture;
    for (const auto& p : played) perPicture.push_back(static_cast<int>(p.moves.size()));
    EXPECT_EQ(perPicture, c.movesPerPicture);
    EXPECT_EQ(pictures.picture(), board.picture());
}

// Shared by the table's lambdas, so each one that uses it sets it first and does not depend on the
// order of the cases.
int gActionCount = 0;
constexpr auto A = TileMotion::Arc;
constexpr auto I = TileMotion::Instant;
constexpr auto U = TileMotion::HopUp;
constexpr auto D = TileMotion::HopDown;
constexpr auto S = TileMotion::Straight;

// Instant moves go one cell at a time, so their number is the distance: packing "1.2..3.4" to the
// right takes 4 + 3 + 1 steps, the last tile staying. Animated ones go the whole way at once, as
// two arcs for two dropped tiles show. In the snake cases the cell after (8,9) is (8,8), so the
// line turns at the end of a row and does not start again at the left.
INSTANTIATE_TEST_SUITE_P(
    Moves, TileBoardMove,
    ::testing::Values(
        MoveCase{"HopLeftStopsAtAGapOfThree", {"1.2..3.4"}, {"12...3.4"}, [](TileBoard& b) { return b.moveMethod(); },
                 {U}, {1}},
        MoveCase{"HopLeftTakesTwoHopsOverTwoGaps", {"..12.3.."}, {"12...3.."},
                 [](TileBoard& b) { return b.moveMethod(); }, {U, D, D, U}, {2, 2}},
        MoveCase{"PackRightInstant", {"1.2..3.4"}, {"....1234"}, [](TileBoard& b) { return b.moveMethodL(); },
                 {I, I, I, I, I, I, I, I}, {4, 3, 1}},
        MoveCase{"DropDownInstantPacksTheColumn", {"2", ".", "1", ".", "."}, {".", ".", ".", "2", "1"},
                 [](TileBoard& b) { return b.moveMethodD(); }, {I, I, I, I, I}, {2, 3}},
        MoveCase{"DropDownAnimatedMovesEachTileOnce", {"2", ".", "1", ".", "."}, {".", ".", ".", "2", "1"},
                 [](TileBoard& b) {
                     gActionCount = 0;
                     return b.moveMethodU(gActionCount);
                 },
                 {A, A}, {1, 1}},
        MoveCase{"DropDownAfterHintsSkipsCells", {"2", ".", "1", ".", "."}, {".", "2", "1", ".", "."},
                 [](TileBoard& b) {
                     // With the counter at 3 the upper tile comes down by one cell to rest on the
                     // other, which stays at y 3, and the call sets the counter back to 0.
                     gActionCount = 3;
                     TileMoves m = b.moveMethodU(gActionCount);
                     EXPECT_EQ(gActionCount, 0);
                     return m;
                 },
                 {A}, {1}},
        MoveCase{"PackLeftAnimated", {"..1.2..."}, {"12......"},
                 [](TileBoard& b) { return b.moveMethodR(1); }, {A, A}, {1, 1}},
        MoveCase{"PackLeftAfterHintsMovesNothing", {"..1.2..."}, {"..1.2..."},
                 [](TileBoard& b) { return b.moveMethodR(2); }, {}, {}},
        MoveCase{"PackLeftThenDropDown", {".2......", "........", "..1....."}, {"........", "2.......", "1......."},
                 [](TileBoard& b) {
                     // The 1 makes one arc to the left; the 2 makes one to the left and a second
                     // down, which gives the counts 1 and 2.
                     gActionCount = 0;
                     return b.moveAll(gActionCount);
                 },
                 {A, A, A}, {1, 2}},
        MoveCase{"PackRightThenDropDownInstant", {"2.......", "........", "1......."},
                 {"........", ".......2", ".......1"}, [](TileBoard& b) { return b.methodHalfUpMove(); },
                 {I, I, I, I, I, I, I, I, I, I, I, I, I, I, I}, {7, 8}},
        MoveCase{"SnakeFlowsBackAlongItsPath", top9({"..1.....", "2......."}), top9({"1.......", "2......."}),
                 [](TileBoard& b) { return b.moveAllSna(); }, {S, S}, {2}},
        MoveCase{"SnakeCrossesTheRowEnd", top9({"1111111.", ".......2"}), top9({"11111112", "........"}),
                 [](TileBoard& b) { return b.moveAllSna(); }, {S}, {1}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// A conveyor: the board after both phases, the lifted line and the flights.
struct ConveyorCase {
    const char* name;
    Rows before;
    Rows after;
    matching::Conveyor (*run)(TileBoard&);
    const char* endKey;
    // The lifted pictures get this added to their tags while they are off the grid: 1000 for the
    // belts that run sideways, 500 for those that run up or down.
    int tagOffset;
    Path lifted;
    std::vector<float> flightTimes;
    std::vector<float> flightHeights;
};

void PrintTo(const ConveyorCase& c, std::ostream* os) { *os << c.name; }

class TileBoardConveyor : public ::testing::TestWithParam<ConveyorCase> {};

TEST_P(TileBoardConveyor, ShiftsAtOnceAndFliesTheWrappedLineNext) {
    const ConveyorCase& c = GetParam();
    TileBoard board = TileBoard::fromPicture(board9(c.before));
    Pictures pictures(board);
    const matching::Conveyor belt = c.run(board);
    // The board has its final state as soon as the call returns; the shift and the flight are just
    // for the pictures.
    EXPECT_EQ(board.picture(), board9(c.after));
    EXPECT_STREQ(belt.endKey, c.endKey);
    EXPECT_EQ(belt.shift.liftTagOffset, c.tagOffset);
    EXPECT_EQ(belt.shift.lift, c.lifted);
    for (const auto& m : belt.shift.moves) EXPECT_EQ(m.motion.kind, TileMotion::Instant);
    std::vector<float> times, heights;
    for (const auto& m : belt.wrap.moves) {
        EXPECT_TRUE(m.lifted);
        times.push_back(m.motion.duration);
        heights.push_back(m.motion.height);
    }
    EXPECT_EQ(times, c.flightTimes);
    EXPECT_EQ(heights, c.flightHeights);
    pictures.play(belt.shift);
    // Between the phases the pictures of the wrapped line are held apart, one for each lifted
    // cell, and the flight must put all of them down again.
    EXPECT_EQ(pictures.pictures().liftedCount(), c.lifted.size());
    pictures.play(belt.wrap);
    EXPECT_EQ(pictures.pictures().liftedCount(), 0u);
    EXPECT_EQ(pictures.picture(), board.picture());
}

// Time and height grow with the line a tile flies along: 0.05 and 40 for each row or column. To
// the right the tiles of rows 1 and 3 take 0.05 and 0.15 and rise 40 and 120; downwards the one in
// column 2 takes 0.1 and rises 80. An empty cell on the edge lifts nothing, as in the bottom row
// of the left belt.
INSTANTIATE_TEST_SUITE_P(
    Conveyors, TileBoardConveyor,
    ::testing::Values(
        ConveyorCase{"Right", {"1......2", "........", ".3.....4"}, {"21......", "........", "4.3....."},
                     [](TileBoard& b) { return b.conveyorRight(); }, "moveEnd", 1000, {{8, 1}, {8, 3}},
                     {0.05f, 0.15f}, {40.f, 120.f}},
        ConveyorCase{"Left", {"1......2", "........", ".3.....4"}, {"......21", "........", "3.....4."},
                     [](TileBoard& b) { return b.conveyorLeft(); }, "moveHoriLeftEnd", 1000, {{1, 3}}, {0.15f},
                     {120.f}},
        ConveyorCase{"Up", {"1.......", ".", ".", ".", ".", ".", ".", ".", ".2......"},
                     {".", ".", ".", ".", ".", ".", ".", ".2......", "1......."},
                     [](TileBoard& b) { return b.conveyorUp(); }, "moveUpEnd", 500, {{1, 9}}, {0.05f}, {40.f}},
        ConveyorCase{"Down", {"1.......", ".", ".", ".", ".", ".", ".", ".", ".2......"},
                     {".2......", "1.......", ".", ".", ".", ".", ".", ".", "."},
                     [](TileBoard& b) { return b.conveyorDown(); }, "moveUpBoderEnd", 500, {{2, 1}}, {0.1f},
                     {80.f}}),
    [](const ::testing::TestParamInfo<ConveyorCase>& info) { return std::string(info.param.name); });

TEST(TileBoardConveyor, AHoleShapeTravelsWithTheBelt) {
    TileBoard board;
    board.fill(56, matching::HoleShape::MidC);  // columns 4 and 5 empty
    board.conveyorRight();
    // The gap moves from columns 4 and 5 to 5 and 6, and the tiles of column 3 fill column 4.
    for (int y = 1; y <= 9; ++y) {
        EXPECT_FALSE(board.hasTile({5, y}));
        EXPECT_FALSE(board.hasTile({6, y}));
        EXPECT_TRUE(board.hasTile({4, y}));
    }
}

TEST(TileBoardChangeMap, ATargetOnAnEmptyCellIsDrawnAgain) {
    using matching_test::fraction;
    TileBoard board = TileBoard::fromPicture({"123"});
    Pictures pictures(board);
    // The first target (5,5) is empty, the second (1,1) holds a tile.
    ScriptedDraws draws({fraction(4, 8), fraction(4, 9), fraction(0, 8), fraction(0, 9)});
    // The first tile draws its own cell, which is not listed as a swap. Then the 2 changes places
    // with (1,1), giving 213, and the 3 does the same, giving 312.
    const auto swaps = board.changeMap(30, draws.source());
    EXPECT_EQ(board.picture(), board9({"312"}));
    EXPECT_EQ(swaps, (std::vector<matching::TileSwap>{{{2, 1}, {1, 1}}, {{3, 1}, {1, 1}}}));
    pictures.swaps(swaps);
    EXPECT_EQ(pictures.picture(), board.picture());
    // An empty board has no tile to hit, so the call must return at once and not draw again and
    // again.
    EXPECT_TRUE(TileBoard().changeMap(30, draws.source()).empty());
}

TEST(TileBoardChange, TheSmallBoardDrawsPartnersInRowsOneToFiveOnly) {
    // Every fraction just below 1: the partner is (5,5), never (5,7).
    TileBoard board = TileBoard::fromPicture({"....3", ".", "....2", ".", ".", ".", "11"});
    ScriptedDraws draws({2147483647});
    // (1,1) takes the 2 from (5,5) and leaves its 1 there, the swap of (2,1) changes nothing as
    // both are 1, and (5,7) gives its 3 for that 1. The tile in row 7 is thus swapped itself,
    // though its row is not drawn.
    board.change(5, draws.source());
    EXPECT_EQ(board.picture(), board9({"....1", ".", "....3", ".", ".", ".", "21"}));
}

TEST(TileBoardRescue, JumpsMoveEachTileOnceToDistinctCells) {
    // Every draw aims at (1,1): the first tile lands there, the others on
    // the first free cells, and no tile overwrites another.
    TileBoard board = TileBoard::fromPicture({".2.1", "....", ".1.2"});
    Pictures pictures(board);
    ScriptedDraws draws({0});
    const TileMoves jumps = board.jumpAll(30, draws.source());
    // The tiles are taken column by column, each from the bottom up: 1, 2, 2, 1. They fill (1,1)
    // to (1,4) in that order.
    EXPECT_EQ(board.picture(), board9({"1", "2", "2", "1"}));
    // All four are lifted before any lands, so a picture still on its old cell cannot be mistaken
    // for one that has just come down there.
    EXPECT_EQ(jumps.lift.size(), 4u);
    for (const auto& m : jumps.moves) {
        EXPECT_TRUE(m.lifted);
        EXPECT_EQ(m.motion.kind, TileMotion::Arc);
        EXPECT_FLOAT_EQ(m.motion.duration, 0.5f);
        EXPECT_FLOAT_EQ(m.motion.height, 0.f);
    }
    const auto played = pictures.play(jumps);
    EXPECT_EQ(played.size(), 4u);
    EXPECT_EQ(pictures.picture(), board.picture());
}

TEST(TileBoardRescue, TheLoneTileGetsAPartnerOnAnotherCell) {
    TileBoard board = TileBoard::fromPicture({"..5", ".", "."});  // (3,3)
    ScriptedDraws draws({2, 2, 0, 0});  // first the lone tile's own cell, then (1,1)
    // The draws count from 0, so 2, 2 means (3,3), which is taken by the lone tile itself and must
    // be drawn again.
    const TileCell partner = board.addPartner(30, draws.source());
    EXPECT_EQ(partner, (TileCell{1, 1}));
    EXPECT_EQ(board.kindAt(partner), 5);
    EXPECT_TRUE(board.link({3, 3}, partner));
    // Two tiles are left, so none needs a partner; the answer is the ring cell (0,0), which stands
    // for nothing added.
    EXPECT_EQ(TileBoard::fromPicture({"11"}).addPartner(30, draws.source()), (TileCell{0, 0}));
}

TEST(TileBoardRelive, ANewPairLandsOnDrawnEmptyCellsInTwoColumns) {
    using matching_test::fraction;
    TileBoard board = TileBoard::fromPicture(Rows(9, "22222222"));
    board.setKind({5, 5}, 0);
    board.setKind({7, 2}, 0);
    board.setKind({7, 3}, 0);
    // Kind 4 + 1; a first draw in one column (7,2)(7,3) fails, then (5,5)(7,2).
    ScriptedDraws draws({4, fraction(6, 8), fraction(1, 9), fraction(6, 8), fraction(2, 9), fraction(4, 8),
                         fraction(4, 9), fraction(6, 8), fraction(1, 9)});
    const Path added = board.moreAndmore(30, draws.source());
    EXPECT_EQ(added, (Path{{5, 5}, {7, 2}}));
    EXPECT_EQ(board.kindAt({5, 5}), 5);
    EXPECT_EQ(board.kindAt({7, 2}), 5);
    // One draw for the kind and four for each of the two tries: a failed try draws both cells anew
    // but keeps the kind.
    EXPECT_EQ(draws.drawn(), 9u);
}

TEST(TileBoardRelive, AlwaysEnds) {
    struct Case {
        const char* name;
        Path empty;
        std::vector<int> draws;
        Path added;
    };
    // Scripted draws that repeat would loop for good if the rule just drew until two cells fit.
    // The first case shows that the rule of two columns gives way when one column has all the
    // empty cells; in the second (1,2) is skipped because it shares a column with (1,1).
    const Case cases[] = {
        {"every empty cell in one column takes the first two", {{3, 4}, {3, 5}, {3, 7}}, {4}, {{3, 4}, {3, 5}}},
        {"draws that never fit end with the first fitting cells", {{1, 1}, {1, 2}, {2, 1}}, {0}, {{1, 1}, {2, 1}}},
        {"one empty cell adds nothing", {{6, 6}}, {0}, {}},
    };
    for (const Case& c : cases) {
        TileBoard board = TileBoard::fromPicture(Rows(9, "22222222"));
        for (const TileCell& e : c.empty) board.setKind(e, 0);
        ScriptedDraws draws(c.draws);
        EXPECT_EQ(board.moreAndmore(30, draws.source()), c.added) << c.name;
        for (const TileCell& a : c.added) EXPECT_TRUE(board.hasTile(a)) << c.name;
    }
}

TEST(TileBoardBomb, TakesTheTileAndTheFirstOtherOfItsKind) {
    struct Case {
        TileCell tapped;
        Path removed;
    };
    // The partner is looked for column by column from the bottom, so (1,1) is found before (1,2),
    // whichever of the others was tapped. A tile alone of its kind goes by itself, and an empty
    // cell or one in the ring removes nothing.
    for (Case c : {Case{{5, 1}, {{5, 1}, {1, 1}}}, Case{{1, 2}, {{1, 2}, {1, 1}}}, Case{{3, 1}, {{3, 1}}},
                   Case{{2, 1}, {}}, Case{{0, 0}, {}}})
    {
        TileBoard board = TileBoard::fromPicture({"1", "1.2.1"});
        const int before = board.tileCount();
        EXPECT_EQ(board.bombAt(c.tapped), c.removed) << matching::cellText(c.tapped);
        EXPECT_EQ(board.tileCount(), before - static_cast<int>(c.removed.size()));
    }
}

TEST(TileBoardPicture, RoundTrips) {
    const Rows rows = board9({"a9", "1.3"});
    EXPECT_EQ(TileBoard::fromPicture(rows).picture(), rows);
    // One character holds one kind, so the kinds above 9 go on with letters, from a for 10.
    EXPECT_EQ(TileBoard::fromPicture({"a"}).kindAt({1, 1}), 10);
}

}  // namespace
