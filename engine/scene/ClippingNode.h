#pragma once
// A node whose children show only where its stencil draws (or only where
// it does not, when inverted). The stencil is a node of its own, often a
// DrawNode: it enters and leaves the running scene with the clipping node
// and is visited, in the clipping node's space, for the mask only (with
// STENCIL_VISIT in the flags), never as a child. Pixels of the stencil whose
// alpha is at most the threshold do not count; the default 1 counts every
// drawn pixel. Clipping changes drawing only; hit tests are not clipped.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    // Set in the flags while the stencil is visited.
    static constexpr uint32_t STENCIL_VISIT = 1u << 30;

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return _stencil.get(); }
    void setStencil(Node* stencil);
    // Clamped to 0..1.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    // True, with its rectangle in the stencil's space, when the stencil is a
    // draw node that marks exactly one upright rectangle.
    bool stencilIsRect(Rect& rect) const;

    RefPtr<Node> _stencil;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

}  // namespace engine
