/*
 * The hall gets a factory, not a scene, so no level map is built at registration.
 */
#include "games/sliding/HRGame.h"

#include <functional>

#include "games/sliding/HRLevel.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

void registerHRGame() {
    hall::GameRegistry::getInstance()->registerScene(
        hall::scenes::kHRLevel, std::function<engine::Scene*()>([] { return HRLevel::createScene(); }));
}
