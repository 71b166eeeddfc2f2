#pragma once
// One falling-block piece as plain values: kind, rotation and place, with the
// moves the well's controls make (drop, side moves, the nudging clockwise
// rotation) and the ghost row where a straight fall would end.
#include <array>

#include "games/blocks/ElsfkRules.h"

namespace blocks {

struct CellPos {
    int row = 0;
    int column = 0;
    bool operator==(const CellPos& o) const { return row == o.row && column == o.column; }
};

// A piece's place: column, row and rotation.
struct Place {
    int column = 0;
    int row = kSpawnRow;
    int rotation = 0;
    bool operator==(const Place& o) const {
        return column == o.column && row == o.row && rotation == o.rotation;
    }
};

// Where the nudging clockwise rotation takes a piece of `kind` at `from`:
// the next rotation at the adjusted column c when it fits; else the nudges
// for dy = 0, 1, 2 (raising the piece) and dx = 1, 2, 3, first
// (c − dx, row + dy), then (c + dx, row + dy). The unshifted column is never
// tried raised. False when no place fits.
bool rotationTarget(int kind, const Place& from, const Rows& rows, Place* to);

struct Piece {
    int kind = 0;
    int rotation = 0;
    int column = 0;
    int row = kSpawnRow;
    int ghostRow = kSpawnRow;

    bool collides(int atColumn, int atRow, int atRotation, const Rows& rows) const {
        return isCollision(kind, atColumn, atRow, atRotation, rows);
    }
    const Shape& shape() const { return shapeOf(kind, rotation); }
    Place place() const { return {column, row, rotation}; }

    // One row down when it does not collide. The ghost stays where it was.
    bool drop(const Rows& rows);
    // One column to the left on screen (column + 1) or to the right (− 1)
    // when it does not collide; the ghost follows.
    bool move(bool toLeft, const Rows& rows);
    // To the rotationTarget place; nothing changes when there is none.
    bool clockwiseRotate(const Rows& rows);
    // The row one above the first colliding row below the piece (the piece's
    // own row when the row below already collides).
    void computeGhost(const Rows& rows);
    bool isLanded(const Rows& rows) const { return collides(column, row - 1, rotation, rows); }

    // The four cells, shape row by shape row from the bottom and bit by bit
    // from the right.
    std::array<CellPos, 4> cells() const;
};

}  // namespace blocks
