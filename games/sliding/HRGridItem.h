#pragma once
// One cell of the board: a square in the tile colour (white for the blank)
// one point inside the cell, and its number from the tile character map at
// the cell's centre (none for the blank).
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

class HRGridItem : public engine::Node {
public:
    // Null when the character map is missing.
    static HRGridItem* createItem(float cellSize);
    using engine::Node::init;
    bool init(float cellSize);

    // Stores n and redraws the cell.
    void setNum(int n);
    int getNum() const { return _num; }
    engine::Label* getLabel() const { return _label; }
    engine::LayerColor* getBackground() const { return _bg; }

private:
    void updataBG();

    int _num = 0;
    engine::Label* _label = nullptr;
    engine::LayerColor* _bg = nullptr;
};
