#pragma once
// The swipe game's screen: a process singleton layer with the header above
// the board and the play layer (TowGameLayer) at (25, 200). createScene()
// wraps a new screen in a new scene; every way out forgets the singleton
// first (clear()), so each visit plays a new board.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "games/merge/TowHeader.h"

namespace engine {
class Scene;
}
class TowGameLayer;

class TowGameScene : public engine::Layer {
public:
    // A scene holding a new screen singleton (one still held is forgotten
    // first); null when it cannot be made.
    static engine::Scene* createScene();
    // The singleton, made on first use.
    static TowGameScene* getInstance();
    static void clear();
    static TowGameScene* create();

    bool init() override;
    void initBG();
    void update(float dt) override;

    TowGameLayer* getPlayLayer() const { return _playLayer.get(); }
    const TowHeader& getHeader() const { return _header; }

private:
    // Held: a new game removes the play layer a frame before the scene goes.
    engine::RefPtr<TowGameLayer> _playLayer;
    TowHeader _header;
};
