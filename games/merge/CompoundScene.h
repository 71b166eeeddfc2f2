#pragma once
// The tap game's screen: a process singleton layer with the header above
// the board and the play layer (CompoundLayer) at (25, 200). createScene()
// wraps a new screen in a new scene; every way out forgets the singleton
// first (clear()), so each visit plays a new board.
#include "games/merge/CompoundLayer.h"
#include "games/merge/TowScreen.h"

namespace engine {
class Scene;
}

class CompoundScene : public merge::TowScreen<CompoundLayer> {
public:
    static engine::Scene* createScene();
    static CompoundScene* getInstance();
    static void clear();
    static CompoundScene* create();

    void initBG() override;
};
