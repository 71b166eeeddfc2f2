#pragma once
// The game's settings and table holder: a process singleton that holds the
// eleven song tables and answers a song number with one of them.
#include <array>
#include <string>

#include "games/songs/DtwSong.h"

class DtwDefine {
public:
    static constexpr int kRecordCount = 11;

    // The first call makes the holder, fills the tables and seeds the three
    // string keys "Dtw_props" = "3", "Dtw_getsound" = "1", "Dtw_getmusic" = "1".
    static DtwDefine* getInstance();

    // Fills the eleven records (song numbers 3, 4, 5, 1, 6, 2, 7, 8, 9, 10, 11).
    void init();
    // Writes `text` under `key` only when the key's string value is empty,
    // then flushes.
    static void setUserDefault(const std::string& key, const std::string& text);

    // The record that holds a song number; numbers outside 1 … 11 get record 2
    // (song 5).
    static int recordOf(int songNumber);
    // The table of a song number (song 5's for numbers outside 1 … 11).
    const songs::Song& getSong(int songNumber) const { return _records[recordOf(songNumber)]; }
    const songs::Song& record(int index) const { return _records.at(index); }

private:
    DtwDefine() = default;

    std::array<songs::Song, kRecordCount> _records;
};
