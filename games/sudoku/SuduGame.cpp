#include "games/sudoku/SuduGame.h"

void registerSuduGame() {}
