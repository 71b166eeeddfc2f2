/*
 * Loads the present level's puzzle into a board that lives as long as the program. The built-in
 * tables are copied into maps by level, the level number from the settings is checked against
 * them, and then the answer and the question are taken over in that order. Each variant has its
 * own store with its own maps and board.
 */
#include "games/sudoku/GlobalFather.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLevelData.h"

namespace {

// Inserts level k → k-th grid for every level of a table; levels already
// there stay as they are.
void fillMap(std::map<int, std::vector<int>>& grids, const sudoku::Variant& v, const int32_t* table, int levels) {
    const int cells = v.cells();
    for (int k = 1; k <= levels; ++k) {
        // The table is one flat run of grids: with 16 cells a grid, level 3 starts at entry 32.
        const int32_t* grid = table + static_cast<long>(k - 1) * cells;
        grids.emplace(k, std::vector<int>(grid, grid + cells));
    }
}

}  // namespace

// The board and the answer grid are built from _variant, so it must stay declared before them in
// the class.
SuduStore::SuduStore(int code)
    : _variant(&sudoku::variantOrFour(code)), _board(*_variant), _answerGrid(_variant->cells(), 0) {}

void SuduStore::ans_mapInster() {
    const sudoku::PuzzleTable t = sudoku::puzzleTable(*_variant);
    fillMap(_answers, *_variant, t.answers, t.levels);
}

void SuduStore::que_mapInster() {
    const sudoku::PuzzleTable t = sudoku::puzzleTable(*_variant);
    fillMap(_questions, *_variant, t.questions, t.levels);
}

// Levels in the maps start at 1, which leaves 0 free to mean failure.
int SuduStore::readPresentLevel(const std::map<int, std::vector<int>>& grids) {
    const int level = engine::SettingsStore::getInstance()->getIntegerForKey(sudoku::keys::kPresentLevel);
    if (grids.count(level)) return level;
    engine::log("sudoku: %s level %d is not in the table (1 … %d)", _variant->word, level,
                sudoku::puzzleTable(*_variant).levels);
    return 0;
}

bool SuduStore::createAnswer() {
    ans_mapInster();
    const int level = readPresentLevel(_answers);
    // Leaves before anything is assigned, so a failed load keeps the previous level and answer.
    if (!level) return false;
    _presentLevel = level;
    _answerGrid = _answers.at(level);
    return true;
}

bool SuduStore::createQuestion() {
    que_mapInster();
    const int level = readPresentLevel(_questions);
    if (!level) return false;
    _presentLevel = level;
    // Pairs the question with whatever answer was loaded last, which is all zeros before the first
    // createAnswer(); createSudoku() keeps the two together.
    _board.load(_questions.at(level).data(), _answerGrid.data());
    return true;
}

// The question is not touched when the answer fails to load.
bool SuduStore::createSudoku() { return createAnswer() && createQuestion(); }

SuduStore* SuduStore::forVariant(int code) {
    switch (code) {
        case sudoku::kFour: return FourGlobal::shareGlobal();
        case sudoku::kSix: return SixGlobal::shareGlobal();
        case sudoku::kNine: return NineGlobal::shareGlobal();
        case sudoku::kX: return XGlobal::shareGlobal();
        default: return nullptr;
    }
}

FourGlobal* FourGlobal::shareGlobal() {
    // Made on the first call only and never deleted, so pointers to the store and its board stay
    // valid. The other three stores work the same way.
    static FourGlobal* store = makeStore<FourGlobal>();
    return store;
}

SixGlobal* SixGlobal::shareGlobal() {
    static SixGlobal* store = makeStore<SixGlobal>();
    return store;
}

NineGlobal* NineGlobal::shareGlobal() {
    static NineGlobal* store = makeStore<NineGlobal>();
    return store;
}

XGlobal* XGlobal::shareGlobal() {
    static XGlobal* store = makeStore<XGlobal>();
    return store;
}
