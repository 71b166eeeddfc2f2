#pragma once
// The wheel game's play scene: one level (the stored "Jfcz_at_present_level")
// of pins launched onto a turning wheel. A tap flies the front pin up; 0.1 s
// later it sticks at the wheel's bottom point, unless it touches a pin
// already on, which ends the run in a hit (the revive prompt). The last pin
// wins (the success screen); the fail screen follows a declined revive.
//
// The rules of the run are wheel::JfczPlay; this scene owns the nodes (the
// layout with its wheel "main", the centre disk, the pins, their lines and
// numbers, the fan, the prompts and result screens), forwards taps and the
// wheel's tick to the play and shows what it returns. Its notifications
// ("n75", "n76", "updateGameInfo") are registered while it is on screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "games/wheel/JfczPlay.h"

namespace engine {
class DrawNode;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;
namespace ui {
class Widget;
}
}  // namespace engine

class HelloWorld : public engine::Scene {
public:
    // Nothing when the layout or a picture of the pins is missing.
    static engine::Scene* createScene();
    static HelloWorld* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // --- play ---
    bool onTouchBegan1(engine::Touch* touch, engine::Event* event);
    void mainRotate(float dt);
    // The attachment of the launch with that ticket.
    void drawL(int ticket);
    void gameOver();
    void gameOverSucc();
    void gameOverFail();

    // --- the dialogs' calls ---
    // The revive: play goes on from where the wheel stopped.
    void continueGame();
    void setHeart(const std::string& text);
    void setBJMusic();
    void setGameOverSuccMusic();
    void setGameOverFailMusic();

    // --- the result screens' buttons ---
    void backHall();
    void rect();
    void next();

    // --- server ---
    void onReceiveGamePropNameAndId(engine::Ref* object);
    void onReceiveGameBuyJewel(engine::Ref* object);
    void onReceiveGameJewelUpdata(engine::Ref* object);

    // The heart panel: the revive count and a back button.
    void heartPanel();

    // --- what tests read ---
    int getLevel() const { return _level; }
    const wheel::JfczPlay& getPlay() const { return *_play; }
    engine::ui::Widget* getLayout() const { return _layout; }
    engine::ui::Widget* getWheel() const { return _wheel; }
    const std::vector<engine::Sprite*>& getQueue() const { return _queue; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getWheelPins() const { return _wheelPins; }
    const std::vector<engine::Sprite*>& getStartPins() const { return _startPins; }
    const std::vector<engine::DrawNode*>& getLines() const { return _lines; }
    engine::Sprite* getCurrentPin() const { return _currentPin.get(); }
    engine::DrawNode* getCurrentLine() const { return _currentLine.get(); }
    engine::Label* getCentreNumber() const { return _centreNumber; }
    engine::DrawNode* getFan() const { return _fan; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }
    engine::ui::Widget* getResult() const { return _result; }

private:
    // The initialisation, also run again by a replay; `angle` is the wheel's
    // angle before the level's direction.
    bool initScene(float angle);
    void initWheel();
    void beginBallsScale();
    void addLaunchBall();
    void initWidgets();
    void mask();
    void startTick();
    void stopTick();
    engine::Sprite* makePin(int number);
    void setColors(engine::Sprite* pin, int entry);
    void setColorL(engine::DrawNode* line, engine::Sprite* pin, int entry);
    void reduceArrayE();
    void showResult(const char* layout, int z);
    void raiseMaxLevel();
    void playEffect(const char* sound);

    engine::Size _visibleSize;
    int _level = 1;
    std::unique_ptr<wheel::JfczPlay> _play;
    engine::ui::Widget* _layout = nullptr;
    engine::ui::Widget* _wheel = nullptr;
    engine::Sprite* _disk = nullptr;
    engine::Label* _centreNumber = nullptr;
    engine::DrawNode* _fan = nullptr;
    engine::ui::Widget* _result = nullptr;
    std::vector<engine::Sprite*> _queue;  // front first, children of the scene
    std::vector<engine::RefPtr<engine::Sprite>> _wheelPins;
    std::vector<engine::Sprite*> _startPins;
    std::vector<engine::DrawNode*> _lines;
    engine::RefPtr<engine::Sprite> _currentPin;
    engine::RefPtr<engine::DrawNode> _currentLine;
    // Registered once, on the scene itself: a replay enables it again.
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
};
