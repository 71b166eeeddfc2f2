#pragma once
// One falling-block piece on screen: a node of four cell sprites in the
// piece's parent (the well, or the play screen for the preview), and for the
// falling piece a ghost of four grey cells where a straight fall ends. The
// piece's place and rotation are the rules' (blocks::Piece); this node shows
// them.
//
// Inside the node, bit k of shape row j is the cell at (−k·cell, j·cell),
// anchored at its right-bottom corner, so the node's position is
// (−column·cell, row·cell) in the well's space.
#include <array>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "games/blocks/ElsfkPiece.h"

namespace engine {
class Sprite;
}

class ElsfkTetromino : public engine::Node {
public:
    // A piece of `kind` whose cells show colour `colour`, added to `parent`
    // at z-order 20; with a ghost in the parent when `ghostRows` is given.
    // Null when a picture cannot be made (nothing stays in the parent).
    static ElsfkTetromino* create(int kind, int colour, int cell, engine::Node* parent,
                                  const blocks::Rows* ghostRows = nullptr);
    using engine::Node::init;
    bool init(int kind, int colour, int cell, engine::Node* parent, const blocks::Rows* ghostRows);

    // Shows the rules' piece: its rotation's cell places, its position and
    // the ghost's.
    void show(const blocks::Piece& piece);
    // Places the four sprites for the current kind and rotation.
    void setBlockSprPos(const std::array<engine::Sprite*, 4>& sprites);
    // The ghost: four grey cells in the parent; computeTargetNodePos places
    // it at the piece's ghost row.
    bool createTargetBlockNode(const blocks::Rows& rows, engine::Node* parent);
    void computeTargetNodePos(const blocks::Piece& piece);

    // Rows and columns the current kind and rotation use.
    blocks::PieceSize getTetrominoSize() const { return blocks::tetrominoSize(_kind, _rotation); }
    int getKind() const { return _kind; }
    int getColour() const { return _colour; }
    int getRotation() const { return _rotation; }
    engine::Node* getGhost() const { return _ghost.get(); }

    // Removes the piece's nodes from their parents and releases the
    // reference; the reference becomes null.
    static void destory(engine::RefPtr<ElsfkTetromino>& piece);

private:
    int _kind = 0;
    int _colour = 0;
    int _rotation = 0;
    float _cell = 20;
    std::array<engine::Sprite*, 4> _sprites{};
    engine::RefPtr<engine::Node> _ghost;
    std::array<engine::Sprite*, 4> _ghostSprites{};
};
