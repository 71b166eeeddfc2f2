/*
 * Keeps the typed text as UTF-8 in _text and mirrors it into two labels, of which one shows at a
 * time: the text or the placeholder. Changes to the text pass through cut for the length limit and
 * then refreshLabels for the display. Editing is just the _editing flag: openKeyboard sets it,
 * insertText does nothing without it and closeKeyboard clears it, with the delegate told at each
 * stage. The backgrounds follow the press state apart from the text.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"
#include "engine/scene/Make.h"
#include "engine/scene/Scale9Sprite.h"

namespace engine {
namespace ui {

namespace {
constexpr int kBackgroundZ = -2, kTextZ = -1;
constexpr float kPadding = 5;

// Judges one character at a time, with no look at its place: DECIMAL takes '-' and '.' wherever
// they come. Modes without a case of their own refuse only line breaks.
bool accepts(EditBox::InputMode mode, char32_t c) {
    switch (mode) {
        case EditBox::InputMode::NUMERIC:
            return c >= '0' && c <= '9';
        case EditBox::InputMode::DECIMAL:
            return (c >= '0' && c <= '9') || c == '.' || c == '-';
        case EditBox::InputMode::PHONE_NUMBER:
            return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == ' ' || c == '(' || c == ')';
        case EditBox::InputMode::ANY:
            return true;
        default:
            return c != '\n' && c != '\r';
    }
}
}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled) {
    if (!normal) {
        log("EditBox: no background given");
        return nullptr;
    }
    return makeWith<EditBox>(
        [&](EditBox* e) { return e->initWithSizeAndBackground(size, normal, pressed, disabled); });
}

EditBox* EditBox::create(const Size& size, const std::string& normalBackground, TextureResType type) {
    // With PLIST the string names a sprite frame, otherwise a picture file.
    Scale9Sprite* bg = type == TextureResType::PLIST ? Scale9Sprite::createWithSpriteFrameName(normalBackground)
                                                     : Scale9Sprite::create(normalBackground);
    if (!bg) {
        log("EditBox: picture \"%s\" is missing", normalBackground.c_str());
        return nullptr;
    }
    return create(size, bg);
}

EditBox::EditBox() = default;

EditBox::~EditBox() = default;

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                        Scale9Sprite* disabled) {
    if (!Widget::init()) return false;
    // The box has the size it is given, not that of its background picture.
    _ignoreSize = false;
    _normal = normal;
    _pressed = pressed;
    _disabled = disabled;
    for (Scale9Sprite* bg : {normal, pressed, disabled}) {
        if (bg) addProtectedChild(bg, kBackgroundZ);
    }
    _label = Label::createWithSystemFont("", _fontName, _fontSize);
    _placeHolderLabel = Label::createWithSystemFont("", _fontName, _placeholderFontSize);
    if (!_label || !_placeHolderLabel) return false;
    for (Label* l : {_label.get(), _placeHolderLabel.get()}) {
        // Anchored at the middle of the left edge, so the text grows to the right from the padding
        // and stays centred in height.
        l->setAnchorPoint(Vec2(0, 0.5f));
        addProtectedChild(l, kTextZ);
    }
    setTouchEnabled(true);
    // Set after the backgrounds and labels exist, so that onSizeChanged can place them all.
    setContentSize(size);
    refreshLabels();
    return true;
}

// Counts code points rather than bytes, so a cut never splits a UTF-8 sequence. With a limit of 3,
// "años" (four characters in five bytes) becomes "año".
std::string EditBox::cut(const std::string& text) const {
    if (_maxLength <= 0) return text;
    std::u32string chars = utf8ToUtf32(text);
    if (chars.size() <= static_cast<std::size_t>(_maxLength)) return text;
    chars.resize(static_cast<std::size_t>(_maxLength));
    return utf32ToUtf8(chars);
}

void EditBox::setText(const std::string& text) {
    _text = cut(text);
    refreshLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    refreshLabels();
}

void EditBox::setMaxLength(int maxLength) {
    _maxLength = maxLength;
    // A lower limit shortens the present text at once; raising it later does not bring the lost
    // characters back. The delegate is not told.
    _text = cut(_text);
    refreshLabels();
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    refreshLabels();
}

void EditBox::setFontName(const std::string& name) {
    _fontName = name;
    // The labels must exist by now: the font setters use them directly, without the check that
    // refreshLabels makes. The name is shared, while sizes and colours are kept apart for text and
    // placeholder.
    _label->setSystemFontName(name);
    _placeHolderLabel->setSystemFontName(name);
}

void EditBox::setFontSize(float size) {
    _fontSize = size;
    _label->setSystemFontSize(size);
}

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    _label->setTextColor(color);
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderColor = color;
    _placeHolderLabel->setTextColor(color);
}

void EditBox::setPlaceholderFontSize(float size) {
    _placeholderFontSize = size;
    _placeHolderLabel->setSystemFontSize(size);
}

std::string EditBox::getShownText() const {
    if (_text.empty()) return _placeHolder;
    // Stars are counted from the decoded text, so a two-byte character gives one star, not two.
    if (_inputFlag == InputFlag::PASSWORD) return std::string(utf8ToUtf32(_text).size(), '*');
    return _text;
}

void EditBox::refreshLabels() {
    if (!_label) return;
    _label->setTextColor(_fontColor);
    _placeHolderLabel->setTextColor(_placeholderColor);
    // getShownText gives the placeholder while the text is empty, so that case is handled here to
    // keep the placeholder out of the text label.
    _label->setString(_text.empty() ? std::string() : getShownText());
    _placeHolderLabel->setString(_placeHolder);
    _label->setVisible(!_text.empty());
    _placeHolderLabel->setVisible(_text.empty());
}

void EditBox::openKeyboard() {
    if (_editing) return;
    _editing = true;
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!_editing) return;
    // The delegate may release the box in the first call, and the second still needs it.
    RefPtr<EditBox> keep(this);
    // Cleared before the delegate hears of it, so a closeKeyboard call made from the callback
    // returns at once instead of ending the editing twice.
    _editing = false;
    if (_delegate) {
        _delegate->editBoxEditingDidEndWithAction(this, EditBoxDelegate::EditBoxEndAction::RETURN);
        _delegate->editBoxReturn(this);
    }
}

// Filters first, then joins and cuts. In NUMERIC mode with a limit of 4 and "12" present, typing
// "3a45" leaves "345", which joins to "12345" and is cut to "1234".
void EditBox::insertText(const std::string& text) {
    if (!_editing) return;
    std::u32string typed;
    for (char32_t c : utf8ToUtf32(text)) {
        if (accepts(_inputMode, c)) typed.push_back(c);
    }
    if (typed.empty()) return;
    const std::string before = _text;
    _text = cut(_text + utf32ToUtf8(typed));
    // Typing into a full field changes nothing, so the delegate gets no event for it.
    if (_text == before) return;
    refreshLabels();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::releaseUpEvent() {
    // The base handler or the delegate's begin call may drop the last outside reference while this
    // method is still running.
    RefPtr<EditBox> keep(this);
    Widget::releaseUpEvent();
    openKeyboard();
}

void EditBox::showBackground(Node* shown) {
    for (Scale9Sprite* bg : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (bg) bg->setVisible(bg == shown);
    }
}

void EditBox::onPressStateChangedToNormal() { showBackground(_normal.get()); }

// A missing pressed or disabled background falls back to the normal one, which create insists on.
void EditBox::onPressStateChangedToPressed() { showBackground(_pressed ? _pressed.get() : _normal.get()); }

void EditBox::onPressStateChangedToDisabled() { showBackground(_disabled ? _disabled.get() : _normal.get()); }

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    const Size size = getContentSize();
    for (Scale9Sprite* bg : {_normal.get(), _pressed.get(), _disabled.get()}) {
        if (!bg) continue;
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(size.width / 2, size.height / 2);
        bg->setPreferredSize(size);
    }
    // The size can change before the labels are made. In a 200 by 40 box the backgrounds are
    // centred at (100, 20) and both labels start at (5, 20).
    if (_label) {
        _label->setPosition(kPadding, size.height / 2);
        _placeHolderLabel->setPosition(kPadding, size.height / 2);
        _label->setDimensions(0, 0);
    }
}

Widget* EditBox::createCloneInstance() const {
    log("EditBox: text fields are not cloned");
    return nullptr;
}

}  // namespace ui
}  // namespace engine
