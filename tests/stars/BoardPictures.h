#pragma once
// Boards written as pictures for the stars tests: one string per row, the
// top row first and row 0 last; column 0 is the first character. Letters are
// the colours (B blue, G green, P purple, R red, Y yellow), '.' is empty.
#include <string>
#include <vector>

#include "games/stars/StarBoard.h"

namespace stars_test {

inline int colourOfLetter(char ch) {
    switch (ch) {
        case 'B': return stars::kBlue;
        case 'G': return stars::kGreen;
        case 'P': return stars::kPurple;
        case 'R': return stars::kRed;
        case 'Y': return stars::kYellow;
        default: return stars::StarBoard::kEmpty;
    }
}

inline stars::StarBoard boardOf(const std::vector<std::string>& rows) {
    stars::StarBoard board;
    const int height = static_cast<int>(rows.size());
    for (int i = 0; i < height; ++i) {
        const int row = height - 1 - i;
        for (int column = 0; column < static_cast<int>(rows[i].size()); ++column)
            board.setStar(column, row, colourOfLetter(rows[i][column]));
    }
    return board;
}

// The whole board as a picture of ten rows, top first, ten characters each.
inline std::vector<std::string> pictureOf(const stars::StarBoard& board) {
    std::vector<std::string> rows;
    for (int row = stars::kRows - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < stars::kColumns; ++column) {
            const int colour = board.colourAt(column, row);
            line += colour == stars::StarBoard::kEmpty ? '.' : "BGPRY?"[colour < 5 ? colour : 5];
        }
        rows.push_back(line);
    }
    return rows;
}

// A small picture padded to the full ten by ten picture.
inline std::vector<std::string> fullPicture(const std::vector<std::string>& rows) {
    return pictureOf(boardOf(rows));
}

}  // namespace stars_test
