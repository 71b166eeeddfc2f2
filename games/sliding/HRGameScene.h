#pragma once
// The sliding puzzle's play screen: the background and the game layer
// (HRGameLayer) at (25, 220), which it fills with the level stored under
// "hr_at_present_level". It is the process-wide current play screen: made
// on first use, forgotten by clear() whenever the player leaves, so each
// game starts on a fresh one. A current screen that was already put into a
// scene is never put into a second one: createScene() then makes a new one.
//
// Entering asks the host for the banner and leaving closes it, here and in
// the game layer, so the banner is asked for twice and closed twice.
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}
class HRGameLayer;

class HRGameScene : public engine::Layer {
public:
    // The current play screen; made when there is none (null when that fails).
    static HRGameScene* getInstance();
    // Forgets the current play screen (the scene that holds it keeps it
    // while it runs). Every way out of a game calls it.
    static void clear();
    // A new scene holding the current play screen.
    static engine::Scene* createScene();

    static HRGameScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    HRGameLayer* getGameLayer() const { return _gameLayer; }

private:
    // Held by a retain of its own; never released at the program's end,
    // when the engine it belongs to may be gone.
    static HRGameScene* s_current;

    HRGameLayer* _gameLayer = nullptr;
    bool _placed = false;  // put into a scene once
};
