/*
 * Swaps between three picture slots and keeps an optional title in step with them. Size changes,
 * cap insets, the press-zoom switch and loads of the pressed or disabled picture run through
 * layoutRenderers, which fits the pictures, centres the title and calls the handler for the
 * current press state. That handler picks a picture, falling back to the normal one, and show
 * applies it. The button's natural size comes from the normal picture, or from the title when
 * there is none. The title label is made on first need, so font settings given earlier wait in
 * fields.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Make.h"

namespace engine {
namespace ui {

namespace {
constexpr int kNormalZ = -2, kPressedZ = -2, kDisabledZ = -2, kTitleZ = -1;

// Looks only at what follows the last dot and minds case: "a.b.ttf" is a font file, "a.TTF" is
// taken as a system font name. The npos test must come first, since compare throws when its start
// lies past the end.
bool isFontFile(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot != std::string::npos && (name.compare(dot, std::string::npos, ".ttf") == 0 ||
                                        name.compare(dot, std::string::npos, ".otf") == 0);
}
}  // namespace

Button* Button::create() { return makeWith<Button>([](Button* b) { return b->init(); }); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return makeWith<Button>([&](Button* b) { return b->init(normal, pressed, disabled, type); });
}

Button::Button() = default;

bool Button::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    return init() && loadTextures(normal, pressed, disabled, type);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    bool ok = loadTextureNormal(normal, type);
    // The load stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, a missing normal picture would skip the rest.
    ok = loadTexturePressed(pressed, type) && ok;
    ok = loadTextureDisabled(disabled, type) && ok;
    return ok;
}

// The child list is touched only after a successful load, so on failure the node in use stays in
// place.
bool Button::loadInto(PictureSlot& slot, const std::string& file, TextureResType type, int z) {
    Node* old = slot.node();
    if (!slot.load(file, type, "Button")) return false;
    replaceProtectedChild(old, slot.node(), z);
    return true;
}

bool Button::loadTextureNormal(const std::string& file, TextureResType type) {
    if (!loadInto(_normal, file, type, kNormalZ)) return false;
    // Only the normal picture bears on the button's natural size, so this load updates the size,
    // while the other two just lay out again.
    updateContentSizeWithRenderer();
    return true;
}

bool Button::loadTexturePressed(const std::string& file, TextureResType type) {
    if (!loadInto(_pressed, file, type, kPressedZ)) return false;
    layoutRenderers();
    return true;
}

bool Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    if (!loadInto(_disabled, file, type, kDisabledZ)) return false;
    layoutRenderers();
    return true;
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == _normal.isScale9Enabled()) return;
    for (PictureSlot* slot : {&_normal, &_pressed, &_disabled}) {
        // Changing the mode may give the slot a different node, so the old one is noted first and
        // then swapped among the children. One z serves all three because their constants are
        // equal.
        Node* old = slot->node();
        slot->setScale9Enabled(enabled);
        replaceProtectedChild(old, slot->node(), kNormalZ);
    }
    if (enabled) {
        // Without a size of its own the button takes on the present one: a 120 by 40 button stays
        // 120 by 40 when it turns nine-slice. A custom size set earlier is kept.
        if (_customSize == Size::ZERO) _customSize = getContentSize();
        _ignoreSize = false;
    }
    updateContentSizeWithRenderer();
}

void Button::setCapInsets(const Rect& capInsets) {
    for (PictureSlot* slot : {&_normal, &_pressed, &_disabled}) slot->setCapInsets(capInsets);
    layoutRenderers();
}

void Button::setPressedActionEnabled(bool enabled) {
    _pressedActionEnabled = enabled;
    layoutRenderers();
}

// A button with only a title is as large as its text, which is why setTitleText updates the size
// when there is no normal picture.
Size Button::getVirtualRendererSize() const {
    if (!_normal.empty()) return _normal.originalSize();
    if (_title) return _title->getContentSize();
    return Size::ZERO;
}

Node* Button::getVirtualRenderer() {
    if (!_normal.empty()) return _normal.node();
    return this;
}

Node* Button::getShownRenderer() const { return _shown; }

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderers();
}

void Button::layoutRenderers() {
    const Size size = getContentSize();
    const Vec2 center(size.width / 2, size.height / 2);
    for (PictureSlot* slot : {&_normal, &_pressed, &_disabled}) slot->fit(size, center);
    if (_title) _title->setPosition(center);
    // Running the handler again gives freshly loaded nodes the right visibility and scale. Bright
    // is tested before highlighted, so a disabled button never gets the pressed look.
    if (!isBright()) {
        onPressStateChangedToDisabled();
    } else if (isHighlighted()) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Button::show(Node* shown, bool zoom) {
    _shown = shown;
    for (PictureSlot* slot : {&_normal, &_pressed, &_disabled}) {
        if (Node* n = slot->node()) {
            n->setVisible(n == shown);
            // Each node goes back to scale 1 before the shown one is enlarged, so the zoom neither
            // builds up nor stays on a picture that is now hidden.
            n->setScale(1);
        }
    }
    // With the default zoom scale of 0.1 a pressed button is drawn at 1.1. The title gets the same
    // scale even when there is no picture to show.
    const float scale = zoom ? 1 + _zoomScale : 1;
    if (shown) shown->setScale(scale);
    if (_title) _title->setScale(scale);
}

void Button::onPressStateChangedToNormal() { show(_normal.node(), false); }

void Button::onPressStateChangedToPressed() {
    show(_pressed.empty() ? _normal.node() : _pressed.node(), _pressedActionEnabled);
}

void Button::onPressStateChangedToDisabled() { show(_disabled.empty() ? _normal.node() : _disabled.node(), false); }

// --- title ---------------------------------------------------------------------

void Button::updateTitle() {
    // The label is made once, from the font fields as they are now; later font changes go through
    // the setters. If it cannot be made, _title stays null and setTitleText gives up.
    if (!_title) {
        Label* label = isFontFile(_titleFontName)
                           ? Label::createWithTTF("", _titleFontName, _titleFontSize)
                           : Label::createWithSystemFont("", _titleFontName, _titleFontSize);
        if (!label) return;
        _title = label;
        addProtectedChild(label, kTitleZ);
    }
    _title->setTextColor(Color4B(_titleColor));
    const Size size = getContentSize();
    _title->setPosition(size.width / 2, size.height / 2);
}

void Button::setTitleText(const std::string& text) {
    // Empty text never creates a label, but it does clear one that exists.
    if (!_title && text.empty()) return;
    updateTitle();
    if (!_title) return;
    _title->setString(text);
    if (_normal.empty()) updateContentSizeWithRenderer();
}

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    if (!_title) return;
    // A TTF label keeps its size inside its config, so the config is read, changed and set again
    // to leave its other values as they were.
    if (_title->getLabelType() == LabelType::TTF) {
        TTFConfig config = _title->getTTFConfig();
        config.fontSize = size;
        _title->setTTFConfig(config);
    } else {
        _title->setSystemFontSize(size);
    }
}

void Button::setTitleFontName(const std::string& fontName) {
    _titleFontName = fontName;
    if (!_title) return;
    if (isFontFile(fontName)) {
        _title->setTTFConfig(TTFConfig(fontName, _titleFontSize));
    } else {
        _title->setSystemFontName(fontName);
        _title->setSystemFontSize(_titleFontSize);
    }
}

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    if (_title) _title->setTextColor(Color4B(color));
}

// --- copies --------------------------------------------------------------------

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    setScale9Enabled(m->isScale9Enabled());
    setCapInsets(m->getCapInsets());
    loadTextureNormal(m->_normal.file(), m->_normal.type());
    loadTexturePressed(m->_pressed.file(), m->_pressed.type());
    loadTextureDisabled(m->_disabled.file(), m->_disabled.type());
    // The font fields must be copied before setTitleText, because updateTitle builds the label
    // from them.
    _titleFontName = m->_titleFontName;
    _titleFontSize = m->_titleFontSize;
    _titleColor = m->_titleColor;
    if (m->_title) {
        setTitleText(m->getTitleText());
        setTitleFontName(m->_titleFontName);
        setTitleColor(m->_titleColor);
    }
    // Set straight into the fields, with no new layout; they are next read when the pressed look
    // is shown.
    _pressedActionEnabled = m->_pressedActionEnabled;
    _zoomScale = m->_zoomScale;
}

}  // namespace ui
}  // namespace engine
