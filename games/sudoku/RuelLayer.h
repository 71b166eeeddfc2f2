#pragma once
// The sudoku rules page over the play screen: the rules picture with a button
// that raises "backStepL" (the play screen's clock runs again) and removes
// the page. It takes every touch while it is open, so nothing is played on
// the stopped clock.
#include "engine/scene/Layer.h"

class RuelLayer : public engine::Layer {
public:
    static RuelLayer* create();
    bool init() override;
    // Claims every touch that reaches the page.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The page's button.
    void close();
};
