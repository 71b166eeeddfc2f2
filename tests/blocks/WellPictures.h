#pragma once
// Wells written as pictures for the blocks tests: one string per row, the top
// row first, the left wall first (as the game's level rows read); '1' a
// block, '2' a special cell, anything else empty. A picture shorter than the
// well fills its bottom rows.
#include <functional>
#include <string>
#include <vector>

#include "games/blocks/ElsfkColours.h"
#include "games/blocks/ElsfkWell.h"

namespace blocks_test {

// The picture as level rows, bottom row first, '0' for empty.
inline std::vector<std::string> levelRowsOf(const std::vector<std::string>& picture) {
    std::vector<std::string> rows;
    for (auto it = picture.rbegin(); it != picture.rend(); ++it) {
        std::string row;
        for (char ch : *it) row += ch == '1' || ch == '2' ? ch : '0';
        rows.push_back(row);
    }
    return rows;
}

// The lowest `count` rows of a well picture (bottom row last), for short
// expectations.
inline std::vector<std::string> bottomRows(const std::vector<std::string>& picture, int count) {
    return std::vector<std::string>(picture.end() - count, picture.end());
}

// A well whose next kinds come from a list (repeated when used up) and whose
// colours come from a fixed draw, on its own colour queue.
struct ScriptedWell {
    explicit ScriptedWell(std::vector<int> kinds, uint32_t colourDraw = 1)
        : kinds(std::move(kinds)), colours([colourDraw] { return colourDraw; }),
          well(colours, [this] { return this->kinds[drawn++ % this->kinds.size()]; }) {
        well.setInterval(1.0f);
    }
    std::vector<int> kinds;
    size_t drawn = 0;
    blocks::ColourQueue colours;
    blocks::Well well;
};

// Runs fall steps until the falling piece has landed.
inline void fallToRest(blocks::Well& well) {
    for (int i = 0; i < 40 && !well.tetrominoMove().landed; ++i) {
    }
}

// Moves the falling piece `n` columns (positive: to the left on screen).
inline void shift(blocks::Well& well, int n) {
    for (; n > 0; --n) well.left();
    for (; n < 0; ++n) well.right();
}

}  // namespace blocks_test
