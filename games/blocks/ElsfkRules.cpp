/*
 * Holds the shape masks and the arithmetic on plain numbers that the piece and the game counters
 * build on. Nothing here keeps state, so results depend on the arguments and the constant tables
 * alone.
 */
#include "games/blocks/ElsfkRules.h"

namespace blocks {

// Read each entry from the bottom row up: T in rotation 0 is 2 (one middle cell) below 7 (three
// cells), so its stem points down.
const Shape kShapes[kKinds][kRotations] = {
    {{3, 3, 0, 0}, {3, 3, 0, 0}, {3, 3, 0, 0}, {3, 3, 0, 0}},  // O
    {{2, 7, 0, 0}, {1, 3, 1, 0}, {7, 2, 0, 0}, {2, 3, 2, 0}},  // T
    {{1, 1, 1, 1}, {15, 0, 0, 0}, {1, 1, 1, 1}, {15, 0, 0, 0}},  // I
    {{3, 2, 2, 0}, {4, 7, 0, 0}, {1, 1, 3, 0}, {7, 1, 0, 0}},  // L
    {{3, 1, 1, 0}, {7, 4, 0, 0}, {2, 2, 3, 0}, {1, 7, 0, 0}},  // J
    {{3, 6, 0, 0}, {2, 3, 1, 0}, {3, 6, 0, 0}, {2, 3, 1, 0}},  // Z
    {{6, 3, 0, 0}, {1, 3, 2, 0}, {6, 3, 0, 0}, {1, 3, 2, 0}},  // S
};

int rotationAdjustment(int kind, int rotation) {
    if (kind != 2) return 0;
    // Upright rotations 0 and 2 give −1, flat ones 1 and 3 give +1, so a full turn adds up to no
    // shift.
    return ((rotation % kRotations) + kRotations) % 2 == 0 ? -1 : 1;
}

PieceSize tetrominoSize(int kind, int rotation) {
    const Shape& shape = shapeOf(kind, rotation);
    PieceSize size;
    int bits = 0;
    for (int j = 0; j < 4; ++j) {
        if (shape[j]) size.rows = j + 1;
        // Merging the rows gives the overall width: {1, 3, 1, 0} merges to 3, hence 2 columns and
        // 3 rows.
        bits |= shape[j];
    }
    while (bits >> size.columns) ++size.columns;
    return size;
}

int startBlock(const std::string& text) {
    int mask = 0;
    const int length = static_cast<int>(text.size());
    for (int j = 0; j < length; ++j) {
        const int bit = length - 1 - j;
        // A '2' fills its cell just like a '1': "0000000012" gives 3. Characters beyond the ten
        // rightmost are dropped.
        if (text[j] != '0' && bit < kColumns) mask |= 1 << bit;
    }
    return mask;
}

int lineScore(int n) {
    switch (n) {
        case 1: return 10;
        case 2: return 30;
        case 3: return 60;
        case 4: return 100;
        default: return 0;
    }
}

SpeedTier speedTier(int score) {
    static const struct {
        int from;
        float interval;
    } tiers[] = {{0, 1.0f},     {500, 0.75f},  {1200, 0.5f},   {2000, 0.4f},   {3000, 0.35f},
                 {4500, 0.3f},  {7000, 0.25f}, {10000, 0.2f},  {13000, 0.15f}, {18000, 0.1f}};
    SpeedTier tier;
    // The last match wins, so the table must stay in ascending order: 1300 passes 0, 500 and 1200
    // and ends at tier 3.
    for (int i = 0; i < 10; ++i) {
        if (score >= tiers[i].from) tier = {i + 1, tiers[i].interval};
    }
    return tier;
}

int starsFor(int score, int star1, int star2, int star3) {
    // Tested from the top down, which relies on thresholds that do not decrease from star 1 to
    // star 3.
    if (score >= star3) return 3;
    if (score >= star2) return 2;
    if (score >= star1) return 1;
    return 0;
}

}  // namespace blocks
