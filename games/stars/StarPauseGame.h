#pragma once
// The pause panel of both pop-the-stars modes: continue (drops the classic
// save and closes), exit (to the hall from the classic mode, to the level map
// from the level mode, by "which_picture") and a music toggle. It swallows
// every touch so nothing beneath it reacts.
#include "engine/scene/Layer.h"

namespace engine {
class MenuItemToggle;
class Sprite;
}  // namespace engine

class StarPauseGame : public engine::Layer {
public:
    static StarPauseGame* create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The buttons' actions.
    void continueGame();
    void exitGame();
    void musicToggled();

    int getWhichPicture() const { return _whichPicture; }
    engine::Sprite* getBackground() const { return _bg; }
    engine::MenuItemToggle* getMusicToggle() const { return _music; }

private:
    int _whichPicture = 1;
    engine::Sprite* _bg = nullptr;
    engine::MenuItemToggle* _music = nullptr;
};
