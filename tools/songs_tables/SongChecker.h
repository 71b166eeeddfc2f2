#pragma once
// Builds every song table the way the play layer does and holds it to the
// song summary and to the tables' invariants.
#include <string>
#include <vector>

#include "games/songs/DtwSong.h"

namespace songs {

// The rows one pass made, by kind.
struct PassCounts {
    int tapRows = 0;
    int twoTileRows = 0;
    int holdTiles = 0;
    int holdRows = 0;
    int bonusRows = 0;
    bool operator==(const PassCounts& o) const {
        return tapRows == o.tapRows && twoTileRows == o.twoTileRows && holdTiles == o.holdTiles &&
               holdRows == o.holdRows && bonusRows == o.bonusRows;
    }
};

// What one table builds to, counted from the rows made.
struct SongMeasure {
    int song = 0;
    bool segmented = false;
    int segments = 0;
    int entries = 0;
    int holdEntries = 0;
    int R = 0;
    PassCounts pass1;
    std::vector<int> periods;
    float pass1SecondsPerRow = 0;
    float pass2SecondsPerRow = 0;
    int pass2Row = 0;
    double songLengthRows = 0;
    int pass1End = 0;  // first free row after pass 1
    // Pass 2, built after pass 1 as the play layer builds it.
    PassCounts pass2;
    int pass2RowAfter = 0;  // pass2Row after pass 2 was built
    int nextRowBefore = 0;  // nextRow before and after pass 2
    int nextRowAfter = 0;
    std::vector<int> groupStartRows;  // rows at which a group of pass 1 starts
};

// Builds pass 1 and pass 2 of a table with a fixed draw source.
SongMeasure measureSong(int number, const Song& song);
// The problems of one table against its summary and the invariants; empty
// when it is sound.
std::vector<std::string> checkSong(int number, const Song& song);

struct CheckReport {
    std::vector<SongMeasure> measures;
    std::vector<std::string> problems;  // each starts with "song N: "
};
// Every built-in song, through the game's own table holder.
CheckReport checkAllSongs();

// One line in the columns of the summary.
std::string summaryLine(const SongMeasure& m);

}  // namespace songs
