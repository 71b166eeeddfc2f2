#pragma once
// The bubble shooter's play field: the board of bubbles hanging from the top,
// the loaded bubble on the launcher and the waiting one beside it. A drag
// aims (with a dotted guide), a release shoots; the layer plays each step of
// the shot that its BubbleBoard computes (flight, snap with nudges, pops or
// the bomb, falls, the level clear) and calls the scene and the HUD as the
// shot goes. Each cell holds a reference to its bubble's sprite.
//
// A release shoots or swaps only while the layer is idle: no bubble in
// flight, snapping, jumping onto the launcher or swapping, no level-clear
// animation and no game over. The touch listener is also switched off and on
// at the moments of the game's own rhythm (a flight, the fly-in of a layout,
// the end of a fade), which decides when a touch is heard at all.
#include <string>

#include "engine/anim/ArmatureAnimation.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "games/bubbles/Bubble.h"
#include "games/bubbles/BubbleBoard.h"

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine
class GameScene;
class PropLayer;

class BubbleLayer : public engine::Layer {
public:
    static BubbleLayer* create();
    bool init() override;
    // The flight, once a frame while a bubble flies (30 points a frame; the
    // frame time is not used).
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Vec2 getReal() const { return _shot.real; }
    void setReal(const engine::Vec2& real) { _shot.real = real; }
    int getLevel() const { return _level; }
    void setLevel(int level) { _level = level; }

    // Props: turn the loaded bubble into a colour bubble or a bomb. Only the
    // loaded bubble at rest, only while the prop's count exceeds the props of
    // that kind already on the two bubbles; the count drops at the shot.
    bool colorBubble();
    bool bombBubble();

    void setDisable();
    void setEnable();
    bool isTouchEnabled() const;

    // No flight, snap, jump, swap, level-clear animation or game over.
    bool isIdle() const;
    bool isPassing() const { return _passing; }
    bool isGameOver() const { return _over; }

    const bubbles::BubbleBoard& getBoard() const { return _cells; }
    // Shows `board` in place of the current one, each bubble resting in its
    // cell at once (no fly-in): a game that starts from a given board.
    void showBoard(const bubbles::BubbleBoard& board);
    Bubble* getBubble(int row, int column) const;
    Bubble* getReady() const { return _ready.get(); }
    Bubble* getWait() const { return _wait.get(); }

    // A bubble of a random colour (rand() % 7 + 1).
    static Bubble* randomPaoPao();

private:
    bool isResting() const;
    GameScene* scene() const;
    PropLayer* hud() const;

    void initTheBoard(int layout);
    void initBubbleAction(Bubble* bubble, const bubbles::BubbleCell& cell);
    void removeGuide();
    void auxiliaryLine(const engine::Vec2& real);
    void setReadyAngle(const engine::Vec2& touch);
    void onTouch(const engine::Vec2& point);
    void correctReadyPosition();
    void readyAction(const bubbles::BubbleCell& cell);
    engine::RefPtr<Bubble> takeBubble(const bubbles::BubbleCell& cell);
    void popEffect(Bubble* bubble, float fade, bool enableAtEnd);
    void bubbleAction(Bubble* bubble, float fade);
    void downBubbleAction(Bubble* bubble);
    void startLevelClear();
    void movementPassCallBack(engine::Armature* armature, engine::MovementEventType type, const std::string& name);
    void nextLayout();
    void changeWaitToReady();
    void jumpActionCallBack();
    void throwBallAction();
    void swapBubble();
    bool armLoaded(int type, int count);

    bubbles::BubbleBoard _cells;
    engine::RefPtr<Bubble> _board[bubbles::kRows][bubbles::kColumns];
    engine::RefPtr<Bubble> _wait;
    engine::RefPtr<Bubble> _ready;
    bubbles::BubbleShot _shot;
    engine::EventListenerTouchOneByOne* _listener = nullptr;
    int _level = 0;
    bool _passing = false;
    // What keeps the layer from being idle.
    bool _flying = false;
    bool _snapping = false;
    bool _jumping = false;
    bool _swapping = false;
    bool _clearing = false;  // the level-clear animation runs
    bool _over = false;
};
