#pragma once
// The play layer's back-key layer: a keyboard listener of its own. Every key
// release first pauses the music; the back key is handed to the play layer
// that holds this layer (kind 1).
#include "engine/events/EventKeyboard.h"
#include "hall/KeyLayer.h"

class DtwGoBack : public KeyLayer {
public:
    static DtwGoBack* create(int kind);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
