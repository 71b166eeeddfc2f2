/*
 * Builds the settings keys for boards, continue values, times and unlocked levels from a variant
 * and a level. Saved data is found again through these exact strings, so a changed pattern loses
 * what players have stored.
 */
#include "games/sudoku/SuduKeys.h"

#include <cstdio>

namespace sudoku::keys {

namespace {

// The word a board or continue key starts with: none for 4×4, else "six_" …
std::string boardPrefix(const Variant& v) { return v.code == kFour ? std::string() : std::string(v.word) + "_"; }

std::string withLevel(const char* pattern, int level) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, level);
    return text;
}

}  // namespace

std::string cellKey(const Variant& v, int row, int column, int level) {
    char text[64];
    // Level 5, row 1, column 2 gives "_row1_2_col_5" for 4×4 and "six_row1_2_col_5" for 6×6; the
    // level comes last, after "col". The temporary prefix string lives until snprintf returns.
    std::snprintf(text, sizeof text, "%srow%d_%d_col_%d", v.code == kFour ? "_" : boardPrefix(v).c_str(), row, column,
                  level);
    return text;
}

std::string continueKey(const Variant& v, int level) {
    char text[64];
    std::snprintf(text, sizeof text, "%sisContinue_%d_level_%d", boardPrefix(v).c_str(), level, level);
    return text;
}

std::string timeKey(const Variant& v, int level) {
    switch (v.code) {
        case kFour: return withLevel(hall::keys::kFourLevelTimePattern, level);
        case kSix: return withLevel(hall::keys::kSixLevelTimePattern, level);
        case kNine: return withLevel(hall::keys::kNineLevelTimePattern, level);
        default: return withLevel("x_%d_level_time", level);
    }
}

std::string bestTimeKey(const Variant& v, int level) {
    char text[64];
    // Uses the variant's word directly, so 4×4 keys carry one here although boardPrefix leaves it
    // out.
    std::snprintf(text, sizeof text, "%s_min_%d_level_time", v.word, level);
    return text;
}

const char* currentLevelKey(const Variant& v) {
    switch (v.code) {
        case kSix: return hall::keys::kSuSixMaxLevel;
        case kNine: return hall::keys::kSuNineMaxLevel;
        case kX: return hall::keys::kSuXMaxLevel;
        default: return hall::keys::kSuFourMaxLevel;
    }
}

}  // namespace sudoku::keys
