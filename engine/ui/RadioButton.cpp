/*
 * A click reaches releaseUpEvent, which hands the choice to the group's select(), or marks the
 * button itself when it has no group. select() switches the group from one button to another and,
 * when asked to, sends the events in a fixed order. Button and group point at each other, so
 * adding or removing buttons and destroying the group must keep _buttons and the buttons' _group
 * in step.
 */
#include "engine/ui/RadioButton.h"

#include "engine/base/Log.h"
#include "engine/scene/Make.h"

namespace engine {
namespace ui {

RadioButton* RadioButton::create() {
    return makeWith<RadioButton>([](RadioButton* r) { return r->AbstractCheckButton::init(); });
}

RadioButton* RadioButton::create(const std::string& background, const std::string& cross, TextureResType type) {
    return create(background, "", cross, "", "", type);
}

RadioButton* RadioButton::create(const std::string& background, const std::string& backgroundSelected,
                                 const std::string& cross, const std::string& backgroundDisabled,
                                 const std::string& crossDisabled, TextureResType type) {
    return makeWith<RadioButton>([&](RadioButton* r) {
        return r->init(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    });
}

void RadioButton::notify(EventType type) {
    if (!_callback) return;
    // Calls a copy, so a listener that replaces the callback does not destroy the function being
    // run.
    ccRadioButtonCallback callback = _callback;
    callback(this, type);
}

void RadioButton::releaseUpEvent() {
    // Listeners called below may drop the last other reference to this button.
    RefPtr<RadioButton> keep(this);
    AbstractCheckButton::releaseUpEvent();
    // A button that is already selected stays so when clicked, and no event is sent from here.
    if (isSelected()) return;
    if (_group) {
        _group->select(this, true);
    } else {
        setSelected(true);
        notify(EventType::SELECTED);
    }
}

Widget* RadioButton::createCloneInstance() const { return RadioButton::create(); }

void RadioButton::copySpecialProperties(const Widget* model) {
    AbstractCheckButton::copySpecialProperties(model);
    // The group is not copied; a clone belongs to none until it is added to one.
    if (auto* m = dynamic_cast<const RadioButton*>(model)) _callback = m->_callback;
}

// --- the group -----------------------------------------------------------------------

RadioButtonGroup* RadioButtonGroup::create() {
    return makeWith<RadioButtonGroup>([](RadioButtonGroup* g) { return g->init(); });
}

RadioButtonGroup::~RadioButtonGroup() {
    // Buttons can outlive the group, so their pointers to it are cleared.
    for (RadioButton* b : _buttons) b->_group = nullptr;
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button || _buttons.contains(button)) return;
    // A button belongs to one group at a time; leaving the old one may make that group select its
    // first remaining button.
    if (button->_group) button->_group->removeRadioButton(button);
    _buttons.pushBack(button);
    button->_group = this;
    if (button->isSelected() && _selected != button) {
        select(button, false);
    } else if (!_allowedNoSelection && !_selected) {
        select(button, false);
    }
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    const long index = _buttons.getIndex(button);
    if (index < 0) return;
    RefPtr<RadioButton> keep(button);
    button->_group = nullptr;
    _buttons.erase(static_cast<std::size_t>(index));
    if (_selected == button) {
        // Cleared first so select() does not deselect the removed button. With A, B and C in the
        // group and A selected, removing A selects B without events, unless no selection is
        // allowed.
        _selected = nullptr;
        if (!_allowedNoSelection && !_buttons.empty()) select(_buttons.at(0), false);
    }
}

void RadioButtonGroup::removeAllRadioButtons() {
    for (RadioButton* b : _buttons) b->_group = nullptr;
    _buttons.clear();
    _selected = nullptr;
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _buttons.size()) return nullptr;
    return _buttons.at(static_cast<std::size_t>(index));
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    return _selected ? static_cast<int>(_buttons.getIndex(_selected)) : -1;
}

void RadioButtonGroup::setSelectedButton(int index) {
    RadioButton* b = getRadioButtonByIndex(index);
    if (!b) {
        log("RadioButtonGroup: no button %d", index);
        return;
    }
    select(b, true);
}

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
    if (_buttons.contains(button)) select(button, true);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(int index) {
    if (RadioButton* b = getRadioButtonByIndex(index)) select(b, false);
}

void RadioButtonGroup::setSelectedButtonWithoutEvent(RadioButton* button) {
    if (_buttons.contains(button)) select(button, false);
}

void RadioButtonGroup::select(RadioButton* button, bool notify) {
    // Selecting the same button again sends no events. Callers must pass a real button, since it
    // is used below without a null check.
    if (button == _selected) return;
    RefPtr<RadioButtonGroup> keep(this);
    RadioButton* previous = _selected;
    // Changed before the listeners run, so getSelectedButtonIndex already gives the new index to
    // them. The order is UNSELECTED from the old button, SELECTED from the new one, then
    // SELECT_CHANGED from the group.
    _selected = button;
    if (previous) {
        previous->setSelected(false);
        if (notify) previous->notify(RadioButton::EventType::UNSELECTED);
    }
    button->setSelected(true);
    if (!notify) return;
    button->notify(RadioButton::EventType::SELECTED);
    if (_callback) {
        ccRadioButtonGroupCallback callback = _callback;
        callback(button, getSelectedButtonIndex(), EventType::SELECT_CHANGED);
    }
}

Widget* RadioButtonGroup::createCloneInstance() const { return RadioButtonGroup::create(); }

}  // namespace ui
}  // namespace engine
