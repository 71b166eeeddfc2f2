/*
 * Holds the stars and score that pass from a run to its result screen, and gives the hall the song
 * list's scene maker.
 */
#include "games/songs/DtwGame.h"

#include <functional>

#include "games/songs/DtwSelectQU.h"
#include "hall/GameNames.h"
#include "hall/GameRegistry.h"

namespace songs {
int startNums = 0;
int gameOverCounts = 0;
}  // namespace songs

void registerSongGame() {
    hall::GameRegistry::getInstance()->registerScene(hall::scenes::kDtwSelectQU,
                                                     std::function<engine::Scene*()>([] { return DtwSelectQU::scene(); }));
}
