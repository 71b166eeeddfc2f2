/*
 * Gives three shared ints their storage and starting values, and hands the game registry a factory
 * for each of two scenes; a scene is created when its factory runs, not at registration.
 */
#include "games/stars/StarGame.h"

#include "games/stars/StarGameLayer.h"
#include "games/stars/StarLevel.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

namespace stars {
int level = 1;
int grade = 0;
int wh_property = 0;
}  // namespace stars

void registerStarGame() {
    auto* registry = hall::GameRegistry::getInstance();
    registry->registerScene(hall::scenes::kStarGameLayer,
                            std::function<engine::Scene*()>([] { return StarGameLayer::createScene(); }));
    registry->registerScene(hall::scenes::kStarLevel,
                            std::function<engine::Scene*()>([] { return StarLevel::createScene(); }));
}
