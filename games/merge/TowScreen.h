#pragma once
// What both merge screens are: a layer with the header above the board and
// the play layer at (25, 200), which the screen's initBG makes; on every
// frame the header shows the play layer's score and best. The screen fails
// to build without its play layer.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "games/merge/TowHeader.h"

namespace merge {

template <typename PlayLayer>
class TowScreen : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        initBG();
        if (!_playLayer || _playLayer->getParent() != this) return false;
        schedule([this](float dt) { update(dt); }, "update");
        return true;
    }
    // The header and the play layer.
    virtual void initBG() = 0;
    void update(float) override {
        if (_playLayer) _header.update(_playLayer->getScore(), _playLayer->storedBest());
    }

    PlayLayer* getPlayLayer() const { return _playLayer.get(); }
    const TowHeader& getHeader() const { return _header; }

protected:
    // Held: a new game removes the play layer a frame before the scene goes.
    engine::RefPtr<PlayLayer> _playLayer;
    TowHeader _header;
};

}  // namespace merge
