#pragma once
// The falling-block task mode's level map: 100 level buttons on eight
// background pairs (levels 81 to 100 lead to the all-levels-done tip),
// levels 1 … "max_level" open and the others without a handler, pointer and
// avatar on the current level (the man's picture unless "role" is false),
// the passed-level trail up to level 75, and a top bar with the jewels, the
// store button and the player's name. A tap on an open level stores it and
// opens the task dialog, whose start button opens the play screen in the
// task mode. Drags scroll the map (the make keeps the last touch point). The
// back key returns to the hall.
//
// "max_level" grows by one on every task success and is shared with the
// pop-the-stars level mode, so it may exceed 100: the map then shows level
// 100 as the current one.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "hall/LevelMapLayout.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine
class LevelMap;

class ElsfkLevel : public engine::Layer {
public:
    static constexpr int kLevelCount = 80;
    static constexpr int kTaskDialogZ = 20;
    static constexpr int kStoreZ = 30;

    static engine::Scene* createScene();
    static ElsfkLevel* create();
    bool init() override;

    // The map's values for a stored "max_level".
    static LevelMapConfig mapConfig(int maxLevel);

    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // A tap on an open level: above the last level the all-levels-done tip,
    // else the level is stored (and flushed) and the task dialog opens.
    void enterGame(int level);
    void tesk(int level);
    void backStore();

    LevelMap* getMap() const { return _map; }
    int getCurrentLevel() const { return _currentLevel; }
    engine::ui::Widget* getTaskDialog() const { return _taskDialog; }

private:
    void initUI();
    void initStar();
    void initTopBar();

    engine::Size _visibleSize;
    int _currentLevel = 1;
    int _levelCount = kLevelCount;
    LevelMap* _map = nullptr;
    engine::Label* _nickname = nullptr;
    engine::ui::Widget* _taskDialog = nullptr;
};
