#include "games/sudoku/SuduKeys.h"

#include <cstdio>

namespace sudoku {
namespace keys {

namespace {

// The word a board or continue key starts with: none for 4×4, else "six_" …
std::string boardPrefix(const Variant& v) { return v.code == kFour ? std::string() : std::string(v.word) + "_"; }

}  // namespace

std::string cellKey(const Variant& v, int row, int column, int level) {
    char text[64];
    std::snprintf(text, sizeof text, "%srow%d_%d_col_%d", v.code == kFour ? "_" : boardPrefix(v).c_str(), row,
                  column, level);
    return text;
}

std::string continueKey(const Variant& v, int level) {
    char text[64];
    std::snprintf(text, sizeof text, "%sisContinue_%d_level_%d", boardPrefix(v).c_str(), level, level);
    return text;
}

std::string timeKey(const Variant& v, int level) {
    char text[64];
    std::snprintf(text, sizeof text, "%s_%d_level_time", v.word, level);
    return text;
}

std::string bestTimeKey(const Variant& v, int level) {
    char text[64];
    std::snprintf(text, sizeof text, "%s_min_%d_level_time", v.word, level);
    return text;
}

std::string currentLevelKey(const Variant& v) { return std::string("su_") + v.word + "_max_level"; }

}  // namespace keys
}  // namespace sudoku
