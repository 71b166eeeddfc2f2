/*
 * Draws a node's content through a mask made by a separate stencil node. The stencil is not a
 * child, so the lifecycle calls are passed on by hand: after the node's own on the way in, before
 * them on the way out. visit sets up the clip, as a rectangle where possible and a stencil
 * otherwise, then draws the content and removes the clip.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Make.h"

namespace engine {

ClippingNode* ClippingNode::create() { return makeWith<ClippingNode>([](ClippingNode* n) { return n->init(); }); }

ClippingNode* ClippingNode::create(Node* stencil) {
    return makeWith<ClippingNode>([&](ClippingNode* n) { return n->init(stencil); });
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    // A stencil still running when its owner goes would otherwise never be told to leave.
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (_stencil.get() == stencil) return;
    // Keeps the old stencil alive through its exit calls, since the next line may drop the last
    // other reference.
    RefPtr<Node> old = _stencil;
    _stencil = stencil;
    if (old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    if (stencil && isRunning() && !stencil->isRunning()) {
        stencil->onEnter();
        // A stencil set after the transition has ended has missed this call, so it is made up for
        // here.
        if (isTransitionFinished()) stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) { _alphaThreshold = std::min(1.0f, std::max(0.0f, threshold)); }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

bool ClippingNode::stencilIsRect(Rect& rect) const {
    // Every drawn pixel of the stencil counts, and it draws only its rectangle.
    auto* shape = dynamic_cast<const DrawNode*>(_stencil.get());
    // An inverted mask or a threshold below 1 needs a decision per pixel, and children could draw
    // outside the rectangle.
    return shape && !_inverted && _alphaThreshold >= 1 && shape->isVisible() && shape->getChildrenCount() == 0 &&
           shape->getFilledRect(rect);
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The mask first, then the content it clips. No stencil marks nothing:
    // the content shows only when inverted. A stencil that is one upright
    // rectangle clips as a scissor rectangle instead.
    Rect rect;
    // pushClipRect may also decline the transformed rectangle, and then the stencil path is taken.
    if (!renderer || !stencilIsRect(rect) ||
        !renderer->pushClipRect(rect, transform.concat(_stencil->getNodeToParentTransform()))) {
        if (renderer) renderer->beginStencil(_alphaThreshold, _inverted);
        if (_stencil) {
            // Holds the stencil during its visit, in case that visit replaces it through
            // setStencil.
            RefPtr<Node> stencil = _stencil;
            stencil->visit(renderer, transform, parentFlags | STENCIL_VISIT);
        }
        if (renderer) renderer->endStencil();
    }
    visitChildren(renderer, transform, parentFlags, true);
    draw(renderer, transform, parentFlags);
    visitChildren(renderer, transform, parentFlags, false);
    // One pop serves both ways of clipping, so it must stay paired with the setup above.
    if (renderer) renderer->popStencil();
}

}  // namespace engine
