// Songs 3 and 4: the two tables the game was given, entry for entry.
#include "games/songs/DtwSongData.h"

namespace songs {

const Song* givenSong(int number) {
    // Song 3: 6 segments, 10 entries. One pass: 16 holds of 8 rows; 4 times
    // the group hold 8, 4, 4; 8 times the group hold 2, 2, 4; 64 holds of 2;
    // 384 tap rows; one hold of 16.
    static const Song song3 = {
        /* segmentEndTimes */ {26.8913f, 40.337f, 53.7827f, 80.674f, 161.348f, 164.7094f},
        /* holdLengths */ {8, 8, 4, 4, 2, 2, 4, 2, 1, 16},
        /* runLengths */ {16, 4, 4, 4, 8, 8, 8, 64, 1, 1},
        /* holdFlags */ {true, true, true, true, true, true, true, true, false, true},
        /* secondsPerRow */ {0.210088f, 0.210088f, 0.210088f, 0.210088f, 0.210088f, 0.210088f},
        /* extraEntries */ {0, 2, 2, 0, 0, 0},
        /* segmentStartRows */ {0, 130, 194, 258, 386, 770, 786},
        /* twoTilePeriods */ {0, 0, 0, 0, 0, 0},
        /* segmentRows */ {128, 64, 64, 128, 384, 16},
        /* secondsPerRowPass2 */ {0.175023f},
    };
    // Song 4: 3 segments, 3 entries. 172 tap rows; 336 rows with a two-tile
    // row every 8 (rows 1, 9, … 329 of the segment); 54 tap rows.
    static const Song song4 = {
        /* segmentEndTimes */ {36.55f, 108.1028f, 119.594f},
        /* holdLengths */ {1, 1, 1},
        /* runLengths */ {1, 1, 1},
        /* holdFlags */ {false, false, false},
        /* secondsPerRow */ {0.2128f, 0.2128f, 0.2128f},
        /* extraEntries */ {0, 0, 0},
        /* segmentStartRows */ {0, 174, 510, 564},
        /* twoTilePeriods */ {0, 8, 0},
        /* segmentRows */ {172, 336, 54},
        /* secondsPerRowPass2 */ {0.193453f},
    };
    switch (number) {
        case 3: return &song3;
        case 4: return &song4;
        default: return nullptr;
    }
}

}  // namespace songs
