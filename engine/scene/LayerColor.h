#pragma once
// A layer filled with one colour and opacity (full screen unless a size is
// given).
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
};

}  // namespace engine
