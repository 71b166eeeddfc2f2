#pragma once
// The tiles of the rows as plain values: each row is four tiles in column
// order 0 … 3, with its place and size in the holder's coordinates and its
// colour. The play layer makes one tile sprite per value, in the same order.
#include <array>

#include "engine/base/Geometry.h"
#include "games/songs/DtwSequence.h"

namespace songs {

enum class TileColour {
    Black,   // a note: tap or hold
    White,   // a filler column (240, 248, 255)
    Yellow,  // a bonus tile
    Start,   // the start tile (187, 255, 255)
    Grey,    // tapped
    Red,     // a wrong tap
};

struct Tile {
    engine::Rect box;  // holder coordinates, anchored at the bottom-left corner
    TileColour colour = TileColour::White;
    bool visible = true;
    int opacity = 255;
    int lineIndex = 0;
    int tag = -1;       // bonus tiles: row + column
    bool hold = false;  // a black hold tile (carries the hold pictures)
    bool bonusPicture = false;  // a yellow bonus tile (carries the point picture)
};

// Column width and row height of a window: a quarter of each side.
inline float columnWidth(const engine::Size& window) { return window.width / 4; }
inline float rowHeight(const engine::Size& window) { return window.height / 4; }

// The four tiles of a row.
std::array<Tile, 4> tilesOfRow(const Row& row, const engine::Size& window);
// The start tile of row 0: the whole width, one row high.
Tile startTile(const engine::Size& window);

}  // namespace songs
