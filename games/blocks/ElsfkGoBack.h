#pragma once
// The back key on the falling-block play screen: a layer in the play screen
// that, on the release of the back key (or backspace), pauses the well,
// removes itself, opens the screen's pause dialog and puts a fresh one in
// its place, so that the next back key opens another pause dialog over the
// first.
#include "engine/scene/Layer.h"

class ElsfkGamesScence;

class ElsfkGoBack : public engine::Layer {
public:
    static ElsfkGoBack* create(int kind);
    using engine::Layer::init;
    bool init(int kind);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

private:
    bool _busy = false;
};
