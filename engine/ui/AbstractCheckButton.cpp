/*
 * Holds three backgrounds and two crosses in picture slots and shows at most one from each group.
 * Selection, size and press-state changes all end in updateLook, which works out the visible pair
 * afresh from isBright, isHighlighted and _selected, so no caller needs to know the previous look.
 * Derived kinds decide when to call setSelected; nothing here reacts to a click.
 */
#include "engine/ui/AbstractCheckButton.h"

namespace engine {
namespace ui {

namespace {
constexpr int kBackgroundZ = -2, kCrossZ = -1;
}

bool AbstractCheckButton::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

bool AbstractCheckButton::init(const std::string& background, const std::string& backgroundSelected,
                               const std::string& cross, const std::string& backgroundDisabled,
                               const std::string& crossDisabled, TextureResType type) {
    return init() && loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
}

bool AbstractCheckButton::loadTextures(const std::string& background, const std::string& backgroundSelected,
                                       const std::string& cross, const std::string& backgroundDisabled,
                                       const std::string& crossDisabled, TextureResType type) {
    struct Load {
        PictureSlot* slot;
        const std::string* file;
        int z;
    } loads[] = {{&_background, &background, kBackgroundZ},
                 {&_backgroundSelected, &backgroundSelected, kBackgroundZ},
                 {&_cross, &cross, kCrossZ},
                 {&_backgroundDisabled, &backgroundDisabled, kBackgroundZ},
                 {&_crossDisabled, &crossDisabled, kCrossZ}};
    bool ok = true;
    for (const Load& l : loads) {
        // The old node must be read before load, because afterwards the slot gives the new one and
        // the swap below could no longer name the node to replace.
        Node* old = l.slot->node();
        if (!l.slot->load(*l.file, type, "CheckButton")) {
            // One failed picture does not stop the others, so a false result can still mean that
            // some of the five were changed.
            ok = false;
            continue;
        }
        replaceProtectedChild(old, l.slot->node(), l.z);
    }
    updateContentSizeWithRenderer();
    return ok;
}

void AbstractCheckButton::setSelected(bool selected) {
    _selected = selected;
    updateLook();
}

void AbstractCheckButton::onSizeChanged() {
    Widget::onSizeChanged();
    const Size size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    for (PictureSlot* s : {&_background, &_backgroundSelected, &_cross, &_backgroundDisabled, &_crossDisabled}) {
        s->fit(size, centre);
    }
    updateLook();
}

// Each special picture falls back on its own. A selected, disabled button with a disabled cross
// but no disabled background shows the normal background under the disabled cross.
void AbstractCheckButton::updateLook() {
    const bool disabled = !isBright();
    // Disabled wins over highlighted, so the two background choices below can never both apply.
    const bool pressed = !disabled && isHighlighted();
    Node* background = _background.node();
    if (disabled && !_backgroundDisabled.empty()) background = _backgroundDisabled.node();
    if (pressed && !_backgroundSelected.empty()) background = _backgroundSelected.node();
    Node* cross = disabled && !_crossDisabled.empty() ? _crossDisabled.node() : _cross.node();
    for (PictureSlot* s : {&_background, &_backgroundSelected, &_backgroundDisabled}) {
        if (Node* n = s->node()) n->setVisible(n == background);
    }
    for (PictureSlot* s : {&_cross, &_crossDisabled}) {
        if (Node* n = s->node()) n->setVisible(_selected && n == cross);
    }
}

void AbstractCheckButton::onPressStateChangedToNormal() { updateLook(); }
void AbstractCheckButton::onPressStateChangedToPressed() { updateLook(); }
void AbstractCheckButton::onPressStateChangedToDisabled() { updateLook(); }

void AbstractCheckButton::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const AbstractCheckButton*>(model);
    if (!m) return;
    // A single type is passed for all five files, as in loadTextures itself, so the background's
    // type stands for the rest.
    loadTextures(m->_background.file(), m->_backgroundSelected.file(), m->_cross.file(),
                 m->_backgroundDisabled.file(), m->_crossDisabled.file(), m->_background.type());
    setSelected(m->_selected);
}

}  // namespace ui
}  // namespace engine
