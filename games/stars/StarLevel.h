#pragma once
// The pop-the-stars level map: 75 level buttons on five background pairs,
// levels 1 … "max_level" open, the score of each passed level on its button,
// pointer and avatar on the current level. An open level starts the level
// mode on it; a locked one shows the locked-level tip (tag 1000). The back
// key first closes the tip, then returns to the hall.
//
// "max_level" is shared with the falling-block game and may exceed 75: the
// map then treats level 75 as the current one, for the scores, the pointer
// and the opening scroll, so it never looks for a button that does not exist.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "hall/LevelMapBackKey.h"
#include "hall/LevelMapLayout.h"

namespace engine {
class Scene;
}
class LevelMap;

class StarLevel : public engine::Layer {
public:
    static constexpr int kTipTag = 1000;
    static constexpr int kTipZ = 5;

    static engine::Scene* createScene();
    static StarLevel* create();
    bool init() override;

    // The map's values; `maxLevel` is the stored "max_level".
    static LevelMapConfig mapConfig(int maxLevel);
    // The current level the map shows: "max_level" kept within 1 … 75.
    static int shownLevel(int maxLevel);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // Stores the level to play and opens the level mode on it.
    void enterGame(int level);
    // Stores the tip's key and opens the locked-level tip over the map.
    void openLockedTip();

    LevelMap* getMap() const { return _map; }
    int getCurrentLevel() const { return _currentLevel; }
    const LevelMapBackKey& getBackKey() const { return _backKey; }

private:
    void initgrade();

    engine::Size _visibleSize;
    LevelMap* _map = nullptr;
    int _currentLevel = 1;  // "max_level" as stored
    LevelMapBackKey _backKey{{kTipTag}};
};
