/*
 * Builds on the common check button by flipping the selection on each release inside the box and
 * then calling the listener with the new state.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene/Make.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create() {
    return makeWith<CheckBox>([](CheckBox* c) { return c->AbstractCheckButton::init(); });
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    return create(background, "", cross, "", "", type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    return makeWith<CheckBox>([&](CheckBox* c) {
        return c->init(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    });
}

void CheckBox::releaseUpEvent() {
    // The base handler or the listener may drop the last outside reference, and this object is
    // still used after the base call.
    RefPtr<CheckBox> keep(this);
    AbstractCheckButton::releaseUpEvent();
    setSelected(!isSelected());
    if (_callback) {
        // A copy is called, so a listener that sets another one through addEventListener does not
        // destroy the function while it runs.
        ccCheckBoxCallback callback = _callback;
        callback(this, isSelected() ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

Widget* CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copySpecialProperties(const Widget* model) {
    AbstractCheckButton::copySpecialProperties(model);
    // A clone shares the listener, which then receives the clone as sender.
    if (auto* m = dynamic_cast<const CheckBox*>(model)) _callback = m->_callback;
}

}  // namespace ui
}  // namespace engine
