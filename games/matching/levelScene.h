#pragma once
// The tile-matching game's scene for one mode, as the hall's panel opens it:
// the level map of that mode (with the play layers added over it) and the
// back key. On the map alone the back key returns to the hall; once a play
// layer was made it opens the quit prompt, and again closes it.
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Scene.h"

namespace matching {

class levelScene : public engine::Scene {
public:
    static constexpr int kQuitZ = 6;
    static constexpr char kQuitName[] = "quitPrompt";

    // levelType = mode.
    static levelScene* create(int mode);
    bool init() override;

    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    bool isQuitShown() const { return _quitShown; }

private:
    void openQuitPrompt();
    void closeQuitPrompt();

    engine::Size _visible;
    bool _quitShown = false;
    engine::Node* _quitPrompt = nullptr;
};

}  // namespace matching
