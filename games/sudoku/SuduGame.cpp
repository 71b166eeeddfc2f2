/*
 * Registers the level map as a scene factory with the hall's registry and defines the sudoku
 * game's process-wide value.
 */
#include "games/sudoku/SuduGame.h"

#include <functional>

#include "games/sudoku/SuduLevel.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

namespace sudoku {
int wh_prop = 0;
}  // namespace sudoku

void registerSuduGame() {
    hall::GameRegistry::getInstance()->registerScene(
        hall::scenes::kSuduLevel, std::function<engine::Scene*()>([] { return SuduLevel::createScene(); }));
}
