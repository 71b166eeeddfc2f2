/*
 * Works out a map's geometry and rules from its config, keeping no state of its own. Buttons and
 * numbers share one column and one base height, so they move together, and clampY builds on
 * lowestY. The avatar rules return closures that read the settings store each time they are asked.
 */
#include "hall/LevelMapLayout.h"

#include <algorithm>

#include "engine/storage/SettingsStore.h"

namespace levelmap {

float twoColumnRuns(int level, float width) {
    if (level <= 2) return width / 2 + 30;
    // Integer division groups the levels: 3 to 6 give run 0 (W/4 + 30), 7 to 10 give run 1 (W/2 +
    // 30).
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
    if (config.lowest) return config.lowest->at(windowHeight);
    // With 5 pairs and H = 1000 the lowest y is -9000: ten screens less the one in view.
    return -windowHeight * static_cast<float>(2 * config.backgroundPairs - 1);
}

float clampY(const LevelMapConfig& config, float y, float windowHeight) {
    // The cap at 0 is applied last, so it wins even over a positive lowest value.
    return std::min(0.0f, std::max(lowestY(config, windowHeight), y));
}

bool flingStops(const LevelMapConfig& config, float y, float windowHeight, float visibleHeight) {
    const float floor = config.flingFloor ? config.flingFloor->at(windowHeight)
                                          : -windowHeight * static_cast<float>(2 * (config.backgroundPairs - 1));
    // With 5 pairs and both heights 1000, a fling stops below -8000 or from -1000 up.
    return y < floor || y >= -visibleHeight;
}

int openingLevel(const LevelMapConfig& config) {
    if (config.openingScrollLevel != 0) {
        const int level = config.openingScrollLevel;
        return level >= 1 && level <= config.levelCount ? level : 0;
    }
    // The floor of 1 is applied last, so the result is 1 even when levelCount is 0.
    return std::max(1, std::min(config.currentLevel, config.levelCount));
}

float openingTarget(float buttonY, float visibleHeight) { return buttonY < visibleHeight ? 50 : visibleHeight / 2; }

std::function<bool(int)> womanWhen(std::string key) {
    return [key = std::move(key)](int) { return engine::SettingsStore::getInstance()->getBoolForKey(key); };
}

std::function<bool(int)> manWhen(std::function<std::string(int)> keyOfLevel, bool whenMissing) {
    return [keyOfLevel = std::move(keyOfLevel), whenMissing](int level) {
        // Negated because a true result asks for the woman's picture.
        return !engine::SettingsStore::getInstance()->getBoolForKey(keyOfLevel(level), whenMissing);
    };
}

TimeParts timeParts(int seconds) {
    const int t = std::max(0, seconds);
    return {std::to_string(t / 60), std::to_string(t % 60)};
}

}  // namespace levelmap
