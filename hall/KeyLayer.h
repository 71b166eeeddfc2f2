#pragma once
// The make of the games' back-key layers (JfczGoBack, DtwGoBack,
// ElsfkGoBack): a layer with nothing visible that listens to the keys
// released while it is on screen and hands each to its onKeyReleased, which
// the game's layer gives. `kind` is the make's argument; the play screens
// make kind 1.
#include "engine/scene/Layer.h"

class KeyLayer : public engine::Layer {
public:
    using engine::Layer::init;
    bool init(int kind);
    int getKind() const { return _kind; }

protected:
    int _kind = 1;
};
