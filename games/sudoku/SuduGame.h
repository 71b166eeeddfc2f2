#pragma once
// The sudoku game's registration with the hall.

// Registers the level map with the hall under the name its panel opens
// ("SuduLevel::createScene"). Safe to call more than once.
void registerSuduGame();
