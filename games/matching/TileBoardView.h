#pragma once
// What the board looks like on the play layer: one sprite per tile (tagged
// x + 10y, z-order 2) over the background squares (tagged 10000 + x + 10y,
// z-order 1), kept in step with the TileBoard by playing what each board
// step returned: the same TilePictures steps the play-out check runs. The
// layer owns the sprites.
#include <vector>

#include "engine/base/Geometry.h"
#include "games/matching/TileBoard.h"
#include "games/matching/TilePictures.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace matching {

class TileBoardView {
public:
    // The tag of the action that moves a tile.
    static constexpr int kMoveActionTag = 7001;

    TileBoardView() = default;
    TileBoardView(engine::Node* layer, int level) : _layer(layer), _level(level) {}

    // drawMap: a sprite for every tile and for every square of the board
    // rectangle. False when a picture could not be shown (that cell stays
    // without its sprite).
    bool show(const TileBoard& board);

    engine::Sprite* at(TileCell cell) const { return _pictures.at(cell); }
    const TilePictures<engine::Sprite*>& pictures() const { return _pictures; }

    void setTileScale(TileCell cell, float scale);
    // A new tile's sprite on a cell (the lone tile's partner, the relive
    // pair), tagged for its cell.
    void add(TileCell cell, int kind, int z);
    // Takes a tile's sprite off the layer at once.
    void remove(TileCell cell);
    // A reshuffle: each swapped pair's sprites change places and tags at once.
    void swaps(const std::vector<TileSwap>& swaps);
    // A board step's moves: each sprite plays its moves in order from its
    // cell's centre, instant ones set at once.
    void play(const TileMoves& moves);
    // The path's lines, each removed after 0.3 s.
    void drawLine(const std::vector<TileCell>& path);
    // The lone tile's shake before its partner comes.
    void shake(TileCell cell);

private:
    engine::Sprite* makeTile(TileCell cell, int kind, int z);

    engine::Node* _layer = nullptr;
    int _level = 1;
    static void tagSprite(engine::Sprite* sprite, int tag);

    TilePictures<engine::Sprite*> _pictures{&TileBoardView::tagSprite};
};

}  // namespace matching
