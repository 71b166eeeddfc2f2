/*
 * Holds the values that the screens of the falling-block game share and gives the hall the means
 * to open those screens and set the mode.
 */
#include "games/blocks/ElsfkGame.h"

#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkLevel.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

namespace blocks {
int selectGameType = 0;
bool isWin = false;
bool isFH = false;
bool isClear = false;
bool isLongTounch = false;
int NowSpecicalBlocks = 0;
int Elsfk_props = 3;

// The mode and the undo props are left alone, so a restart keeps both.
void reset() {
    isFH = false;
    isWin = false;
    isClear = false;
    NowSpecicalBlocks = 0;
    isLongTounch = false;
}
}  // namespace blocks

void registerElsfkGame() {
    auto* registry = hall::GameRegistry::getInstance();
    // Only the factory is stored here; a scene is built when the factory is called.
    registry->registerScene(hall::scenes::kElsfkGamesScence,
                            std::function<engine::Scene*()>([] { return ElsfkGamesScence::scene(); }));
    registry->registerScene(hall::scenes::kElsfkLevel,
                            std::function<engine::Scene*()>([] { return ElsfkLevel::createScene(); }));
    registry->registerModeVariable(hall::modes::kSelectGameType, [](int value) { blocks::selectGameType = value; });
}
