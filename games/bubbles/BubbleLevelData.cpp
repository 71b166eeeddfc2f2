// The ten built-in layouts of the bubble shooter, rows 0 … 9 from the top
// (rows 10 and 11 are empty in every layout). A digit is that colour, R a
// random colour drawn when the layout is placed, . an empty cell. Even rows
// give ten cells, odd rows nine (their tenth cell is never filled).
#include "games/bubbles/BubbleLevelData.h"

namespace bubbles {

const char* const kLevelLayouts[kLayoutCount][kLayoutRows] = {
    // layout 0
    {"2223333222", "223333322", "2253333222", "252242222", "2522442222",
     "..11111..", "...1111...", "...111...", "....11....", "....1...."},
    // layout 1
    {"....11....", "...617...", "...4675...", "..14.56..", "..21..63..",
     "772...344", "..........", ".........", "..........", "........."},
    // layout 2
    {"..116677..", ".1116777.", "..116677..", "..44577..", "...4553...",
     "...222...", "....66....", "....6....", "..........", "........."},
    // layout 3
    {"....11....", "....1....", "....11....", "....1....", "....11....",
     "...26....", "..342243..", ".7755577.", "....66....", "....6...."},
    // layout 4
    {"..1....4..", ".11...44.", ".61255243.", "66.252.33", ".6..11..3.",
     ".4551557.", "..455557..", "..46667..", "...4227...", "...222..."},
    // layout 5
    {".R.....4..", "R........", "RRRRRRRRR.", ".......R.", ".RRRRRRR..",
     "R........", "RRRRRRRRR.", ".........", "..........", "........."},
    // layout 6
    {"R...RR...R", "R...R...R", "RR..RR..RR", "RR..R..RR", "RRR.RR.RRR",
     "RR..R..RR", "RR..RR..RR", "R...R...R", "..........", "........."},
    // layout 7
    {"RRRRRRRRRR", "R.RRRRR.R", ".RR.RR.RR.", ".R.R.R.R.", ".RRR..RRR.",
     "R.R...R.R", "RRRR..RRRR", ".........", "..........", "........."},
    // layout 8
    {"R...RR...R", "R..R.R..R", ".R.R..R.R.", ".RR...RR.", ".R.RRRR.R.",
     ".R.R.R.R.", ".R..RR..R.", "R...R...R", "..........", "........."},
    // layout 9
    {"...RR.R...", "..RRR.R..", "..RRR.RR..", ".RRR.....", ".RRRRRR...",
     ".R.R.R.R.", "..RRRR..RR", "..RRR...R", "..........", "........."},
};

}  // namespace bubbles
