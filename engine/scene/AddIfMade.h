#pragma once
// Adds a freshly made node to its parent only when it was made. A creating
// call that fails (a missing picture) returns null with its own log line; the
// screen then goes on without that node instead of stopping:
//
//     engine::addIfMade(this, engine::Sprite::create("game/level.png"), Vec2(x, y), 0.75f);
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

// Places `child` at `position` with `scale` (1 leaves the scale as made) and
// adds it to `parent` at `localZOrder`, with `tag` when one is given. Returns
// the child, or null when it or the parent is null (nothing is added then).
template <typename T>
T* addIfMade(Node* parent, T* child, const Vec2& position, float scale = 1.0f, int localZOrder = 0,
             int tag = Node::INVALID_TAG) {
    if (!parent || !child) return nullptr;
    child->setPosition(position);
    if (scale != 1.0f) child->setScale(scale);
    if (tag != Node::INVALID_TAG) {
        parent->addChild(child, localZOrder, tag);
    } else {
        parent->addChild(child, localZOrder);
    }
    return child;
}

}  // namespace engine
