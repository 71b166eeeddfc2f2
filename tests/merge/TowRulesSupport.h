#pragma once
// Helpers of the merge rules tests: scripted draw and pick sources.
#include <cstddef>
#include <vector>

#include "games/merge/TowRules.h"

namespace merge_test {

// Gives the scripted draws in turn, from the start again after the last.
class Scripted {
public:
    explicit Scripted(std::vector<int> values) : _values(std::move(values)) {}
    merge::TowDraw draw() {
        return [this] { return _values[_next++ % _values.size()]; };
    }
    // A pick that ignores its range and gives the scripted value.
    merge::TowPick pick() {
        return [this](int, int) { return _values[_next++ % _values.size()]; };
    }
    std::size_t used() const { return _next; }

private:
    std::vector<int> _values;
    std::size_t _next = 0;
};

// Draws for spawnValue: a 2 and a 4.
constexpr int kDrawTwo = 0;
constexpr int kDrawFour = 2147483647;

}  // namespace merge_test
