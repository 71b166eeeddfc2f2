#pragma once
// The wheel game's level map: 300 buttons on 30 background pairs, levels up
// to "Jfcz_max_level" open (a tap starts the play scene), the passed-level
// trail below the highest open level, the pointer and the avatar on it, an
// opening scroll to it. The back key returns to the hall.
//
// A stored highest level outside 1 … 300 is taken as the nearest of them
// (with a log line): above 300 the pointer, avatar, trail end and opening
// scroll stand on button 300.
#include "engine/base/Geometry.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "hall/LevelMapLayout.h"

namespace engine {
class Scene;
}
class LevelMap;

class JfczLevel : public engine::Layer {
public:
    static engine::Scene* createScene();
    static JfczLevel* create();
    bool init() override;

    // The map's values for a stored highest level.
    static LevelMapConfig mapConfig(int storedMaxLevel);

    void initUI();
    void initStar();
    // On the "ended" phase: stores the level (1 for 0 or less) and opens
    // the play scene.
    void enterGame(engine::Ref* sender, engine::ui::Widget::TouchEventType type, int level);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    LevelMap* getMap() const { return _map; }
    int getMaxLevel() const { return _maxLevel; }

private:
    int _maxLevel = 1;  // the highest open level, within 1 … 300
    engine::Size _visibleSize;
    LevelMap* _map = nullptr;
};
