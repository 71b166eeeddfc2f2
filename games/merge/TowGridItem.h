#pragma once
// The numbered tile of both merge games: a node of one cell's side holding
// a colour square (10 points smaller, at (5, 5)) and the number at its
// centre; an empty cell (value 0) shows no number and the empty colour. The
// flag serves the tap game's group search.
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

class TowGridItem : public engine::Node {
public:
    // A tile for a cell of side x, empty.
    static TowGridItem* createItem(float x);
    bool init(float x);

    int getNum() const { return _num; }
    // Stores v, shows it ("" for 0) and colours the square by it.
    void setNum(int v);
    bool getFlag() const { return _flag; }
    void setFlag(bool flag) { _flag = flag; }

    engine::LayerColor* getSquare() const { return _square; }
    engine::Label* getLabel() const { return _label; }

private:
    int _num = 0;
    bool _flag = false;
    engine::LayerColor* _square = nullptr;
    engine::Label* _label = nullptr;
};
