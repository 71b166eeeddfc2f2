#pragma once
// What each built-in song must build to, per pass: the summary the authored
// tables are made to and the checker holds every table to.
#include <vector>

namespace songs {

struct SongSummary {
    int song = 0;
    bool segmented = false;
    int segments = 0;      // 0 for a simple song
    int entries = 0;
    int holdEntries = 0;   // entries that are one hold tile
    int R = 0;             // rows per pass counting the two lead-in rows
    int tapRows = 0;
    int twoTileRows = 0;
    std::vector<int> periods;  // two-tile periods in use
    int holdTiles = 0;
    int holdRows = 0;
    float pass1SecondsPerRow = 0;
    float pass2SecondsPerRow = 0;
    int bonusRows = 0;
    int pass2Row = 0;          // first row of pass 2
    double songLengthRows = 0; // scroll distance of the whole song in rows
};

// Songs 1 … 11 at index number − 1.
const std::vector<SongSummary>& songSummaries();
const SongSummary& songSummary(int number);

// Song 2's segment end times run 1.3 times the rows' time.
constexpr float kSong2TimeFactor = 1.3f;
// How far a segment's end time may stray from its rows' time.
constexpr double kEndTimeTolerance = 0.013;

}  // namespace songs
