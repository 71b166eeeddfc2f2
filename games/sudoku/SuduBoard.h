#pragma once
// One sudoku board as plain values: the cells of a variant (digit, given,
// pencil flag) and the level's answer. It carries the play screen's rules:
// the conflict test, the finish test, entering digits, the pencil ("sign")
// digits, restoring a saved board, and what each cell's background shows.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "games/sudoku/SuduRules.h"

namespace sudoku {

struct SuduCell {
    int value = 0;       // the digit shown, 1 … n; 0 empty
    bool given = false;  // the question has a digit here
    bool sign = false;   // a pencil digit entered in sign mode
};

// What a cell's background shows after a repaint, the later rule winning:
// a given or an open cell, a diagonal cell of the X variant, a cell in
// conflict, the selected cell. The selected cell therefore never shows the
// conflict picture; its conflicting partner does.
enum class CellLook { Given, Open, Diagonal, Conflict, Selected };

class SuduBoard {
public:
    explicit SuduBoard(const Variant& variant);

    const Variant& variant() const { return *_variant; }
    int size() const { return _variant->n; }
    int cellCount() const { return _variant->cells(); }
    bool inBoard(int index) const { return index >= 0 && index < cellCount(); }

    const SuduCell& cell(int index) const { return _cells[index]; }
    const SuduCell& cell(int r, int c) const { return _cells[_variant->index(r, c)]; }
    int answerAt(int index) const { return _answer[index]; }
    const std::vector<SuduCell>& cells() const { return _cells; }
    const std::vector<int>& answer() const { return _answer; }

    // Loads a level: every cell takes the question's digit, given where it is
    // not 0, and no pencil flag (a new level shows no pencils of an old one).
    // Both grids hold cellCount() values in index order.
    void load(const int* question, const int* answer);

    // Whether the digit in (r, c) repeats in its row, column, box or, in the
    // X variant, on a diagonal through it. An empty cell never conflicts.
    bool isIllegal(int r, int c) const;
    bool isIllegal(int index) const { return isIllegal(index / size(), index % size()); }
    // Every cell holds the stored answer's digit (a board valid by the rules
    // but different from the answer is not finished).
    bool isFinish() const;

    // The cell selected when a board is shown: the last empty cell in index
    // order, else the last one that is not given; −1 when every cell is given.
    int startSelection() const;
    // Whether a cell may be selected and changed: on the board and not given.
    bool isOpen(int index) const { return inBoard(index) && !_cells[index].given; }

    // Enters digit k (0 erases) into an open cell. A digit in sign mode sets
    // the pencil flag; erasing leaves the flag as it was. False, with the
    // board unchanged, for a given or outside cell or a digit outside 0 … n.
    bool fill(int index, int k, bool signMode);
    // Sets the pencil flag of an open cell (the sign button on the selected
    // cell).
    bool markSign(int index);
    // Sign mode accepted: every pencil digit stays as an ordinary digit.
    void acceptSigns();
    // Sign mode cancelled: every pencil cell is emptied (a given never is)
    // and every flag cleared. Returns the emptied cells.
    std::vector<int> cancelSigns();
    // Every flag cleared, digits kept (the win).
    void clearSigns() { acceptSigns(); }
    bool hasSigns() const;

    // Takes a saved digit for one cell: only for an open cell and only 0 … n.
    // False, with the cell unchanged, otherwise.
    bool restoreValue(int index, int value);

    CellLook look(int index, int selected) const;

    // Text picture, one table row per line, '.' for empty, a trailing '*' on
    // a pencil digit and brackets around a given: "[3]2 1*.".
    std::string picture() const;

private:
    const Variant* _variant;
    std::vector<SuduCell> _cells;
    std::vector<int> _answer;
};

// The cell whose touch square strictly contains `point` (the last in index
// order when squares meet), never a given one; −1 when none.
int hitCell(const SuduBoard& board, engine::Vec2 point, float height);

}  // namespace sudoku
