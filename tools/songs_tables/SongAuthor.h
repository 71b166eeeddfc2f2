#pragma once
// Authors the song tables of songs 1, 2 and 5 to 11 to their summaries: a
// seeded construction of segments, groups, holds and tap runs that adds up
// exactly to each summary's counts, and the C++ source of the tables.
#include <cstdint>
#include <string>
#include <vector>

#include "games/songs/DtwSong.h"

namespace songs {

struct AuthorOptions {
    uint32_t seed = 1911;
    int longestHold = 8;      // rows
    int longestTapRun = 16;   // rows of one simple entry
};

struct AuthoredSong {
    int number = 0;
    Song table;
    int attempts = 0;  // constructions tried before one added up
};

// The numbers the generator authors: 1, 2 and 5 to 11.
const std::vector<int>& authoredNumbers();

// One song made to its summary; `table` is empty (no start rows) when no
// construction added up.
AuthoredSong authorSong(int number, const AuthorOptions& options);
std::vector<AuthoredSong> authorSongs(const AuthorOptions& options);

// The tables as the C++ source of games/songs/DtwSongsAuthored.cpp.
std::string authoredSource(const std::vector<AuthoredSong>& songs, const AuthorOptions& options);

}  // namespace songs
