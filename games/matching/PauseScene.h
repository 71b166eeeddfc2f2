#pragma once
// The pause over a snapshot of the play: the snapshot (upright, tinted
// grey) beneath a PauseLayer with the music toggle, the jewel store, the way
// back to the hall and the continue button.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class MenuItemToggle;
class RenderTexture;
}  // namespace engine

namespace matching {

class PauseScene : public engine::Scene {
public:
    // The snapshot may be null (nothing beneath the panel then).
    static PauseScene* create(engine::RenderTexture* texture);
    using engine::Scene::init;
    bool init(engine::RenderTexture* texture);
};

class PauseLayer : public engine::Layer {
public:
    static constexpr char kMusicName[] = "music";
    static constexpr char kStoreName[] = "store";
    static constexpr char kHallName[] = "goback";
    static constexpr char kContinueName[] = "continue";
    static constexpr int kStoreZ = 4;

    static PauseLayer* create();
    bool init() override;

    void musicToggled();
    void openStore();
    // A new hall with nothing of the game left on the scene stack.
    void backToHall();
    void continueGame();

private:
    engine::MenuItemToggle* _music = nullptr;
};

}  // namespace matching
