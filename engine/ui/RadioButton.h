#pragma once
// Radio buttons and the group that keeps one of them selected.
//
// A RadioButton selects itself when clicked (a click on a selected one does
// nothing) and tells its listener SELECTED; deselected by its group it tells
// UNSELECTED. A RadioButtonGroup (a widget that need not hold the buttons
// as children) deselects the others whenever one is selected, and reports
// the selected button and its index. Unless no selection is allowed, the
// first button added becomes the selected one.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/AbstractCheckButton.h"

namespace engine {
namespace ui {

class RadioButtonGroup;

class RadioButton : public AbstractCheckButton {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccRadioButtonCallback = std::function<void(RadioButton*, EventType)>;

    static RadioButton* create();
    static RadioButton* create(const std::string& background, const std::string& cross,
                               TextureResType type = TextureResType::LOCAL);
    static RadioButton* create(const std::string& background, const std::string& backgroundSelected,
                               const std::string& cross, const std::string& backgroundDisabled,
                               const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);

    void addEventListener(const ccRadioButtonCallback& callback) { _callback = callback; }
    RadioButtonGroup* getGroup() const { return _group; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void releaseUpEvent() override;

private:
    friend class RadioButtonGroup;
    void notify(EventType type);

    ccRadioButtonCallback _callback;
    RadioButtonGroup* _group = nullptr;  // the group holds the button
};

class RadioButtonGroup : public Widget {
public:
    enum class EventType { SELECT_CHANGED };
    using ccRadioButtonGroupCallback = std::function<void(RadioButton*, int index, EventType)>;

    static RadioButtonGroup* create();
    ~RadioButtonGroup() override;

    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    void removeAllRadioButtons();
    std::size_t getNumberOfRadioButtons() const { return _buttons.size(); }
    RadioButton* getRadioButtonByIndex(int index) const;
    // -1 when none is selected.
    int getSelectedButtonIndex() const;
    // Out-of-range indexes are ignored.
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    void setSelectedButtonWithoutEvent(int index);
    void setSelectedButtonWithoutEvent(RadioButton* button);
    void setAllowedNoSelection(bool allowed) { _allowedNoSelection = allowed; }
    bool isAllowedNoSelection() const { return _allowedNoSelection; }

    void addEventListener(const ccRadioButtonGroupCallback& callback) { _callback = callback; }

protected:
    Widget* createCloneInstance() const override;

private:
    friend class RadioButton;
    void select(RadioButton* button, bool notify);

    Vector<RadioButton*> _buttons;
    RadioButton* _selected = nullptr;
    bool _allowedNoSelection = false;
    ccRadioButtonGroupCallback _callback;
};

}  // namespace ui
}  // namespace engine
