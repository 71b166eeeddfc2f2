#pragma once
// Picture buttons of the games' screens made with their action, in two of
// the ways a picture button reacts: when a touch ends on it (a touch-event
// handler acting on the end), or on a click. Null when a picture is missing.
#include <functional>
#include <string>

namespace engine::ui {
class Button;
}

namespace hall {

engine::ui::Button* touchButton(const std::string& normal, const std::string& pressed, std::function<void()> action);
engine::ui::Button* clickButton(const std::string& normal, const std::string& pressed, std::function<void()> action);

}  // namespace hall
