/*
 * Hands the hall's registry a factory that makes a new GameScene each time it is called.
 */
#include "games/bubbles/BubbleGame.h"

#include "games/bubbles/GameScene.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

void registerBubbleGame() {
    hall::GameRegistry::getInstance()->registerScene(
        hall::scenes::kGameScene, std::function<engine::Scene*()>([] { return GameScene::create(); }));
}
