#include "tools/songs_tables/SongSummary.h"

namespace songs {

const std::vector<SongSummary>& songSummaries() {
    // song, segmented, segments, entries, holds, R, tap rows, two-tile rows, periods,
    // hold tiles, hold rows, pass-1 s/row, pass-2 s/row, bonus rows, first row of pass 2,
    // song length in rows
    static const std::vector<SongSummary> table = {
        {1, true, 33, 33, 17, 271, 160, 6, {4, 10}, 21, 103, 0.34375f, 0.24548f, 15, 302, 576.545},
        {2, true, 35, 35, 20, 200, 113, 0, {}, 20, 85, 0.329146f, 0.305455f, 16, 232, 435.191},
        {3, true, 6, 10, 9, 786, 384, 0, {}, 117, 400, 0.210088f, 0.175023f, 24, 826, 1615.800},
        {4, true, 3, 3, 0, 564, 520, 42, {8}, 0, 0, 0.2128f, 0.193453f, 24, 604, 1171.496},
        {5, true, 35, 67, 28, 326, 165, 0, {}, 49, 159, 0.230049f, 0.184129f, 22, 364, 693.735},
        {6, true, 86, 86, 43, 386, 298, 0, {}, 43, 86, 0.230804f, 0.192335f, 22, 424, 813.663},
        {7, true, 52, 80, 46, 250, 100, 0, {}, 56, 148, 0.260403f, 0.208323f, 20, 286, 539.201},
        {8, false, 0, 64, 34, 258, 158, 0, {}, 34, 98, 0.221809f, 0.190121f, 23, 297, 558.542},
        {9, false, 0, 136, 77, 658, 440, 0, {}, 77, 216, 0.184067f, 0.156457f, 28, 702, 1363.164},
        {10, false, 0, 94, 48, 406, 260, 0, {}, 48, 144, 0.21829f, 0.192094f, 23, 445, 854.905},
        {11, false, 0, 125, 85, 442, 256, 0, {}, 85, 184, 0.211602f, 0.182748f, 24, 482, 927.629},
    };
    return table;
}

const SongSummary& songSummary(int number) { return songSummaries().at(number - 1); }

}  // namespace songs
