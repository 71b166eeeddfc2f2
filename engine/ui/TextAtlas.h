#pragma once
// A text widget drawn from a character-map picture: each character is one
// cell of itemWidth x itemHeight, the first cell being `startChar`.
//     auto* amount = TextAtlas::create("120", "Store/0-9+.png", 25, 32, "0");
// create() gives null, with a log line naming the file, when the picture is
// missing; setProperty with a missing picture keeps the old one.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;

namespace ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    // `startChar`: the first character of the map ("0"), or its code.
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar);
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, int startChar);
    TextAtlas();
    bool init() override;

    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startChar);
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     int startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;
    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getStartChar() const { return _startChar; }

    Label* getLabel() const { return _label.get(); }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    RefPtr<Label> _label;
    std::string _text;
    std::string _charMapFile;
    int _itemWidth = 0, _itemHeight = 0, _startChar = 0;
};

}  // namespace ui
}  // namespace engine
