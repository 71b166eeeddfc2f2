#include "hall/LevelMapLayout.h"

#include <algorithm>

namespace levelmap {

float twoColumnRuns(int level, float width) {
    if (level <= 2) return width / 2 + 30;
    const int run = (level - 3) / 4;
    return run % 2 == 0 ? width / 4 + 30 : width / 2 + 30;
}

float baseY(const LevelMapConfig& config, int level) {
    return config.firstY + config.stepY * static_cast<float>(level - 1);
}

static float columnX(const LevelMapConfig& config, int level, float width) {
    return config.column ? config.column(level, width) : twoColumnRuns(level, width);
}

engine::Vec2 buttonPosition(const LevelMapConfig& config, int level, float width) {
    return engine::Vec2(columnX(config, level, width), baseY(config, level) - config.buttonDrop);
}

engine::Vec2 numberPosition(const LevelMapConfig& config, int level, float width) {
    return engine::Vec2(columnX(config, level, width), baseY(config, level));
}

float lowestY(const LevelMapConfig& config, float windowHeight) {
    return -windowHeight * static_cast<float>(2 * config.backgroundPairs - 1);
}

float clampY(const LevelMapConfig& config, float y, float windowHeight) {
    return std::min(0.0f, std::max(lowestY(config, windowHeight), y));
}

bool flingStops(const LevelMapConfig& config, float y, float windowHeight, float visibleHeight) {
    return y < -windowHeight * static_cast<float>(2 * (config.backgroundPairs - 1)) || y >= -visibleHeight;
}

int openingLevel(const LevelMapConfig& config) {
    return std::max(1, std::min(config.currentLevel, config.levelCount));
}

float openingTarget(float buttonY, float visibleHeight) { return buttonY < visibleHeight ? 50 : visibleHeight / 2; }

}  // namespace levelmap
