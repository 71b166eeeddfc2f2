#pragma once
// The built-in song tables, by song number.
#include "games/songs/DtwSong.h"

namespace songs {

constexpr int kSongCount = 11;

// Songs 3 and 4, the tables as given; null for any other number.
const Song* givenSong(int number);
// Songs 1, 2 and 5 to 11, authored by tools/songs_tables; null for others.
const Song* authoredSong(int number);
// Any of the eleven songs; null outside 1 … 11.
const Song* builtInSong(int number);

}  // namespace songs
