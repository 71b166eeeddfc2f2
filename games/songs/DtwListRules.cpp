/*
 * Reads a star text as a count and settles a finished list drag on a row.
 */
#include "games/songs/DtwListRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace songs {

int litStars(const char* text) {
    const int n = text ? std::atoi(text) : 0;
    return n >= 1 && n <= 3 ? n : 0;
}

DragEnd dragEnd(float restY, float holderY, float dragDelta, int song, int rowCount) {
    // Nearest whole row: a drag of 240 is 1.6 steps, so k = 2.
    const int k = static_cast<int>(std::lround(dragDelta / kListDragStep));
    DragEnd out;
    if (restY + kListRowSpacing * k < 0) {
        out.holderY = 0;
        out.song = 1;
    } else if (holderY > (rowCount - 1) * kListRowSpacing) {
        out.holderY = (rowCount - 1) * kListRowSpacing - 3 * kListRowSpacing;
        out.song = rowCount - 3;
    } else {
        out.holderY = restY + kListRowSpacing * k;
        out.song = song + k;
    }
    // With three rows or fewer, rowCount - 3 would be below 1.
    out.song = std::max(1, std::min(out.song, rowCount));
    return out;
}

}  // namespace songs
