// The wheel game's level table: the values the game ships with, as given
// (not generated). Every range is inclusive; the first rule that covers a
// level wins. Levels below 1 and above 300 fall to the last rules or the
// fallbacks.
#include "games/wheel/JfczLevelData.h"

#include <climits>

namespace wheel {

namespace {

constexpr int kAll = 1;  // modulus of a rule that covers every level of its range

constexpr LevelRule<int> kLaunchBlackNum[] = {
    {1, 2, kAll, 0, 5},      {3, 6, kAll, 0, 7},      {7, 75, kAll, 0, 10},    {76, 120, kAll, 0, 12},
    {121, 200, kAll, 0, 15}, {201, 250, kAll, 0, 18}, {251, 300, kAll, 0, 20},
};

constexpr LevelRule<int> kSpeed[] = {
    {151, 250, kAll, 0, 11},
    {251, 300, kAll, 0, 12},
};

// Odd positive levels turn the positive way.
constexpr LevelRule<int> kDirection[] = {
    {1, INT_MAX, 2, 1, 1},
};

constexpr LevelRule<int> kStartNums[] = {
    {2, 4, kAll, 0, 2}, {5, 20, kAll, 0, 4}, {21, 50, kAll, 0, 6}, {51, 75, kAll, 0, 8}, {76, 300, kAll, 0, 10},
};

// Levels up to 5 use kind 1; above, the level modulo 3 chooses.
constexpr LevelRule<int> kBallType[] = {
    {INT_MIN, 5, kAll, 0, 1},
    {6, INT_MAX, 3, 0, 2},
    {6, INT_MAX, 3, 1, 3},
    {6, INT_MAX, 3, 2, 4},
};

constexpr LevelRule<float> kBlackScale[] = {
    {61, 65, kAll, 0, 1.5f},  {66, 100, kAll, 0, 1.8f}, {101, 200, 5, 0, 2.0f},
    {101, 200, kAll, 0, 1.9f}, {201, 300, kAll, 0, 1.8f},
};

constexpr FanAngles kNoFan{0, 0};
constexpr LevelRule<FanAngles> kFan[] = {
    {INT_MIN, 50, kAll, 0, kNoFan},
    {51, 55, kAll, 0, {0, 30}},
    {56, 60, kAll, 0, {0, 40}},
    {61, 80, 2, 0, {10, 50}},
    {81, 100, 2, 0, {10, 60}},
    {101, 150, 2, 0, {20, 70}},
    {151, 200, 3, 0, {10, 80}},
    {201, 250, 4, 0, {20, 90}},
    {251, 300, 3, 0, {45, 90}},
    {51, 300, kAll, 0, kNoFan},
    {301, INT_MAX, kAll, 0, {10, 60}},
};

template <class T, std::size_t N>
constexpr LevelTable<T> table(const LevelRule<T> (&rules)[N], T fallback) {
    return {rules, N, fallback};
}

}  // namespace

const LevelTable<int> kLaunchBlackNumTable = table(kLaunchBlackNum, 15);
const LevelTable<int> kSpeedTable = table(kSpeed, 10);
const LevelTable<int> kDirectionTable = table(kDirection, 0);
const LevelTable<int> kStartNumsTable = table(kStartNums, 1);
const LevelTable<int> kBallTypeTable = table(kBallType, 1);
const LevelTable<float> kBlackScaleTable = table(kBlackScale, 0.0f);
const LevelTable<FanAngles> kFanTable = table(kFan, kNoFan);

}  // namespace wheel
