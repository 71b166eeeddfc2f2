/*
 * Shows a string through one Label built from a character map, held as a protected renderer and so
 * absent from getChildren(). The create calls with arguments, and clones, end in the setProperty
 * that takes a character code, which builds the label first and changes the widget's fields only
 * once that has worked. Until then there is no label: setString just stores the text, and the size
 * and length read as zero. After a change of text the label is updated before the content size is
 * taken from it.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"
#include "engine/scene/Make.h"

namespace engine {
namespace ui {

namespace {
// Below zero, so visit() reaches the label before the widget's own draw().
constexpr int kLabelZ = -1;
}

TextAtlas* TextAtlas::create() { return makeWith<TextAtlas>([](TextAtlas* t) { return t->init(); }); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar) {
    return makeWith<TextAtlas>([&](TextAtlas* t) {
        return t->init() && t->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    });
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, int startChar) {
    return makeWith<TextAtlas>([&](TextAtlas* t) {
        return t->init() && t->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    });
}

TextAtlas::TextAtlas() = default;

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startChar) {
    // Only the first code point counts: "0" and "0123" both give 48.
    const std::u32string first = utf8ToUtf32(startChar);
    if (first.empty()) {
        log("TextAtlas: \"%s\" has no first character", charMapFile.c_str());
        return false;
    }
    return setProperty(text, charMapFile, itemWidth, itemHeight, static_cast<int>(first[0]));
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, int startChar) {
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("TextAtlas: \"%s\" needs cells of a positive size (%d x %d)", charMapFile.c_str(), itemWidth,
            itemHeight);
        return false;
    }
    // The old label is still in place here, so a failure leaves picture, text and cell sizes as
    // they were.
    Label* label = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, startChar);
    if (!label) {
        log("TextAtlas: character map \"%s\" is missing", charMapFile.c_str());
        return false;
    }
    replaceProtectedChild(_label.get(), label, kLabelZ);
    _label = label;
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    _text = text;
    // The label was made without text and needs it before the next line measures it.
    _label->setString(text);
    updateContentSizeWithRenderer();
    return true;
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    if (!_label) return;
    _label->setString(text);
    updateContentSizeWithRenderer();
}

int TextAtlas::getStringLength() const { return _label ? _label->getStringLength() : 0; }

Size TextAtlas::getVirtualRendererSize() const { return _label ? _label->getContentSize() : Size::ZERO; }

Node* TextAtlas::getVirtualRenderer() { return _label ? static_cast<Node*>(_label.get()) : this; }

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    if (!_label) return;
    const Size size = getContentSize();
    // Centres the label: a 100 x 40 box puts it at (50, 20). It is moved, not scaled.
    _label->setPosition(size.width / 2, size.height / 2);
}

Widget* TextAtlas::createCloneInstance() const { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const TextAtlas*>(model);
    // A model with no map file name gives nothing to build a label from.
    if (!m || m->_charMapFile.empty()) return;
    setProperty(m->_text, m->_charMapFile, m->_itemWidth, m->_itemHeight, m->_startChar);
}

}  // namespace ui
}  // namespace engine
