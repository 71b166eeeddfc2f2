/*
 * Makes the coloured tile nodes and keeps them in one process-wide list, which the play layer
 * addresses by position. create appends a tile, moveDownAndCleanUp takes one out, and
 * clearBlocksArray empties the list between runs.
 */
#include "games/songs/DtwBlock.h"

#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "games/songs/DtwLook.h"

engine::Vector<DtwBlock*>& DtwBlock::array() {
    // Made on first use and never deleted, so no tile is released by a static destructor at
    // process exit.
    static engine::Vector<DtwBlock*>* tiles = new engine::Vector<DtwBlock*>();
    return *tiles;
}

engine::Vector<DtwBlock*>& DtwBlock::getBlocksArray() { return array(); }

void DtwBlock::clearBlocksArray() { array().clear(); }

DtwBlock* DtwBlock::create(const engine::Size& size, const std::string& text, float fontSize,
                           const engine::Color3B& colour) {
    DtwBlock* tile = engine::createWithInit<DtwBlock>(size, text, fontSize, colour);
    // Only a tile whose init succeeded joins the list, so it holds no null entries.
    if (tile) array().pushBack(tile);
    return tile;
}

bool DtwBlock::init(const engine::Size& size, const std::string& text, float fontSize, const engine::Color3B& colour) {
    if (!Sprite::init()) return false;
    setTextureRect(engine::Rect(0, 0, size.width, size.height));
    setColor(colour);
    setAnchorPoint(engine::Vec2(0, 0));
    _label = engine::Label::createWithTTF(text, songs::look::kTileFont, fontSize);
    if (_label) {
        _label->setTextColor(engine::Color4B::BLACK);
        _label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        addChild(_label);
    }
    return true;
}

void DtwBlock::moveDownAndCleanUp() { array().eraseObject(this); }
