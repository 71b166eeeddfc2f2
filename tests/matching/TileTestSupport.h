#pragma once
// Helpers of the tile-matching rule tests: the replay of a board step's
// picture moves on stand-in pictures (scripted draws are the shared ones of
// tests/support).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/matching/TileBoard.h"
#include "games/matching/TilePictures.h"
#include "tests/support/ScriptedDraws.h"

namespace matching_test {

using testsupport::ScriptedDraws;

// The draw whose fraction is k / n (a cell index k of n): k · 2^31 / n, rounded up.
inline int fraction(int k, int n) { return static_cast<int>((static_cast<long long>(k) * 2147483648LL + n - 1) / n); }

// Stand-in pictures of a board: one id per tile, with its letter.
class Pictures {
public:
    explicit Pictures(const matching::TileBoard& board)
        : _pictures([this](int id, int tag) { _tags[id] = tag; }) {
        for (int x = 0; x < matching::kGridColumns; ++x)
            for (int y = 0; y < matching::kGridRows; ++y)
                if (board.hasTile({x, y})) add({x, y}, board.kindAt(x, y));
    }
    void add(matching::TileCell c, int kind) {
        _kinds[++_last] = kind;
        EXPECT_TRUE(_pictures.place(c, _last)) << matching::cellText(c);
    }
    std::vector<matching::TilePictures<int>::Played> play(const matching::TileMoves& moves) {
        std::vector<std::string> problems;
        auto played = _pictures.play(moves, &problems);
        for (const auto& p : problems) ADD_FAILURE() << p;
        return played;
    }
    void swaps(const std::vector<matching::TileSwap>& s) {
        for (const auto& w : s) _pictures.swap(w.first, w.second);
    }
    matching::TilePictures<int>& pictures() { return _pictures; }

    // The board the pictures show, each on its cell with the cell's tag.
    std::vector<std::string> picture() {
        matching::TileBoard shown;
        _pictures.forEach([&](matching::TileCell c, int id) {
            shown.setKind(c, _kinds[id]);
            EXPECT_EQ(_tags[id], matching::genSpriteTag(c)) << matching::cellText(c);
        });
        return shown.picture();
    }

private:
    matching::TilePictures<int> _pictures;
    std::map<int, int> _kinds;
    std::map<int, int> _tags;
    int _last = 0;
};

}  // namespace matching_test
