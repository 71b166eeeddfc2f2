/*
 * Holds the wheel game's shared settings values and hands the hall two callbacks, one building the
 * level map and one making the settings holder.
 */
#include "games/wheel/JfczGame.h"

#include <functional>

#include "games/wheel/JfczDefine.h"
#include "games/wheel/JfczLevel.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

namespace wheel {
std::string Jfcz_props;
// Both switches count as on until JfczDefine::load overwrites them.
int Jfcz_getsound = 1;
int Jfcz_getmusic = 1;
}  // namespace wheel

void registerJfczGame() {
    auto* registry = hall::GameRegistry::getInstance();
    registry->registerScene(hall::scenes::kJfczLevel,
                            std::function<engine::Scene*()>([] { return JfczLevel::createScene(); }));
    registry->registerHallStep(hall::steps::kJfczDefine, [] { JfczDefine::getInstance(); });
}
