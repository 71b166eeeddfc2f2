#pragma once
// Seeded random play of a game's screens on the harness, for the games'
// monkey tests. Frame after frame the game's own step may act (into the game
// from the hall, a level from the map, a right move); when it does not, one
// of the moves is drawn by weight, then 1 to n frames run. The program must
// keep running a scene, and every 200 frames the tree must hold fewer than
// 3,000 nodes (the most seen is kept for the test's record).
//
//     testsupport::Monkey m(h, seed);
//     m.play(8000, 5, [&](engine::Scene* scene) { return false; },
//            {{60, [&] { m.tapOneOf(isButton); }}, {40, [&] { m.backKey(); }}});
//     RecordProperty("maxNodes", m.maxNodes());
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/ScreenSupport.h"

namespace testsupport {

class Monkey {
public:
    // A move, drawn with `weight` out of the weights of all the moves.
    struct Move {
        int weight;
        std::function<void()> make;
    };

    Monkey(engine::testing::Harness& h, std::uint32_t seed) : _h(h), _rng(seed) {}

    // A draw from 0 to n - 1.
    int below(int n) { return static_cast<int>(_rng() % static_cast<std::uint32_t>(n)); }
    // A count as a server might send it, hostile ones included.
    int anyCount() {
        static const int counts[] = {0, 1, 5, -1, 2147483647, -2147483647};
        return counts[below(6)];
    }

    // --- the moves every game's monkey makes (none runs a frame after it) ----
    // A tap on one of the shown nodes that `pick` takes (nothing when there is
    // none); with `holdOneIn` n, one in n is held for 1 to 40 frames instead.
    void tapOneOf(const std::function<bool(engine::Node*)>& pick, int holdOneIn = 0) {
        const std::vector<engine::Node*> targets = _h.findAll([&](engine::Node* n) { return pick(n) && shown(n); });
        if (targets.empty()) return;
        const engine::Vec2 p = engine::testing::Harness::centreOf(targets[below(static_cast<int>(targets.size()))]);
        if (holdOneIn > 0 && below(holdOneIn) == 0) {
            _h.touchDown(p.x, p.y);
            _h.step(1 + below(40));
            _h.touchUp(p.x, p.y);
        } else {
            _h.tap(p.x, p.y);
        }
    }
    void tapAnywhere() { _h.tap(static_cast<float>(below(540)), static_cast<float>(below(960))); }
    // Down somewhere, a frame, a move of up to 300 points up or down, a frame,
    // up where it began.
    void dragAnywhere() {
        const float x = static_cast<float>(below(540)), y = static_cast<float>(below(960));
        _h.touchDown(x, y);
        _h.step();
        _h.touchMove(x, y + static_cast<float>(below(600)) - 300);
        _h.step();
        _h.touchUp(x, y);
    }
    void backKey() { _h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK); }

    // Runs `frames` rounds. Each holds the running scene (a tap's frame may
    // replace it) and offers it to `gameStep`, which acts and returns true, or
    // returns false; then one of `moves` is drawn and 1 to `mostFrames`
    // frames run. Fails (fatally) when no scene runs or the tree grows too
    // large; call it under ASSERT_NO_FATAL_FAILURE.
    void play(int frames, int mostFrames, const std::function<bool(engine::Scene*)>& gameStep,
              const std::vector<Move>& moves) {
        int total = 0;
        for (const Move& move : moves) total += move.weight;
        for (int frame = 0; frame < frames; ++frame) {
            engine::RefPtr<engine::Scene> scene(_h.runningScene());
            ASSERT_TRUE(scene) << "frame " << frame;
            if (gameStep(scene.get())) continue;
            int what = below(total);
            for (const Move& move : moves) {
                if (what < move.weight) {
                    move.make();
                    break;
                }
                what -= move.weight;
            }
            _h.step(1 + below(mostFrames));
            if (frame % 200 == 0) {
                const int nodes = static_cast<int>(_h.findAll([](engine::Node*) { return true; }).size());
                _maxNodes = std::max(_maxNodes, nodes);
                ASSERT_LT(nodes, 3000) << "frame " << frame;
            }
        }
    }

    int maxNodes() const { return _maxNodes; }

private:
    engine::testing::Harness& _h;
    std::mt19937 _rng;
    int _maxNodes = 0;
};

}  // namespace testsupport
