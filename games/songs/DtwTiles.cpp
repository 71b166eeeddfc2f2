/*
 * Turns a sequence row into four tile values, one for each column, and builds the start tile
 * separately. Both work only from their arguments, with sizes taken as quarters of the window.
 */
#include "games/songs/DtwTiles.h"

namespace songs {

std::array<Tile, 4> tilesOfRow(const Row& row, const engine::Size& window) {
    const float colW = columnWidth(window), rowH = rowHeight(window);
    std::array<Tile, 4> tiles;
    for (int c = 0; c < 4; ++c) {
        Tile& t = tiles[c];
        // `second` counts only for two-tile and bonus rows; taps and holds ignore it.
        const bool marked = c == row.column || (c == row.second && row.kind != RowKind::Tap && row.kind != RowKind::Hold);
        if (row.kind == RowKind::Hold) {
            // With rows 120 points high, a hold of 3 rows at row 2 starts at y 240 and is 362
            // high. Its `lineIndex` keeps the default 0.
            t.box = engine::Rect(c * colW + 1, row.row * rowH, colW - 1, row.rows * rowH + 2);
        } else {
            t.box = engine::Rect(c * colW + 2, row.row * rowH + 2, colW - 1, rowH);
            t.lineIndex = row.row;
        }
        switch (row.kind) {
            case RowKind::Tap:
                t.colour = marked ? TileColour::Black : TileColour::White;
                t.visible = marked;
                break;
            case RowKind::Hold:
            case RowKind::TwoTile:
                t.colour = marked ? TileColour::Black : TileColour::White;
                t.visible = marked;
                t.opacity = marked ? 255 : 0;
                t.hold = marked && row.kind == RowKind::Hold;
                break;
            case RowKind::Bonus:
                t.colour = marked ? TileColour::Yellow : TileColour::White;
                // Bonus rows start fully transparent, though `visible` stays true.
                t.opacity = 0;
                t.tag = row.row + c;
                t.bonusPicture = marked;
                break;
        }
    }
    return tiles;
}

Tile startTile(const engine::Size& window) {
    Tile t;
    t.box = engine::Rect(0, 0, window.width, rowHeight(window));
    t.colour = TileColour::Start;
    return t;
}

}  // namespace songs
