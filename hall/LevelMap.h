#pragma once
// The common make of the games' level maps: the one layer that holds every
// background, button and number of a map and is moved to scroll it. A game's
// map screen fills a LevelMapConfig with its values, adds the map, binds the
// buttons through the config, adds its own extras (times, scores, path
// pictures), runs the opening scroll and feeds the map its touches:
//     LevelMapConfig config;
//     config.levelCount = 75;
//     config.backgroundPairs = 5;
//     config.currentLevel = store->getIntegerForKey("max_level", 1);
//     config.bindButton = [this](ui::Button* b, int level, bool open) { ... };
//     auto* map = LevelMap::create(config);
//     addChild(map);
//     map->runOpeningScroll();
//     map->attachTouch(this);
// The map never shows space below its first or above its last background
// (or passes the bounds its game fixes): every change of its position (the
// finger, the flings, the opening scroll) is kept within the bounds, on
// every frame. Locked buttons are tinted (LevelMapConfig::lockedTint).
//
// Two extras that several maps draw the same way: the passed-level trail
// (addTrail) and the best times under the passed levels (addBestTimes).
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "hall/LevelMapLayout.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class LevelMap : public engine::Layer {
public:
    static constexpr int kPointerTag = -100;
    static constexpr int kAvatarTag = -101;

    // Null when a background or button picture is missing.
    static LevelMap* create(const LevelMapConfig& config);
    using engine::Layer::init;
    bool init(const LevelMapConfig& config);

    const LevelMapConfig& getConfig() const { return _config; }
    // The button of a level (its tag is the level), or null.
    engine::ui::Button* getLevelButton(int level) const;

    // A move of the map by (0, target - y) over the opening time, with the
    // opening ease, to the button of levelmap::openingLevel (none when it
    // has none).
    void runOpeningScroll();

    // The passed-level decorations: for every level a below the current one
    // and at most `lastLevel`, with P its button's position and d a sixth of
    // the way to the next button: three `star` pictures at P + (-25, -30),
    // P + (0, -40) and P + (25, -30), scale 0.75, and three `dot` pictures
    // at P + 2d (scale 0.5), P + 3d - (5, 0) (scale 0.25) and P + 4d (scale
    // 0.75). A level without a next button gets none. The number of levels
    // decorated.
    int addTrail(const std::string& star, const std::string& dot, int lastLevel);
    static constexpr int kTrailTag = -102;

    // The best times on the buttons of the passed levels (1 ... current - 1),
    // `secondsOf` each: minutes, ":" and seconds as character-map labels of
    // the numbers picture, scale 0.5, in the button's own coordinates
    // (bw x bh): minutes at (bw/2 - 20, bh/4 + 10), ":" at (bw/2, bh/4 + 13),
    // seconds at (bw/2 + 15, bh/4 + 10).
    void addBestTimes(const std::function<int(int level)>& secondsOf);
    // The same on levels 1 ... lastLevel that have a button, for a game whose
    // passed levels may include the current one (all levels passed).
    void addBestTimes(const std::function<int(int level)>& secondsOf, int lastLevel);

    // Touch phases, in design points. began records the point and claims it.
    bool dragBegan(const engine::Vec2& point);
    void dragMoved(const engine::Vec2& point);
    void dragEnded(const engine::Vec2& point);
    // A one-by-one listener (claiming, not swallowing) on `owner` that feeds
    // the drag phases.
    void attachTouch(engine::Node* owner);

    // Keeps y within the map's bounds.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;

private:
    LevelMapConfig _config;
    engine::Vec2 _lastTouch;
    float _windowHeight = 0;
    float _visibleHeight = 0;
    bool _built = false;
};
