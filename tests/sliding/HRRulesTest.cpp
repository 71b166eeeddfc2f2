// The sliding puzzle's rules as numbers: line lengths, the goal order, the
// size clamp, how a touch becomes a move, the label scales, the clock, the
// times, the map's levels and the keys per size.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "games/sliding/HRBoard.h"
#include "games/sliding/HRKeys.h"
#include "games/sliding/HRRules.h"

namespace {

using sliding::Direction;

TEST(HRRules, LineAndFileLengthsPerSize) {
    // Each length is the digits, one comma per number and the CR. For size 4 that is 10 + 12
    // digits, 16 commas and 1, so 39; for size 10 it is 190 + 100 + 1 = 291.
    const int lengths[] = {19, 39, 66, 99, 138, 183, 234, 291};
    for (int n = 3; n <= 10; ++n) {
        EXPECT_EQ(sliding::lineLength(n), lengths[n - 3]) << n;
        // The 1 added per line is the LF, so a 4 x 4 file has 100 x 40 = 4000 bytes.
        EXPECT_EQ(sliding::fileLength(n), 100 * (lengths[n - 3] + 1)) << n;
    }
    // A size without a level file has length 0, so a caller must not take the result as a usable
    // line length unchecked.
    EXPECT_EQ(sliding::lineLength(2), 0);
    EXPECT_EQ(sliding::lineLength(11), 0);
}

TEST(HRRules, GoalReadsOneToLastFromTheTopWithTheBlankBottomRight) {
    // The picture lists the top row first, although rows are counted from the bottom in cell
    // coordinates. Numbers are padded to the width of the largest, so 4 x 4 has a blank before
    // each single digit.
    EXPECT_EQ(sliding::HRBoard::goal(3).picture(), (std::vector<std::string>{"1 2 3", "4 5 6", "7 8 ."}));
    EXPECT_EQ(sliding::HRBoard::goal(4).picture(),
              (std::vector<std::string>{" 1  2  3  4", " 5  6  7  8", " 9 10 11 12", "13 14 15  ."}));
    // In cell coordinates: column from the left, row from the bottom.
    EXPECT_EQ(sliding::goalNumber(3, 0, 2), 1);
    EXPECT_EQ(sliding::goalNumber(3, 2, 2), 3);
    // The number is (n - 1 - row) x n + column + 1: here 2 x 3 + 0 + 1 = 7. Only the bottom right
    // cell departs from this, with 0 in place of 9.
    EXPECT_EQ(sliding::goalNumber(3, 0, 0), 7);
    EXPECT_EQ(sliding::goalNumber(3, 2, 0), 0);
    EXPECT_EQ(sliding::goalNumber(10, 9, 0), 0);
    EXPECT_EQ(sliding::goalNumber(10, 8, 0), 99);
    EXPECT_EQ(sliding::goalNumber(10, 0, 9), 1);
}

// A stored size that is out of range goes to the nearer end, not to a default: 2 becomes 3 and 11
// becomes 10.
TEST(HRRules, SizesOutsideThreeToTenAreClamped) {
    const struct {
        int stored, played;
    } cases[] = {{-7, 3}, {0, 3}, {2, 3}, {3, 3}, {6, 6}, {10, 10}, {11, 10}, {1 << 30, 10}};
    for (const auto& c : cases) EXPECT_EQ(sliding::clampSize(c.stored), c.played) << c.stored;
}

// The four floats are screen points where the touch starts and ends; the rest is what must be read
// from them. `counted` tells whether the gesture adds to the step count.
struct GestureCase {
    const char* name;
    float startX, startY, endX, endY;
    int column, row;
    Direction direction;
    bool counted;
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class HRGesture : public ::testing::TestWithParam<GestureCase> {};

// A 3 x 3 board of 100-point cells with its corner at (25, 220).
TEST_P(HRGesture, ReadsCellDirectionAndStep) {
    const GestureCase& c = GetParam();
    // The cell comes from the start of the touch alone: (175 - 25) / 100 = 1.5 gives column 1, and
    // (270 - 220) / 100 = 0.5 gives row 0. A start on the far edge, 325 or 520, works out at 3.0
    // and is taken back to cell 2, since 3 would lie off the board.
    const sliding::Gesture g = sliding::readGesture(c.startX, c.startY, c.endX, c.endY, 25, 220, 100, 3);
    EXPECT_EQ(g.column, c.column);
    EXPECT_EQ(g.row, c.row);
    EXPECT_EQ(g.direction, c.direction) << sliding::directionName(g.direction);
    EXPECT_EQ(g.counted, c.counted);
}

// The larger of the two distances picks the axis, and 5 points or more towards the right or the
// top are needed for Right or Up; anything less reads as Left or Down. When both distances are
// equal the vertical axis is used and nothing is counted. So a tap, 0 and 0, is Down, and the
// diagonal of 20 and 20 is Up.
INSTANTIATE_TEST_SUITE_P(
    Cases, HRGesture,
    ::testing::Values(
        GestureCase{"tap_is_down_and_no_step", 175, 270, 175, 270, 1, 0, Direction::Down, false},
        GestureCase{"swipe_left", 175, 270, 120, 272, 1, 0, Direction::Left, true},
        GestureCase{"swipe_right", 175, 270, 230, 268, 1, 0, Direction::Right, true},
        GestureCase{"swipe_up", 175, 270, 178, 330, 1, 0, Direction::Up, true},
        GestureCase{"swipe_down", 175, 370, 170, 300, 1, 1, Direction::Down, true},
        GestureCase{"four_right_is_still_left", 175, 270, 179, 271, 1, 0, Direction::Left, true},
        GestureCase{"five_right_is_right", 175, 270, 180, 271, 1, 0, Direction::Right, true},
        GestureCase{"four_up_is_still_down", 175, 270, 176, 274, 1, 0, Direction::Down, true},
        GestureCase{"five_up_is_up", 175, 270, 176, 275, 1, 0, Direction::Up, true},
        GestureCase{"equal_diagonal_is_no_step", 175, 270, 195, 290, 1, 0, Direction::Up, false},
        GestureCase{"start_on_the_right_edge", 325, 270, 280, 270, 2, 0, Direction::Left, true},
        GestureCase{"start_on_the_top_edge", 175, 520, 175, 470, 1, 2, Direction::Down, true},
        GestureCase{"start_on_the_top_right_corner", 325, 520, 325, 520, 2, 2, Direction::Down, false}),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return std::string(info.param.name); });

TEST(HRRules, LabelScalesBySize) {
    // Labels keep full size up to 6 x 6 and shrink from 7 x 7 on; 9 and 10 share the smallest
    // scale.
    const float scales[] = {1, 1, 1, 1, 0.65f, 0.55f, 0.45f, 0.45f};
    for (int n = 3; n <= 10; ++n) EXPECT_FLOAT_EQ(sliding::labelScale(n), scales[n - 3]) << n;
}

TEST(HRRules, ClockShrinksFromOneHundredSeconds) {
    EXPECT_FALSE(sliding::clockShrunk(99));
    EXPECT_TRUE(sliding::clockShrunk(100));
    EXPECT_TRUE(sliding::clockShrunk(1000));
}

TEST(HRRules, BestTimeAndLogo) {
    // A `bestBefore` of 0 means that no time is stored yet, so the first solve always becomes the
    // best instead of losing to 0.
    const struct {
        const char* name;
        int bestBefore, seconds, bestAfter;
        bool newBest;
    } cases[] = {
        {"first solve", 0, 83, 83, true},
        {"slower", 60, 83, 60, false},
        {"faster", 90, 83, 83, true},
        {"equal", 83, 83, 83, true},
    };
    for (const auto& c : cases) {
        const int best = sliding::bestAfter(c.bestBefore, c.seconds);
        EXPECT_EQ(best, c.bestAfter) << c.name;
        // The comparison takes the best time after the update, not the one before. Equalling the
        // old best, 83 against 83, therefore counts as a new best, while 83 against a kept 60 does
        // not.
        EXPECT_EQ(sliding::isNewBest(c.seconds, best), c.newBest) << c.name;
    }
}

TEST(HRRules, MapLevelsOfAnUnlockKey) {
    // The current level stays within 1 … 100, while the last passed one is the unlock value less
    // 1, kept within 0 … 100. Unlock values 100 and 101 give the same current level, and only the
    // last passed level, 99 or 100, tells whether the final level is done.
    const struct {
        int unlocked, current, lastPassed;
    } cases[] = {{-3, 1, 0}, {0, 1, 0}, {1, 1, 0}, {6, 6, 5}, {100, 100, 99}, {101, 100, 100}, {5000, 100, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(sliding::mapCurrentLevel(c.unlocked), c.current) << c.unlocked;
        EXPECT_EQ(sliding::lastPassedLevel(c.unlocked), c.lastPassed) << c.unlocked;
    }
    EXPECT_TRUE(sliding::hasNextLevel(99));
    EXPECT_FALSE(sliding::hasNextLevel(100));
}

TEST(HRKeys, KeysPerSize) {
    // The words are in order of size, so size n is found at n - 3.
    const char* names[] = {"three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    for (int n = 3; n <= 10; ++n) {
        const std::string name = names[n - 3];
        // Saved times and unlocks are found again only under exactly these strings, so a changed
        // spelling would leave a player's stored progress unread.
        EXPECT_EQ(sliding::keys::levelTimeKey(n, 7), name + "_7_level_time") << n;
        EXPECT_EQ(sliding::keys::minTimeKey(n, 7), name + "_7_min_time") << n;
        EXPECT_EQ(sliding::keys::maxLevelKey(n), "_" + name + "_maxlel_") << n;
    }
    // The sudoku game writes these three level times under the same names.
    EXPECT_EQ(sliding::keys::levelTimeKey(4, 12), "four_12_level_time");
    EXPECT_EQ(sliding::keys::levelTimeKey(6, 12), "six_12_level_time");
    EXPECT_EQ(sliding::keys::levelTimeKey(9, 12), "nine_12_level_time");
}

}  // namespace
