#pragma once
// Where touches land: the tests that menus and widgets share. A node is hit
// through its whole world transform (position, anchor, scale and rotation
// of it and every ancestor), on its content box, and only where no clipping
// ancestor hides it: a Layout (or ScrollView, ListView) with clipping on
// shows its content box only; a ClippingNode shows the area of its stencil
// (a DrawNode's drawn bounds, else the stencil's content box), or everything
// outside it when inverted.
#include "engine/base/Geometry.h"

namespace engine {
class Node;
namespace ui {

// The node and every ancestor are visible.
bool isVisibleInTree(const Node* node);
// The world point lies in the node's content box.
bool isPointInContent(const Node* node, const Vec2& worldPoint);
// No clipping ancestor of the node hides the world point.
bool isPointInsideClippingAncestors(const Node* node, const Vec2& worldPoint);

}  // namespace ui
}  // namespace engine
