/*
 * Answers whether a node is shown and whether a world point falls on it. The point is brought into
 * a node's own space and compared with an upright box there, so rotation and scale need no special
 * handling. Clipping is tested by climbing the parents, where one that hides the point ends the
 * walk.
 */
#include "engine/ui/HitTest.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

namespace {

bool inBox(const Size& size, const Vec2& local) { return Rect(0, 0, size.width, size.height).containsPoint(local); }

bool stencilShows(const ClippingNode* clipper, const Vec2& worldPoint) {
    const Node* stencil = clipper->getStencil();
    // A clipper without a stencil hides nothing here, inverted or not.
    if (!stencil) return true;
    const Vec2 inClipper = clipper->convertToNodeSpace(worldPoint);
    // Two steps: world to clipper space, then through the stencil's own transform, as the stencil
    // is placed relative to the clipper.
    const Vec2 local = stencil->getParentToNodeTransform().apply(inClipper);
    bool inside;
    if (auto* draw = dynamic_cast<const DrawNode*>(stencil)) {
        inside = draw->getPrimitivesBounds().containsPoint(local);
    } else {
        inside = inBox(stencil->getContentSize(), local);
    }
    return clipper->isInverted() ? !inside : inside;
}

}  // namespace

bool isVisibleInTree(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return node != nullptr;
}

bool isPointInContent(const Node* node, const Vec2& worldPoint) {
    if (!node) return false;
    return inBox(node->getContentSize(), node->convertToNodeSpace(worldPoint));
}

bool isPointInsideClippingAncestors(const Node* node, const Vec2& worldPoint) {
    if (!node) return false;
    // Starts at the parent: a panel's own clipping does not count against the panel itself.
    for (const Node* p = node->getParent(); p; p = p->getParent()) {
        if (auto* layout = dynamic_cast<const Layout*>(p)) {
            if (layout->isClippingEnabled() && !isPointInContent(layout, worldPoint)) return false;
        } else if (auto* clipper = dynamic_cast<const ClippingNode*>(p)) {
            if (!stencilShows(clipper, worldPoint)) return false;
        }
    }
    return true;
}

}  // namespace ui
}  // namespace engine
