/*
 * Wraps a Label in a widget and keeps the widget's size and the label's box in step. Font, color,
 * alignment and box are stored in fields, so that makeLabel can build a new label and restore
 * them; the string itself lives only in the label. Setters update the field and the current label,
 * then call textChanged where the measured size may differ. In the other direction, onSizeChanged
 * passes a fixed widget size to the label as its box.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Label.h"
#include "engine/scene/Make.h"

namespace engine {
namespace ui {

namespace {
constexpr int kLabelZ = -1;

// Tests the end of the name from its last dot, case-sensitively: "a.ttf" matches, "a.TTF" and
// "a.ttf.bak" do not. The npos check comes first because compare() throws for a position beyond
// the string.
bool isFontFile(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot != std::string::npos && (name.compare(dot, std::string::npos, ".ttf") == 0 ||
                                        name.compare(dot, std::string::npos, ".otf") == 0);
}
}  // namespace

Text* Text::create() { return makeWith<Text>([](Text* t) { return t->init(); }); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return makeWith<Text>([&](Text* t) { return t->init(text, fontName, fontSize); });
}

Text::Text() = default;

bool Text::init() { return init("", "", 10); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    // The widget starts out sized by its text; the font fields below must be set before makeLabel
    // reads them.
    _ignoreSize = true;
    _fontName = fontName;
    _fontSize = fontSize;
    if (!makeLabel()) return false;
    _label->setString(text);
    textChanged();
    return true;
}

// Builds a label of the kind the font name calls for and puts it in the old one's place. If
// creation fails, the old label stays untouched.
bool Text::makeLabel() {
    Label* label = isFontFile(_fontName) ? Label::createWithTTF("", _fontName, _fontSize)
                                         : Label::createWithSystemFont("", _fontName, _fontSize);
    if (!label) return false;
    // Read before the swap, since the old label holds the only copy of the string. On the first
    // call there is none and the text starts empty.
    const std::string text = _label ? _label->getString() : std::string();
    replaceProtectedChild(_label.get(), label, kLabelZ);
    _label = label;
    _label->setTextColor(_textColor);
    _label->setAlignment(_hAlignment, _vAlignment);
    _label->setDimensions(_areaSize.width, _areaSize.height);
    _label->setString(text);
    return true;
}

// Brings the widget's size up to date after the string, font or area has changed.
void Text::textChanged() { updateContentSizeWithRenderer(); }

void Text::setString(const std::string& text) {
    if (text == _label->getString()) return;
    _label->setString(text);
    textChanged();
}

const std::string& Text::getString() const { return _label->getString(); }

int Text::getStringLength() const { return _label->getStringLength(); }

void Text::setFontSize(float size) {
    _fontSize = size;
    if (_label->getLabelType() == LabelType::TTF) {
        // The TrueType size is part of a configuration, so a copy is changed and handed back
        // whole; a system font takes the size directly.
        TTFConfig config = _label->getTTFConfig();
        config.fontSize = size;
        _label->setTTFConfig(config);
    } else {
        _label->setSystemFontSize(size);
    }
    textChanged();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    // A new name may switch between a TrueType and a system font, which are different kinds of
    // label, so the label is rebuilt.
    makeLabel();
    textChanged();
}

void Text::setTextColor(const Color4B& color) {
    _textColor = color;
    _label->setTextColor(color);
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
    _label->setHorizontalAlignment(alignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
    _label->setVerticalAlignment(alignment);
}

void Text::setTextAreaSize(const Size& size) {
    _areaSize = size;
    _label->setDimensions(size.width, size.height);
    textChanged();
}

void Text::enableOutline(const Color4B& color, int size) { _label->enableOutline(color, size); }

void Text::enableShadow(const Color4B& color, const Size& offset, int blur) {
    _label->enableShadow(color, offset, blur);
}

void Text::disableEffect() { _label->disableEffect(); }

// Gives zero while no label exists yet.
Size Text::getVirtualRendererSize() const { return _label ? _label->getContentSize() : Size::ZERO; }

Node* Text::getVirtualRenderer() { return _label.get(); }

void Text::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore) {
        // The field is cleared along with the label's box, or a later makeLabel would bring the
        // old box back.
        _areaSize = Size::ZERO;
        _label->setDimensions(0, 0);
    }
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::onSizeChanged() {
    if (!_ignoreSize && _label) {
        const Size size = getContentSize();
        // Skips setting the box again when the widget already has that size, as after a repeated
        // call.
        if (size != _areaSize) {
            _areaSize = size;
            _label->setDimensions(size.width, size.height);
        }
    }
    Widget::onSizeChanged();
    if (!_label) return;
    const Size size = getContentSize();
    // Places the label at the widget's middle: (100, 20) for a size of 200 by 40.
    _label->setPosition(size.width / 2, size.height / 2);
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Text*>(model);
    if (!m) return;
    _fontName = m->_fontName;
    _fontSize = m->_fontSize;
    _textColor = m->_textColor;
    _hAlignment = m->_hAlignment;
    _vAlignment = m->_vAlignment;
    _areaSize = m->_areaSize;
    // The copied fields must be in place first, as makeLabel applies them. It carries over the
    // clone's own string, so the model's string is set afterwards.
    makeLabel();
    _label->setString(m->getString());
    if (m->_label) {
        // Outline and shadow have no fields here, so they are read from the model's label and
        // applied to the new one.
        const LabelEffects& fx = m->_label->getEffects();
        if (fx.outline) _label->enableOutline(fx.outlineColor, fx.outlineSize);
        if (fx.shadow) _label->enableShadow(fx.shadowColor, fx.shadowOffset, fx.shadowBlurRadius);
    }
    textChanged();
}

}  // namespace ui
}  // namespace engine
