#pragma once
// The values a game gives its level map, and the map's arithmetic: where each
// level's button and number stand, the scroll bounds, when a fling stops,
// and where the opening scroll brings the current level. All heights are in
// points; map y is the map layer's vertical position, 0 when the map's bottom
// is at the screen's bottom, negative as the map scrolls up.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

// A height on the map in window heights and points: windows x H + points.
struct MapHeight {
    float windows = 0;
    float points = 0;
    float at(float windowHeight) const { return windows * windowHeight + points; }
};

struct LevelMapConfig {
    int levelCount = 0;
    int backgroundPairs = 0;  // the map is 2 x pairs screens tall
    int currentLevel = 1;     // highest unlocked level
    std::string background1 = "level/level_bg1.jpg";
    std::string background2 = "level/level_bg2.jpg";

    // The x of a level's button on a window `width` wide.
    std::function<float(int level, float width)> column;  // default: twoColumnRuns
    // Base height y(i) = firstY + stepY * (i - 1); the button stands
    // buttonDrop below it, the number on it.
    float firstY = 80;
    float stepY = 120;
    float buttonDrop = 10;

    std::string buttonNormal = "level/button1.png";
    std::string buttonPressed = "level/button1_1.png";
    std::string numbers = "level/00-9.png";  // character map from '0'
    int numberWidth = 27;
    int numberHeight = 36;

    std::string pointer = "level/sprite1.png";
    float pointerRise = 70;
    int pointerZ = 3;
    std::string avatarMan = "level/man.png";
    std::string avatarWoman = "level/wuman.png";
    float avatarRise = 80;
    int avatarZ = 4;
    // Which avatar stands on the current level, asked with that level: true
    // for the woman's picture. Empty: the bool "player_selected", read
    // without a default (rules: levelmap::womanWhen, levelmap::manWhen).
    std::function<bool(int level)> womanAvatar;

    // Locked buttons (above the current level) are tinted with this colour,
    // so that they read as locked; white leaves them as they are.
    engine::Color3B lockedTint{140, 140, 140};

    // Each move of a drag starts a fling: a move by (0, dy * multiplier)
    // over flingSeconds, eased out with the rate.
    float flingMultiplier = 1.5f;
    float flingEaseRate = 1;
    float flingSeconds = 2;

    // Scroll bounds where a game fixes them: the map's y stays within
    // [lowest, 0], and a fling just started stops at once below flingFloor
    // (or within one visible height of the bottom). None: the bounds that
    // never show space beyond the last background, -H x (2 pairs - 1) and
    // -H x 2 (pairs - 1).
    std::optional<MapHeight> lowest;
    std::optional<MapHeight> flingFloor;

    // The opening scroll: to openingScrollLevel's button (0: the current
    // level's, kept within the map's buttons; another level that has no
    // button: no scroll), over its time, with its ease.
    enum class Ease { None, In, Out };
    int openingScrollLevel = 0;
    float openingScrollSeconds = 1;
    Ease openingScrollEase = Ease::None;
    float openingScrollEaseRate = 1;

    // Binds a level's button as the game wants (lock rule, click or touch).
    std::function<void(engine::ui::Button* button, int level, bool unlocked)> bindButton;
};

namespace levelmap {

// Levels 1 and 2 at W/2 + 30; then runs of four levels alternating between
// W/4 + 30 and W/2 + 30.
float twoColumnRuns(int level, float width);

float baseY(const LevelMapConfig& config, int level);
engine::Vec2 buttonPosition(const LevelMapConfig& config, int level, float width);
engine::Vec2 numberPosition(const LevelMapConfig& config, int level, float width);

// The map's y stays within [lowestY, 0]: the game's `lowest`, else
// -H x (2 x pairs - 1), which shows the last background at the top of the
// window.
float lowestY(const LevelMapConfig& config, float windowHeight);
float clampY(const LevelMapConfig& config, float y, float windowHeight);
// A fling just started is stopped at once below the game's `flingFloor`
// (else -H x 2 x (pairs - 1)) or within one visible height of the bottom.
bool flingStops(const LevelMapConfig& config, float y, float windowHeight, float visibleHeight);

// The level the opening scroll goes to, 0 for none: the current one kept
// within the map's buttons (a current level past the last goes to the
// last), or the game's own level when it has a button.
int openingLevel(const LevelMapConfig& config);
// Where the opening scroll brings a button at map height `buttonY`: 50 when
// it is below the visible height, else half the visible height.
float openingTarget(float buttonY, float visibleHeight);

// Avatar rules. The woman's picture when the bool `key` is true (read
// without a default).
std::function<bool(int level)> womanWhen(std::string key);
// The man's picture when the bool key of the level is true, `whenMissing`
// when it is not stored.
std::function<bool(int level)> manWhen(std::function<std::string(int level)> keyOfLevel, bool whenMissing);

// A best time as the map shows it: minutes and seconds in decimal, without
// leading zeros (125 -> "2", "5"); a time below 0 shows as 0:0.
struct TimeParts {
    std::string minutes;
    std::string seconds;
};
TimeParts timeParts(int seconds);

}  // namespace levelmap
