#pragma once
// The swipe game's screen: a process singleton layer with the header above
// the board and the play layer (TowGameLayer) at (25, 200). createScene()
// wraps a new screen in a new scene; every way out forgets the singleton
// first (clear()), so each visit plays a new board.
#include "games/merge/TowGameLayer.h"
#include "games/merge/TowScreen.h"

namespace engine {
class Scene;
}

class TowGameScene : public merge::TowScreen<TowGameLayer> {
public:
    // A scene holding a new screen singleton (one still held is forgotten
    // first); null when it cannot be made.
    static engine::Scene* createScene();
    // The singleton, made on first use.
    static TowGameScene* getInstance();
    static void clear();
    static TowGameScene* create();

    void initBG() override;
};
