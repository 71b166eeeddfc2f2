#pragma once
// A text widget: a system-font label, or a TrueType one when the font name
// is a ".ttf"/".otf" file. Its size follows the text unless a size is given
// (ignoreContentAdaptWithSize(false)), which then is the text's box, as is
// setTextAreaSize. Touch is off.
#include <string>

#include "engine/base/Color.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    Text();
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    int getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _vAlignment; }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2), int blur = 0);
    void disableEffect();

    Label* getLabel() const { return _label.get(); }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    bool makeLabel();
    void textChanged();

    RefPtr<Label> _label;
    std::string _fontName;
    float _fontSize = 10;
    Color4B _textColor = Color4B::WHITE;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Size _areaSize;
};

}  // namespace ui
}  // namespace engine
