/*
 * Shows a string through one Label made from a bitmap font and kept as a protected renderer.
 * setFntFile builds a label with the stored text and swaps it in only on success, so the text must
 * be stored before the font is loaded. setString reuses the present label. Both then take the
 * content size from the label again, which in turn recentres it.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Make.h"

namespace engine {
namespace ui {

namespace {
constexpr int kLabelZ = -1;
}

TextBMFont* TextBMFont::create() { return makeWith<TextBMFont>([](TextBMFont* t) { return t->init(); }); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return makeWith<TextBMFont>([&](TextBMFont* t) { return t->init(text, fntFile); });
}

TextBMFont::TextBMFont() = default;

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

bool TextBMFont::init(const std::string& text, const std::string& fntFile) {
    if (!init()) return false;
    _text = text;
    return setFntFile(fntFile);
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    Label* label = Label::createWithBMFont(fntFile, _text);
    if (!label) {
        log("TextBMFont: bitmap font \"%s\" could not be loaded", fntFile.c_str());
        return false;
    }
    replaceProtectedChild(_label.get(), label, kLabelZ);
    _label = label;
    _fntFile = fntFile;
    updateContentSizeWithRenderer();
    return true;
}

void TextBMFont::setString(const std::string& text) {
    _text = text;
    // With no font yet the text waits in _text until setFntFile builds a label with it.
    if (!_label) return;
    _label->setString(text);
    updateContentSizeWithRenderer();
}

int TextBMFont::getStringLength() const { return _label ? _label->getStringLength() : 0; }

Size TextBMFont::getVirtualRendererSize() const { return _label ? _label->getContentSize() : Size::ZERO; }

// Without a label the widget stands in for its own renderer, so the result is not null.
Node* TextBMFont::getVirtualRenderer() { return _label ? static_cast<Node*>(_label.get()) : this; }

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    if (!_label) return;
    const Size size = getContentSize();
    _label->setPosition(size.width / 2, size.height / 2);
}

Widget* TextBMFont::createCloneInstance() const { return TextBMFont::create(); }

void TextBMFont::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const TextBMFont*>(model);
    if (!m) return;
    _text = m->_text;
    // The clone loads a label of its own; with no font name it takes just the text.
    if (!m->_fntFile.empty()) setFntFile(m->_fntFile);
}

}  // namespace ui
}  // namespace engine
