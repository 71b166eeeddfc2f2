#pragma once
// The sliding puzzle's level map for the board size the hall stored: 100
// levels on seven background pairs, levels up to the size's unlock key
// open, the best time of each passed level on its button, the pointer and
// the avatar (always the man) on the current level. An open level starts
// the play screen on it; a locked one shows the locked-level tip (tag
// 1301). The back key first closes the tip, then returns to the hall.
//
// A solve of level 100 stores 101 under the unlock key: the map then shows
// level 100 as the current one, with its time; any larger value is kept
// within the map the same way.
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "hall/LevelMapBackKey.h"
#include "hall/LevelMapLayout.h"

class LevelMap;

class HRLevel : public engine::Scene {
public:
    static constexpr int kTipTag = 1301;
    static constexpr int kContinueTag = 1298;  // closed by the back key too
    static constexpr int kTipZ = 5;
    static constexpr int kBackgroundPairs = 7;

    static HRLevel* create();
    static engine::Scene* createScene();
    bool init() override;

    // The map's values for the stored unlock key.
    static LevelMapConfig mapConfig(int unlocked);

    // On the touch-ended phase: stores the level to play and opens it.
    void enterGame(engine::Ref* sender, engine::ui::Widget::TouchEventType type, int level);
    // Opens the locked-level tip over the map.
    void openLockedTip();

    int getSize() const { return _n; }
    int getCurrentLevel() const { return _currentLevel; }
    LevelMap* getMap() const { return _map; }
    const LevelMapBackKey& getBackKey() const { return _backKey; }

private:
    void initUI();
    void minUsedTime();

    int _n = 0;
    int _unlocked = 1;      // the unlock key as stored, raised to 1
    int _currentLevel = 1;  // the map's current level, 1 … 100
    LevelMap* _map = nullptr;
    LevelMapBackKey _backKey{{kTipTag, kContinueTag}};
};
