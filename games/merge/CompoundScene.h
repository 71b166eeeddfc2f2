#pragma once
// The tap game's screen: a process singleton layer with the header above
// the board and the play layer (CompoundLayer) at (25, 200). createScene()
// wraps a new screen in a new scene; every way out forgets the singleton
// first (clear()), so each visit plays a new board.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "games/merge/TowHeader.h"

namespace engine {
class Scene;
}
class CompoundLayer;

class CompoundScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    static CompoundScene* getInstance();
    static void clear();
    static CompoundScene* create();

    bool init() override;
    void initBG();
    void update(float dt) override;

    CompoundLayer* getPlayLayer() const { return _playLayer.get(); }
    const TowHeader& getHeader() const { return _header; }

private:
    // Held: a new game removes the play layer a frame before the scene goes.
    engine::RefPtr<CompoundLayer> _playLayer;
    TowHeader _header;
};
