#pragma once
// One star of the pop-the-stars board: a sprite of its colour's picture at
// scale 0.75, anchored at its lower-left corner on the 54-point grid, with
// its cell. The board's values and the group search live in StarBoard.
#include "engine/scene/Sprite.h"

class Star : public engine::Sprite {
public:
    // A star of that colour in cell (column, row); null when its picture
    // cannot be shown.
    static Star* create(int colour, int column, int row);

    using engine::Sprite::init;
    virtual bool init(int colour, int column, int row);

    int getStarColor() const { return _colour; }
    // Shows the colour's picture (yellow for values outside 0 … 4; the value
    // is kept) and restores the scale of 0.75.
    void setStarColor(int colour);

    int getColumn() const { return _column; }
    int getRow() const { return _row; }
    void setColumn(int column) { _column = column; }
    void setRow(int row) { _row = row; }

private:
    int _colour = 0;
    int _column = 0;
    int _row = 0;
};
