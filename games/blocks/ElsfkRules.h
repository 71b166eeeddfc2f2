#pragma once
// The falling-block game's fixed rules: the well's size, the seven piece
// kinds in their four rotations, the collision test, the rotation nudges,
// row scores, speed tiers and star thresholds. Pure functions of plain values.
//
// Geometry: row 0 is the bottom row, 19 the top one; a row is a mask with bit
// c for column c, column 0 at the right wall and column 9 at the left one. A
// piece stands at (column, row), the bottom-right cell of its 4 × 4 box; bit
// k of its shape row j covers column (column + k) of row (row + j).
#include <array>
#include <string>

namespace blocks {

constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr int kFullRow = (1 << kColumns) - 1;  // 1023
constexpr int kKinds = 7;
constexpr int kRotations = 4;
constexpr int kColours = 5;
// A new piece is made here and drops one row at once.
constexpr int kSpawnRow = 21;
// Wait between a piece landing and its lock; a move off the support during
// it lets the piece fall on.
constexpr float kLandingWait = 0.43f;

using Rows = std::array<int, kRows>;
using Shape = std::array<int, 4>;  // shape rows from the bottom up

// Kinds: 0 O, 1 T, 2 I, 3 L, 4 J, 5 Z, 6 S. Out-of-range kinds or rotations
// read as kind 0 and rotation (r mod 4).
extern const Shape kShapes[kKinds][kRotations];
inline const Shape& shapeOf(int kind, int rotation) {
    return kShapes[kind >= 0 && kind < kKinds ? kind : 0][((rotation % kRotations) + kRotations) % kRotations];
}
// Column change when rotating away from `rotation`: ±1 for the I piece, 0
// for every other kind.
int rotationAdjustment(int kind, int rotation);

// Rows used (highest non-empty shape row + 1) and columns used (highest set
// bit + 1) of a kind in a rotation.
struct PieceSize {
    int rows = 0;
    int columns = 0;
};
PieceSize tetrominoSize(int kind, int rotation);

// A position collides when the column or the row is below 0, when a shape
// row shifted by the column leaves the well on the left (above 1023), or when
// it shares a cell with a stored row. Rows 20 and above are always free.
inline bool isCollision(int kind, int column, int row, int rotation, const Rows& rows) {
    if (column < 0 || row < 0) return true;
    const Shape& shape = shapeOf(kind, rotation);
    for (int j = 3; j >= 0; --j) {
        if (!shape[j]) continue;
        // Shifting by more than the well is wide can only leave it.
        if (column >= kColumns) return true;
        const int m = shape[j] << column;
        if (m > kFullRow) return true;
        if (row + j < kRows && (m & rows[row + j])) return true;
    }
    return false;
}

// The mask of a level row text: bit (length − 1 − j) for every character j
// that is not '0'; for a ten-character row the first character is column 9.
int startBlock(const std::string& text);

// Score of a lock that cleared n rows: 10, 30, 60, 100 for 1 … 4; 0 otherwise.
int lineScore(int n);

// The endless mode's speed tier for a score: the tier shown and the fall
// interval. Below 500 (a fresh game too) tier 1 at 1.0 s; from 18000 on tier
// 10 at 0.1 s.
struct SpeedTier {
    int tier = 1;
    float interval = 1.0f;
};
SpeedTier speedTier(int score);

// Stars of a score against three thresholds: below star 1 none, then one,
// two, three as each threshold is reached (a score equal to it counts).
int starsFor(int score, int star1, int star2, int star3);

// Score paid for each step left at the end of a won task level.
constexpr int kBonusPerStep = 50;

}  // namespace blocks
