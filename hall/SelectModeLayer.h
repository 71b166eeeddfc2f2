#pragma once
// A game-select panel over the hall: a fully transparent layer that takes
// every touch, holding the panel layout of its name (see SelectPanels.h).
// Each mode button writes its mode keys, flushing each, then replaces the
// running scene with the game's first scene; "Button_close" removes the
// panel. The layer's node name is the panel's name, which is how the hall's
// back key finds it. A name without a panel gives an empty layer that still
// takes every touch.
#include <string>

#include "engine/scene/LayerColor.h"

namespace hall {
struct ModeButton;
}

class SelectModeLayer : public engine::LayerColor {
public:
    // Null, with a log line, when the panel's layout cannot be loaded.
    static SelectModeLayer* create(const std::string& name);

    using engine::LayerColor::init;
    bool init(const std::string& name);
    bool initHallBg(const std::string& name);

    // Stores "hr_which_game" = size, then opens the sliding puzzle's level map.
    void startHrdLevel(int size);
    // Stores "su_WhichGame" = variant, then opens the sudoku level map.
    void startSuduLevel(int variant);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    // A game that is not built logs and leaves everything as it was (no key
    // written).
    void runModeButton(const hall::ModeButton& button);
};
