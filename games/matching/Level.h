#pragma once
// The tile-matching level map of one mode: 400 level buttons on 30
// background pairs, each with the stars of its last win beneath it, levels
// up to the mode's progress open, pointer and avatar on the current level.
// An open level adds a play layer over the map; a locked one shows the
// locked-level tip. The mode scene (levelScene) holds the map and takes the
// back key.
#include "engine/scene/Layer.h"
#include "hall/LevelMapLayout.h"

namespace engine {
class Scene;
}
class LevelMap;

namespace matching {

class Level : public engine::Layer {
public:
    static constexpr char kTipName[] = "PassLevelLayer";
    static constexpr int kTipZ = 5;
    static constexpr int kStarTag = 400;  // + 1 … 3, children of each button

    // ttt = mode; a plain scene holding a new map.
    static engine::Scene* createScene(int mode);
    static Level* create();
    bool init() override;

    // The map's values for a mode's stored progress.
    static LevelMapConfig mapConfig(int progress);
    // The current level the map shows: the progress kept within 1 … 400.
    static int shownLevel(int progress);

    // An open level's button: the game data's level, then a play layer over
    // the map.
    void enterGame(int level);
    void openLockedTip();

    LevelMap* getMap() const { return _map; }
    int getProgress() const { return _progress; }

private:
    void addStars();

    LevelMap* _map = nullptr;
    int _progress = 1;
};

}  // namespace matching
