/*
 * Draws one cell from its number: init() builds the label and the square once, and setNum() only
 * changes their text and colour, with 0 standing for the blank.
 */
#include "games/sliding/HRGridItem.h"

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "games/sliding/HRLook.h"

namespace look = sliding::look;

HRGridItem* HRGridItem::createItem(float cellSize) { return engine::createWithInit<HRGridItem>(cellSize); }

bool HRGridItem::init(float cellSize) {
    if (!Node::init()) return false;
    setContentSize(engine::Size(cellSize, cellSize));
    _label = engine::LabelAtlas::create("", look::kTileNumbers, look::kTileNumberWidth, look::kTileNumberHeight, '0');
    if (!_label) return false;
    _label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _label->setPosition(cellSize / 2, cellSize / 2);
    _label->setColor(look::kOffGoalColour);
    addChild(_label, 1);
    // Two points smaller than the cell and moved in by one: a cell of 60 gets a 58-point square
    // from 1 to 59, so neighbouring squares are 2 points apart.
    _bg = engine::LayerColor::create(engine::Color4B(look::kBlankColour), cellSize - 2, cellSize - 2);
    if (!_bg) return false;
    _bg->setPosition(1, 1);
    addChild(_bg, 0);
    return true;
}

void HRGridItem::setNum(int n) {
    _num = n;
    updataBG();
}

// The number's own colour is not reset here; it stays as last set on the label.
void HRGridItem::updataBG() {
    _label->setString(_num == 0 ? "" : std::to_string(_num));
    _bg->setColor(_num == 0 ? look::kBlankColour : look::kTileColour);
}
