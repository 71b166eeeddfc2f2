#pragma once
// A check box: a click toggles it and then tells its listener SELECTED or
// UNSELECTED.
//     auto* box = CheckBox::create("box.png", "tick.png");
#include <functional>
#include <string>

#include "engine/ui/AbstractCheckButton.h"

namespace engine {
namespace ui {

class CheckBox : public AbstractCheckButton {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);

    void addEventListener(const ccCheckBoxCallback& callback) { _callback = callback; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void releaseUpEvent() override;

private:
    ccCheckBoxCallback _callback;
};

}  // namespace ui
}  // namespace engine
