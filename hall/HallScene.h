#pragma once
// The lobby: ten game buttons from "Node_1.csb" (scaled 0.75). Building it
// also prepares the program (search paths, sound preloads, the games' hall
// steps, the sudoku progress floor, the first-run gifts; see
// HallPreparation.h). Six buttons open a game-select panel over the hall,
// four open a game at once (see HallButtons.h). The back key closes the
// open panels, or with none open hands the key to the host.
//
// Every way back to the lobby replaces the running scene with a new one:
//     Director::getInstance()->replaceScene(HallScene::createScene());
#include "engine/scene/Scene.h"

namespace hall {
struct HallButton;
}

class HallScene : public engine::Scene {
public:
    static HallScene* create();
    static engine::Scene* createScene();

    bool init() override;
    // Loads the layout and binds its buttons; false (with a log line) when
    // the layout is missing, which leaves a hall without buttons.
    bool initHallBg();
    void eventListenerKeybord();

private:
    void onHallButton(const hall::HallButton& button);
    void onBackKey();
};
