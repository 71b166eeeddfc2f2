#pragma once
// Boards in the stars tests are written as the board's own text picture
// (StarBoard::fromPicture, StarBoard::picture): one string per row, the top
// row first, column 0 the first character, B G P R Y for the colours and '.'
// for an empty cell. Boards are compared as pictures, so that a failure
// shows both boards.
#include <string>
#include <vector>

#include "games/stars/StarBoard.h"

namespace stars_test {

// A small picture (the bottom-left corner) padded to the full ten by ten one.
inline std::vector<std::string> fullPicture(const std::vector<std::string>& rows) {
    return stars::StarBoard::fromPicture(rows).picture();
}

// Leftover stars that never make a pair: row 0 then row 1, alternating blue
// and green so no two edge neighbours match; a red pair on top of column 0
// ends the board when tapped.
inline stars::StarBoard boardEndingWith(int leftover) {
    stars::StarBoard board;
    for (int i = 0; i < leftover; ++i) {
        const int c = i % 10, r = i / 10;
        board.setStar(c, r, (c + r) % 2 == 0 ? stars::kBlue : stars::kGreen);
    }
    int top = 0;
    while (board.hasStar(0, top)) ++top;
    board.setStar(0, top, stars::kRed);
    board.setStar(0, top + 1, stars::kRed);
    return board;
}

}  // namespace stars_test
