#pragma once
// The play screen's board on screen: one background sprite and one digit
// label per cell, and the pencil sprites on the cells with a pencil flag. It
// shows what the board holds and never changes the board.
#include <vector>

#include "games/sudoku/SuduBoard.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class SuduBoardView {
public:
    static constexpr int kBackgroundTag = 5001;  // + cell index
    static constexpr int kLabelTag = 5101;       // + cell index

    // Adds the cells to `parent` (backgrounds at z-order 1, labels at 2), at
    // their places on a visible height `height`. False when a cell's
    // background or digit picture is missing.
    bool build(engine::Node* parent, const sudoku::SuduBoard& board, float height);

    // Every cell's background at its normal scale with the picture its look
    // asks for, and a pencil sprite on every cell with a pencil flag (one per
    // cell, however often the board is repainted).
    void repaint(const sudoku::SuduBoard& board, int selected);
    // Backgrounds of the cells that are not given back at their normal scale.
    void resetScales(const sudoku::SuduBoard& board);
    // The digit of a cell (empty for 0).
    void showDigit(int index, int value);
    // A cell's digit grows and settles after an entry.
    void popDigit(int index);
    // Removes every pencil sprite (sign mode ended, board finished).
    void removePencils();

    engine::Sprite* background(int index) const { return _backgrounds[index]; }
    engine::Label* label(int index) const { return _labels[index]; }
    // The picture a cell's background shows.
    const char* pictureOf(int index) const { return _pictures[index]; }
    int pencilCount() const;

private:
    void setPicture(int index, const char* picture);

    float _scale = 1;
    std::vector<engine::Sprite*> _backgrounds;
    std::vector<engine::Label*> _labels;
    std::vector<const char*> _pictures;
    std::vector<engine::Sprite*> _pencils;  // per cell, null without one
};
