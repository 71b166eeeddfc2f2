#pragma once
// The six game-select panels as data: each panel's layout and, per mode
// button, the mode keys written (each flushed) before the game's first scene
// replaces the running one.
#include <string>
#include <vector>

namespace hall {

struct ModeWrite {
    enum class Kind {
        Int,       // an int in the settings store
        Bool,      // a bool in the settings store (value 0 or 1)
        Variable,  // a game's process-wide mode variable, not stored
    };
    Kind kind;
    std::string key;
    int value;
};

struct ModeButton {
    std::string button;             // widget name in the panel's "Panel_1"
    std::vector<ModeWrite> writes;  // in order
    std::string scene;              // a hall::scenes name (hall/GameNames.h)
    int sceneArgument = 0;          // handed to the factory
};

struct SelectPanel {
    std::string name;    // the panel's node name, a hall::panels name
    std::string layout;  // its layout file
    std::vector<ModeButton> buttons;
};

const std::vector<SelectPanel>& selectPanels();
// The panel of that name, or null.
const SelectPanel* findSelectPanel(const std::string& name);

// The sliding puzzle's and the sudoku's openers (the panels' buttons use them).
ModeButton slidingLevelButton(const std::string& button, int size);
ModeButton sudokuLevelButton(const std::string& button, int variant);

}  // namespace hall
