/*
 * Finds a level's grid inside its variant's flat answer or question table. Callers get a pointer
 * into the static tables, so nothing is copied or freed.
 */
#include "games/sudoku/SuduLevelData.h"

namespace sudoku {

PuzzleTable puzzleTable(const Variant& v) {
    switch (v.code) {
        case kFour: return {kFourTableLevels, &kFourAnswers[0][0], &kFourQuestions[0][0]};
        case kSix: return {kSixTableLevels, &kSixAnswers[0][0], &kSixQuestions[0][0]};
        case kNine: return {kNineTableLevels, &kNineAnswers[0][0], &kNineQuestions[0][0]};
        case kX: return {kXTableLevels, &kXAnswers[0][0], &kXQuestions[0][0]};
        // Zero levels makes both lookups return nullptr for every level.
        default: return {};
    }
}

const int32_t* answerGrid(const Variant& v, int level) {
    const PuzzleTable t = puzzleTable(v);
    if (level < 1 || level > t.levels) return nullptr;
    // Level 3 of 6×6 starts at 2 × 36 = 72.
    return t.answers + static_cast<long>(level - 1) * v.cells();
}

const int32_t* questionGrid(const Variant& v, int level) {
    const PuzzleTable t = puzzleTable(v);
    if (level < 1 || level > t.levels) return nullptr;
    return t.questions + static_cast<long>(level - 1) * v.cells();
}

}  // namespace sudoku
