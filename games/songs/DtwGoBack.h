#pragma once
// The play layer's back-key layer: a keyboard listener of its own. Every key
// release first pauses the music; the back key is handed to the play layer
// that holds this layer (kind 1).
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"

class DtwGoBack : public engine::Layer {
public:
    static DtwGoBack* create(int kind);
    bool init(int kind);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    int getKind() const { return _kind; }

private:
    int _kind = 1;
};
