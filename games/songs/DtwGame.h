#pragma once
// The tiles-to-songs game's process-wide values and its registration with
// the hall.
namespace songs {

// Stars earned in the current run, 0 … 3; the result screen reads them.
extern int startNums;
// The score the result screen shows.
extern int gameOverCounts;

}  // namespace songs

// Registers the song list with the hall under the name the hall's button
// opens ("DtwSelectQU::scene"). Safe to call more than once.
void registerSongGame();
