#pragma once
// What every build of the hall prepares for the whole program: the search
// paths, the sound preloads, the sudoku progress floor and the first-run
// gift of starting props. Each write to the settings store is flushed at once.
#include <string>
#include <vector>

namespace hall {

// "res" then "hallscene", appended to the search paths unless already there,
// so building the hall again adds nothing.
void addHallSearchPaths();

// The background music (28 files) and sound effects (46 loads, two names
// twice) of all games, in load order.
const std::vector<std::string>& preloadedMusic();
const std::vector<std::string>& preloadedEffects();
void preloadSounds();

// The four sudoku progress keys, each raised to 1 when it reads 0 or less.
const std::vector<std::string>& sudokuProgressKeys();
void raiseSudokuProgress();

// The seven starting props, 3 each, in gift order.
const std::vector<std::string>& giftKeys();
constexpr int kGiftCount = 3;
constexpr const char* kNewPlayerKey = "newPlayer";
// On the first run ("newPlayer" reads false) gives the props and stores
// "newPlayer" = true; true when it gave them.
bool giveFirstRunGifts();

}  // namespace hall
