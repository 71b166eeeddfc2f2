/*
 * Moves a piece by testing the wanted place against the stored rows first and changing the fields
 * only when it is free, so a refused move leaves the piece as it was. Side moves and rotations
 * then recompute the ghost; a drop keeps it, since column and rotation stay the same.
 */
#include "games/blocks/ElsfkPiece.h"

namespace blocks {

bool rotationTarget(int kind, const Place& from, const Rows& rows, Place* to) {
    const int c = from.column + rotationAdjustment(kind, from.rotation);
    const int r2 = (from.rotation + 1) % kRotations;
    if (!isCollision(kind, c, from.row, r2, rows)) {
        *to = {c, from.row, r2};
        return true;
    }
    for (int dy = 0; dy <= 2; ++dy) {
        for (int dx = 1; dx <= 3; ++dx) {
            // Candidates past a wall need no check here, because isCollision rejects them.
            for (int side : {c - dx, c + dx}) {
                if (!isCollision(kind, side, from.row + dy, r2, rows)) {
                    *to = {side, from.row + dy, r2};
                    return true;
                }
            }
        }
    }
    return false;
}

bool Piece::drop(const Rows& rows) {
    if (collides(column, row - 1, rotation, rows)) return false;
    --row;
    return true;
}

bool Piece::move(bool toLeft, const Rows& rows) {
    const int to = column + (toLeft ? 1 : -1);
    if (collides(to, row, rotation, rows)) return false;
    column = to;
    computeGhost(rows);
    return true;
}

bool Piece::clockwiseRotate(const Rows& rows) {
    Place to;
    if (!rotationTarget(kind, place(), rows, &to)) return false;
    column = to.column;
    row = to.row;
    rotation = to.rotation;
    computeGhost(rows);
    return true;
}

void Piece::computeGhost(const Rows& rows) {
    // Ends at the floor at the latest, since a row below 0 collides.
    int r = row - 1;
    while (!collides(column, r, rotation, rows)) --r;
    ghostRow = r + 1;
}

std::array<CellPos, 4> Piece::cells() const {
    std::array<CellPos, 4> out{};
    int n = 0;
    const Shape& s = shape();
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k)
            if ((s[j] >> k) & 1 && n < 4) out[n++] = {row + j, column + k};
    return out;
}

}  // namespace blocks
