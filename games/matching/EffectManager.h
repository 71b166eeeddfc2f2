#pragma once
// The tile-matching game's effects: the burst at both tiles of a joined pair
// and the result panel's fireworks. A node made on first use that lives as
// long as the process; it adds its effects to the node it is given.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace matching {

class EffectManager : public engine::Node {
public:
    static EffectManager* getInstance();

    // The five-frame burst ("%d.png", 1 … 5, 128 x 128, 0.1 s a frame) played
    // once at (a.x · 1.05, a.y · 0.95) and once at (b.x · 1.05, b.y · 0.95),
    // each removed at its end.
    void play(engine::Node* node, const engine::Vec2& a, const engine::Vec2& b);
    // An explosion of 30 sparkles falling under gravity at pos, z-order 2.
    void test_over(engine::Node* node, const engine::Vec2& pos);
};

}  // namespace matching
