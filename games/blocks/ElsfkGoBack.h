#pragma once
// The back key on the falling-block play screen: a layer in the play screen
// that, on the release of the back key (or backspace), pauses the well,
// removes itself, opens the screen's pause dialog and puts a fresh one in
// its place, so that the next back key opens another pause dialog over the
// first.
#include "hall/KeyLayer.h"

class ElsfkGamesScence;

class ElsfkGoBack : public KeyLayer {
public:
    static ElsfkGoBack* create(int kind);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

private:
    bool _busy = false;
};
