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
// The map never shows space below its first or above its last background:
// every change of its position (the finger, the flings, the opening scroll)
// is kept within the bounds, on every frame.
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

    // A move of the map by (0, target - y) over the opening time, to the
    // current level's button.
    void runOpeningScroll();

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
