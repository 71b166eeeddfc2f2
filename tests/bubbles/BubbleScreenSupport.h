#pragma once
// Helpers of the bubble shooter's screen tests: the scene on the harness
// with a scripted C library generator, its parts, and touches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Helper.h"
#include "games/bubbles/BubbleKeys.h"
#include "games/bubbles/BubbleLayer.h"
#include "games/bubbles/GameScene.h"
#include "games/bubbles/PropLayer.h"
#include "games/bubbles/UserGData.h"

namespace bubbles_test {

// Replaces the C library's generator for one test: the draws given, then
// `rest` for ever after.
class ScriptedCRand {
public:
    explicit ScriptedCRand(std::vector<int> draws, int rest = 0) : _draws(std::move(draws)), _rest(rest) {
        engine::setCRandFunction([this] { return _next < _draws.size() ? _draws[_next++] : (++_next, _rest); });
    }
    ~ScriptedCRand() { engine::setCRandFunction({}); }
    size_t drawn() const { return _next; }
    // Draws to come, from now on.
    void then(std::vector<int> draws) {
        _draws.erase(_draws.begin(), _draws.begin() + static_cast<long>(std::min(_next, _draws.size())));
        _next = 0;
        _draws.insert(_draws.begin(), draws.begin(), draws.end());
    }

private:
    std::vector<int> _draws;
    int _rest;
    size_t _next = 0;
};

// The draw that gives a colour (rand() % 7 + 1).
inline int drawOf(int colour) { return colour - 1; }

// A new game on the harness: fresh player data, the scene running, the
// fly-in of the first layout landed.
inline GameScene* startGame(engine::testing::Harness& h, float settle = 1.5f) {
    UserGData::resetInstance();
    GameScene* scene = GameScene::create();
    if (!scene) return nullptr;
    h.run(scene);
    h.advance(settle);
    return scene;
}

inline engine::Node* hudNode(GameScene* scene, int tag) {
    return scene->getPropLayer()->getRoot()->getChildByTag(tag);
}

inline std::string textOf(engine::Node* node) { return engine::ui::Helper::getString(node); }

// A tap on a node (a button), then one frame.
inline void tapNode(engine::testing::Harness& h, const engine::Node* node) {
    h.tapNode(node);
    h.step();
}

// A drag that ends at `to`: the finger goes down there, moves, lifts.
inline void release(engine::testing::Harness& h, engine::Vec2 to) {
    h.touchDown(to.x, to.y);
    h.touchMove(to.x, to.y);
    h.touchUp(to.x, to.y);
}

// The effects played since the harness began (or since the last clear).
inline engine::RecordingAudioBackend* audio() {
    return dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->getBackend());
}
inline std::vector<std::string> effects() {
    auto* backend = audio();
    return backend ? backend->namesOf(engine::AudioOp::PlayEffect) : std::vector<std::string>();
}

inline int countOf(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& s : names) n += s == name;
    return n;
}

// A game on the harness for one test: its scene, board layer and HUD.
class BubbleGameTest : public ::testing::Test {
protected:
    // A new game whose first waiting and loaded bubbles have these colours;
    // every later draw gives `rest`. The recorded sounds start empty.
    void start(int wait, int ready, int rest = drawOf(7), float settle = 1.5f) {
        _draws = std::make_unique<ScriptedCRand>(std::vector<int>{drawOf(wait), drawOf(ready)}, rest);
        scene = startGame(h, settle);
        ASSERT_NE(scene, nullptr);
        layer = scene->getBubbleLayer();
        hud = scene->getPropLayer();
        audio()->clearCalls();
    }
    // Counts of the player's props and revives that the next start reads.
    void storeCounts(int bombs, int colourBubbles, int hourglasses, int revives) {
        auto* store = h.settings();
        store->setBoolForKey(bubbles::keys::kBeginner, false);
        store->setIntegerForKey(bubbles::keys::kBomb, bombs);
        store->setIntegerForKey(bubbles::keys::kColorBubble, colourBubbles);
        store->setIntegerForKey(bubbles::keys::kHourglass, hourglasses);
        store->setIntegerForKey(bubbles::keys::kRebirth, revives);
    }

    engine::testing::Harness h;
    std::unique_ptr<ScriptedCRand> _draws;
    GameScene* scene = nullptr;
    BubbleLayer* layer = nullptr;
    PropLayer* hud = nullptr;
};

}  // namespace bubbles_test
