#pragma once
// A text widget drawn with a bitmap font (.fnt). Its size follows the text.
// create() gives null, with a log line naming the file, when the font is
// missing or bad; setFntFile with such a file keeps the old font.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    TextBMFont();
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);

    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;

    Label* getLabel() const { return _label.get(); }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    RefPtr<Label> _label;
    std::string _fntFile;
    std::string _text;
};

}  // namespace ui
}  // namespace engine
