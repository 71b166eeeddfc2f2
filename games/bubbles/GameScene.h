#pragma once
// The bubble shooter's one scene, pushed over the hall: the background layout
// with its dragon, the board (BubbleLayer), the HUD (PropLayer), the back key
// and the game's end. It loads "bubbles.plist", plays the music and shows
// the banner while it is on screen; the game reads no sound setting.
#include "engine/base/Geometry.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Scene.h"

namespace engine {
class Event;
}
class BubbleLayer;
class PropLayer;

class GameScene : public engine::Scene {
public:
    static GameScene* create();
    // False when the sheet or a layout cannot be loaded.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The game's end: final (a bubble reached the dead line) shows the
    // result, otherwise (the clock ran out) the time-out dialog. The scene is
    // paused under the dialog.
    void gameOver(bool final);
    void setCannonAngle(const engine::Vec2& point);
    void bombBubble();
    void colorBubble();
    // Pause (button or back key): the scene pauses under a pause dialog.
    void openPause();
    void mPause();
    void mResume();
    // flag 0 pauses, 1 resumes the node's schedules, actions and listeners
    // (when it is running), then those of its children, recursively.
    static void operateAllSchedulerAndActions(engine::Node* node, int flag);

    BubbleLayer* getBubbleLayer() const { return _bubbleLayer; }
    PropLayer* getPropLayer() const { return _propLayer; }
    engine::Node* getBackground() const { return _background; }

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    BubbleLayer* _bubbleLayer = nullptr;
    PropLayer* _propLayer = nullptr;
    engine::Node* _background = nullptr;
    bool _ended = false;  // a game-over dialog is up
};
