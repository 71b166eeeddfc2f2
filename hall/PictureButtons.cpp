/*
 * Makes a picture button and moves the caller's action into its handler, so the handler owns the
 * action and drops the event arguments it receives.
 */
#include "hall/PictureButtons.h"

#include <utility>

#include "engine/ui/Button.h"

namespace hall {

using TouchType = engine::ui::Widget::TouchEventType;

engine::ui::Button* touchButton(const std::string& normal, const std::string& pressed, std::function<void()> action) {
    auto* button = engine::ui::Button::create(normal, pressed);
    if (button)
        button->addTouchEventListener([action = std::move(action)](engine::Ref*, TouchType type) {
            // The handler also hears the other touch phases; only the end runs the action.
            if (type == TouchType::ENDED) action();
        });
    return button;
}

engine::ui::Button* clickButton(const std::string& normal, const std::string& pressed, std::function<void()> action) {
    auto* button = engine::ui::Button::create(normal, pressed);
    if (button) button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    return button;
}

}  // namespace hall
