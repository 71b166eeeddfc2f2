#pragma once
// The wheel game's built-in level table as data: for each of the six
// functions of a level number, and for the masking fan, the rules that give
// a level its value. A rule covers the levels first … last (inclusive) whose
// number leaves `remainder` when divided by `modulus` (modulus 1: every
// level of the range); the first rule that covers a level gives its value,
// and a level no rule covers takes the table's fallback. The lookups are in
// JfczRules.cpp.
#include <cstddef>

namespace wheel {

template <class T>
struct LevelRule {
    int first;
    int last;
    int modulus;
    int remainder;
    T value;
};

template <class T>
struct LevelTable {
    const LevelRule<T>* rules;
    std::size_t count;
    T fallback;
};

// The masking fan of a level, in degrees: start angle a and sweep b; a = b
// = 0 is no fan.
struct FanAngles {
    float start = 0;
    float sweep = 0;
    bool none() const { return start == 0 && sweep == 0; }
};

extern const LevelTable<int> kLaunchBlackNumTable;  // pins to launch
extern const LevelTable<int> kSpeedTable;           // degrees per 0.1 s tick
extern const LevelTable<int> kDirectionTable;       // 1: the positive way
extern const LevelTable<int> kStartNumsTable;       // pins already on the wheel
extern const LevelTable<int> kBallTypeTable;        // layout kind 1 … 4
extern const LevelTable<float> kBlackScaleTable;    // pulse scale
extern const LevelTable<FanAngles> kFanTable;       // the masking fan

}  // namespace wheel
