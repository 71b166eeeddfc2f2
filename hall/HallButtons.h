#pragma once
// The hall's ten game buttons (in "Panel_1" of "Node_1.csb") and what each
// one opens: a game scene pushed over the hall, a game scene that replaces
// the hall, or a game-select panel added to the hall.
#include <string>
#include <vector>

namespace hall {

struct HallButton {
    enum class Action { PushScene, ReplaceScene, OpenPanel };
    std::string button;  // widget name
    Action action;
    std::string target;  // a hall::scenes or hall::panels name (hall/GameNames.h)
};

const std::vector<HallButton>& hallButtons();

// The names of the panels the hall opens; the back key closes any of them.
const std::vector<std::string>& panelNames();

}  // namespace hall
