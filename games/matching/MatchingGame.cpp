/*
 * Defines the values that the game's layers share and registers with the hall a factory that
 * builds the scene for a given mode.
 */
#include "games/matching/MatchingGame.h"

#include "games/matching/levelScene.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

namespace matching {
int gameType = 1;
int levelType = 1;
int ttt = 1;
int findFunctionNum = 1;
int JudgeNum = 0;
int type = 0;
int gameTip = 0;
}  // namespace matching

void registerMatchingGame() {
    hall::GameRegistry::getInstance()->registerScene(
        hall::scenes::kLevelScene, [](int mode) -> engine::Scene* { return matching::levelScene::create(mode); });
}
