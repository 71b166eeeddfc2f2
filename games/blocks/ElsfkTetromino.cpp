/*
 * Builds and places the sprites of one piece from the rules' values. create makes the node with
 * four cell sprites and, when ghost rows are passed, a second node with four more. The ghost is a
 * sibling in the same parent, not a child, so it has to be positioned and removed apart from the
 * piece. Both sets of sprites go through setBlockSprPos, which reads the stored kind and rotation,
 * so show stores a new rotation before it lays the cells out again.
 */
#include "games/blocks/ElsfkTetromino.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "games/blocks/ElsfkLook.h"

namespace {

// A cell sprite of `picture`, scaled to the cell, anchored at its
// right-bottom corner.
engine::Sprite* cellSprite(const char* picture, float cell) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    if (!sprite) return nullptr;
    const engine::Size size = sprite->getContentSize();
    // An empty picture size would divide by zero, so such a sprite keeps its scale. A picture 40
    // wide in a cell of 20 gets scale 0.5.
    if (size.width > 0 && size.height > 0) sprite->setScale(cell / size.width, cell / size.height);
    sprite->setAnchorPoint(engine::Vec2(1, 0));
    return sprite;
}

bool makeSprites(engine::Node* holder, const char* picture, float cell, std::array<engine::Sprite*, 4>* sprites) {
    for (engine::Sprite*& sprite : *sprites) {
        sprite = cellSprite(picture, cell);
        if (!sprite) return false;
        holder->addChild(sprite);
    }
    return true;
}

}  // namespace

ElsfkTetromino* ElsfkTetromino::create(int kind, int colour, int cell, engine::Node* parent, const blocks::Rows* ghostRows) {
    engine::log("###21");
    return engine::createWithInit<ElsfkTetromino>(kind, colour, cell, parent, ghostRows);
}

bool ElsfkTetromino::init(int kind, int colour, int cell, engine::Node* parent, const blocks::Rows* ghostRows) {
    if (!Node::init() || !parent) return false;
    _kind = kind;
    _colour = colour;
    _cell = static_cast<float>(cell);
    if (!makeSprites(this, blocks::cellPicture(colour), _cell, &_sprites)) return false;
    setBlockSprPos(_sprites);
    // The parent is touched last: a failed cell or ghost picture returns before anything has been
    // added to it.
    if (ghostRows && !createTargetBlockNode(*ghostRows, parent)) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    parent->addChild(this, blocks::look::kPieceZ);
    return true;
}

void ElsfkTetromino::setBlockSprPos(const std::array<engine::Sprite*, 4>& sprites) {
    const blocks::Shape& shape = blocks::shapeOf(_kind, _rotation);
    size_t next = 0;
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) {
            // A shape row of binary 0011 at j = 1 with cell 20 puts two sprites at (0, 20) and
            // (−20, 20).
            if (!((shape[j] >> k) & 1) || next >= sprites.size()) continue;
            if (sprites[next]) sprites[next]->setPosition(-k * _cell, j * _cell);
            ++next;
        }
    }
}

bool ElsfkTetromino::createTargetBlockNode(const blocks::Rows&, engine::Node* parent) {
    engine::Node* ghost = engine::Node::create();
    if (!ghost || !makeSprites(ghost, blocks::look::kGhostCell, _cell, &_ghostSprites)) return false;
    _ghost = ghost;
    setBlockSprPos(_ghostSprites);
    parent->addChild(ghost, blocks::look::kPieceZ - 1);
    return true;
}

void ElsfkTetromino::computeTargetNodePos(const blocks::Piece& piece) {
    // Columns count from the right wall, so x is negative: column 3 with cell 20 gives −60.
    if (_ghost) _ghost->setPosition(-piece.column * _cell, piece.ghostRow * _cell);
}

void ElsfkTetromino::show(const blocks::Piece& piece) {
    if (piece.rotation != _rotation) {
        _rotation = piece.rotation;
        setBlockSprPos(_sprites);
        if (_ghost) setBlockSprPos(_ghostSprites);
    }
    setPosition(-piece.column * _cell, piece.row * _cell);
    computeTargetNodePos(piece);
}

void ElsfkTetromino::destory(engine::RefPtr<ElsfkTetromino>& piece) {
    if (!piece) return;
    // The ghost is reached through the piece, so it goes before the reference is released;
    // removing the piece alone would leave it in the parent.
    if (piece->_ghost) piece->_ghost->removeFromParent();
    piece->removeFromParent();
    piece.reset();
}
