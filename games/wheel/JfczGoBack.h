#pragma once
// The play scene's back-key layer: a keyboard listener and nothing visible.
// For kind 1 the back key opens the quit prompt (z-order 30, tag 50) in its
// parent, or, when it is open, closes it and renews this layer (tag 55).
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"

class JfczGoBack : public engine::Layer {
public:
    static JfczGoBack* create(int kind);
    using engine::Layer::init;
    bool init(int kind);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    int getKind() const { return _kind; }

    // In `parent`, removes the child with the key layer's tag (55) and adds
    // a new kind-1 key layer with that tag.
    static void renew(engine::Node* parent);

private:
    int _kind = 1;
};
