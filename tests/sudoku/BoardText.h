#pragma once
// Boards for the sudoku tests, written as table rows: "3 2 1 4 / 4 1 2 3 / …".
#include <sstream>
#include <string>
#include <vector>

#include "games/sudoku/SuduBoard.h"

namespace sudoku_test {

inline std::vector<int> gridOf(const std::string& rows) {
    std::vector<int> grid;
    std::istringstream in(rows);
    std::string word;
    while (in >> word)
        if (word != "/") grid.push_back(std::stoi(word));
    return grid;
}

// A board of the variant whose question and answer are the given rows; an
// empty answer takes the question as the answer.
inline sudoku::SuduBoard boardOf(const sudoku::Variant& v, const std::string& question,
                                 const std::string& answer = std::string()) {
    sudoku::SuduBoard board(v);
    const std::vector<int> q = gridOf(question);
    const std::vector<int> a = answer.empty() ? q : gridOf(answer);
    board.load(q.data(), a.data());
    return board;
}

inline const sudoku::Variant& four() { return *sudoku::findVariant(sudoku::kFour); }
inline const sudoku::Variant& six() { return *sudoku::findVariant(sudoku::kSix); }
inline const sudoku::Variant& nine() { return *sudoku::findVariant(sudoku::kNine); }
inline const sudoku::Variant& xVariant() { return *sudoku::findVariant(sudoku::kX); }

// Level 1 of each variant, as the built-in tables hold it.
constexpr const char* kFourAnswerOne = "3 2 1 4 / 4 1 2 3 / 2 3 4 1 / 1 4 3 2";
constexpr const char* kFourQuestionOne = "0 2 1 0 / 4 0 0 3 / 2 3 0 1 / 0 4 3 0";

}  // namespace sudoku_test
