#pragma once
// One song's table: what the four columns show, row after row, for a first
// pass and a faster second pass. An entry is one item of the per-entry
// sequences, a segment one item of the per-segment sequences.
#include <vector>

namespace songs {

struct Song {
    // Segmented songs: when each segment ends in the music, seconds. Only the
    // count is used (the number of segments); empty for simple songs.
    std::vector<float> segmentEndTimes;
    // Segmented songs, per entry: the length of the entry's hold tile, rows.
    std::vector<int> holdLengths;
    // Simple songs, per entry: the tap rows, or the hold length of a hold.
    // Segmented songs fill it too; only the simple builder reads it.
    std::vector<int> runLengths;
    // Per entry: one hold tile (true) or tap rows (false).
    std::vector<bool> holdFlags;
    // Pass-1 scroll time per row; only the first value is used.
    std::vector<float> secondsPerRow;
    // Segmented, per segment: n ≥ 0 extra entries (a group of 1 + n entries).
    std::vector<int> extraEntries;
    // Segmented: segments + 1 rows, from 0, each segment's first row, the last
    // the rows of one pass counting the two lead-in rows. Simple: that last
    // value only.
    std::vector<int> segmentStartRows;
    // Segmented, per segment: 0, or P when rows 1, 1 + P, 1 + 2P, … of the
    // segment are two-tile rows.
    std::vector<int> twoTilePeriods;
    // Segmented, per segment: the rows laid out row by row in a two-tile
    // segment (read only where the period is not 0).
    std::vector<int> segmentRows;
    // Pass-2 scroll time per row (one value).
    std::vector<float> secondsPerRowPass2;
};

// Four or more start rows: built segment by segment; else entry by entry.
inline bool isSegmented(const Song& song) { return song.segmentStartRows.size() >= 4; }
// R: the rows of one pass counting the two lead-in rows (0 for an empty table).
inline int rowsPerPass(const Song& song) {
    return song.segmentStartRows.empty() ? 0 : song.segmentStartRows.back();
}
inline int segmentCount(const Song& song) { return static_cast<int>(song.segmentEndTimes.size()); }
inline int entryCount(const Song& song) { return static_cast<int>(song.holdFlags.size()); }
// The first pass-1 and the pass-2 seconds per row; 0 when the table has none.
inline float pass1SecondsPerRow(const Song& song) {
    return song.secondsPerRow.empty() ? 0.0f : song.secondsPerRow.front();
}
inline float pass2SecondsPerRow(const Song& song) {
    return song.secondsPerRowPass2.empty() ? 0.0f : song.secondsPerRowPass2.front();
}

}  // namespace songs
