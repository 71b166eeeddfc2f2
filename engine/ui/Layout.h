#pragma once
// A panel: a widget of a given size with an optional background (a solid
// colour, a vertical gradient, a picture) that holds other nodes. Its anchor
// starts at the bottom-left. With a linear layout type its children are
// placed one after the other (VERTICAL: top to bottom, left-aligned;
// HORIZONTAL: left to right, top-aligned) whenever children or the size
// change; ABSOLUTE leaves them where they are put.
//
// Clipping: with clipping on, only the panel's box shows its children, and
// touches on a widget inside it count only within that box (see HitTest.h).
// getClippingRect() gives that box in world space, cut by clipping
// ancestors, for the renderer.
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/PictureSlot.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class ClippingType { STENCIL, SCISSOR };

    static Layout* create();
    Layout();
    bool init() override;

    // --- background ---------------------------------------------------------
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    // The gradient's top and bottom colours.
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _startColor; }
    const Color3B& getBackGroundEndColor() const { return _endColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }
    // Drawn at the panel's centre at its own size, or stretched to the panel
    // with nine-slice on. A missing picture leaves the panel as it was.
    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _image.isScale9Enabled(); }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    void removeBackGroundImage();
    Size getBackGroundImageTextureSize() const { return _image.originalSize(); }
    const std::string& getBackGroundImageFile() const { return _image.file(); }
    Node* getBackGroundColorRenderer() const { return _colorRenderer.get(); }
    Node* getBackGroundImageRenderer() const { return _image.node(); }

    // --- clipping -----------------------------------------------------------
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }
    Rect getClippingRect() const;

    // --- layout of the children ---------------------------------------------
    void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }
    // Lays the children out now (nothing for ABSOLUTE).
    virtual void forceDoLayout();
    void requestDoLayout() { forceDoLayout(); }

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Widget::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // With clipping on, draws the panel inside a stencil of its box.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    virtual void doLayout();

private:
    void updateColorRenderer();
    void updateImageRenderer();

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _startColor = Color3B::WHITE;
    Color3B _endColor = Color3B::WHITE;
    uint8_t _colorOpacity = 255;
    RefPtr<Node> _colorRenderer;
    PictureSlot _image;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::STENCIL;
    Type _layoutType = Type::ABSOLUTE;
    bool _inLayout = false;
};

}  // namespace ui
}  // namespace engine
