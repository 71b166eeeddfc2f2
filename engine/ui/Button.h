#pragma once
// A picture button: a normal, a pressed and a disabled picture and an
// optional title. The pressed picture shows while a touch holds the button
// (the normal one when there is none), the disabled one while the button is
// not bright. Touch is on; clicks and touch events as for every widget.
//     auto* close = Button::create("service/close.png", "service/close.png");
//     close->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onBackClick(s, t); });
// create() gives null, with a log line naming the file, when a named picture
// is missing; a load* call with a missing picture keeps what was there.
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/PictureSlot.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    Button();
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return _normal.file(); }
    const std::string& getPressedFile() const { return _pressed.file(); }
    const std::string& getDisabledFile() const { return _disabled.file(); }

    // Nine-slice pictures stretched to the button's size (the size is then
    // the one given, no longer the picture's).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _normal.isScale9Enabled(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _normal.getCapInsets(); }

    // While pressed the pictures and title are drawn (1 + zoom scale) times
    // larger; off by default, zoom scale 0.1.
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // --- title (a system-font label at the centre) --------------------------
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    Label* getTitleRenderer() const { return _title.get(); }

    // The node now showing (normal, pressed or disabled picture).
    Node* getShownRenderer() const;
    Node* getRendererNormal() const { return _normal.node(); }
    Node* getRendererClicked() const { return _pressed.node(); }
    Node* getRendererDisabled() const { return _disabled.node(); }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    bool loadInto(PictureSlot& slot, const std::string& file, TextureResType type, int z);
    void show(Node* shown, bool zoom);
    void updateTitle();
    void layoutRenderers();

    PictureSlot _normal, _pressed, _disabled;
    RefPtr<Label> _title;
    std::string _titleFontName;
    float _titleFontSize = 14;
    Color3B _titleColor = Color3B::WHITE;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    Node* _shown = nullptr;
};

}  // namespace ui
}  // namespace engine
