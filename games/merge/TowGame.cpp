/*
 * Hands the hall's registry one factory for each of two screens, under names from hall::scenes.
 * Each factory wraps a createScene() call, so registering builds no screen by itself.
 */
#include "games/merge/TowGame.h"

#include <functional>

#include "games/merge/CompoundScene.h"
#include "games/merge/TowGameScene.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

void registerTowGame() {
    auto* registry = hall::GameRegistry::getInstance();
    registry->registerScene(hall::scenes::kTowGameScene,
                            std::function<engine::Scene*()>([] { return TowGameScene::createScene(); }));
    registry->registerScene(hall::scenes::kCompoundScene,
                            std::function<engine::Scene*()>([] { return CompoundScene::createScene(); }));
}
