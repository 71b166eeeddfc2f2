#pragma once
// Helpers of the songs tests: a scripted C library generator and the tile
// groups of a run.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "games/songs/DtwPlay.h"

namespace songs_test {

// The C library's generator for one test: the given draws first, then
// 0, 1, 2, 3, … so that every redraw loop ends.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<int> first = {}) : _first(std::move(first)) {
        engine::setCRandFunction([this] {
            const std::size_t i = _next++;
            return i < _first.size() ? _first[i] : static_cast<int>(i);
        });
    }
    ~ScriptedDraws() { engine::setCRandFunction({}); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

private:
    std::vector<int> _first;
    std::size_t _next = 0;
};

constexpr float kWidth = 540, kHeight = 960;
constexpr float kColumnWidth = kWidth / 4, kRowHeight = kHeight / 4;

inline engine::Size designWindow() { return engine::Size(kWidth, kHeight); }

// List position of column c of the n-th row group after the start tile.
inline int positionOf(int group, int column) { return 1 + 4 * group + column; }

}  // namespace songs_test
