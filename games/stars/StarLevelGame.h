#pragma once
// The pop-the-stars level mode: one of the 75 built-in boards, chosen by
// "star_at_present_level". A tap removes a group of three or more for 5·n²;
// the board is won when cleared and lost when stars remain but no group of
// three is left. A win stores the level's score, moves "star_at_present_level"
// on and raises "max_level"; then the win, game-over or (after level 75) the
// completion panel shows. No props, no end bonus, no sweep.
//
// The rules live in stars::StarRun, as on the classic screen; this layer
// forwards taps to it, draws the board through its stars::StarBoardView and
// shows the result. From the moment the board is finished, taps, the back
// button and the back key do nothing but close the jewel store.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/stars/StarBoardView.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarRun.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine
class Star;

class StarLevelGame : public engine::Layer {
public:
    // Tags of the layout and the dialogs over it.
    static constexpr int kJewelCountTag = 254;
    static constexpr int kScoreTag = 255;
    static constexpr int kLevelNumberTag = 256;
    static constexpr int kMessageTag = 258;
    static constexpr int kStoreTag = 1004;
    static constexpr int kPauseTag = 1008;
    static constexpr int kOverlayTag = 1100;

    enum class Result { None, Won, Lost, Completed };

    static engine::Scene* createScene();
    static StarLevelGame* create();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // Board operations on the star nodes.
    Star* pointToStar(const engine::Vec2& point) const;
    void delSameStar(const stars::Removal& removal);
    void clickDelect(int n);
    void addEffect(int n);

    // The back button: opens the pause panel.
    void backClick();
    // The store button: opens the jewel store.
    void storeBut();

    // End of the board: stores a win, then shows its panel.
    void selectUI();
    void nextLevel();
    void gameOver();
    void openGame();

    int getCurrentLevel() const { return _currentLevel; }
    const stars::StarBoard& getBoard() const { return _run.board(); }
    Star* starAt(int column, int row) const { return _view.at(column, row); }
    Result getResult() const { return _result; }
    bool isPauseOpen() const { return _pauseOpen; }
    // Finished: no more play, only the result panel.
    bool isBoardOver() const { return _run.isEnded(); }

private:
    void initLayout();
    void openPause();
    void updataMusciTime(float dt);
    void createTear(float dt);
    void startResultMusic(const char* effect, float interval);
    engine::Sprite* addPicture(engine::Node* parent, const char* file, const engine::Vec2& at, float scale = 0.75f);
    void addScore(engine::Node* parent, const engine::Vec2& at);
    void addButton(engine::Node* parent, const char* normal, const char* pressed, const engine::Vec2& at,
                   void (StarLevelGame::*action)(), float scale = 0.75f);
    void againGame();
    void backToMap();
    void nextGame();

    engine::Size _visibleSize;
    int _currentLevel = 1;  // before _run, which plays on it
    stars::StarRun _run{stars::StarMode::Level, _currentLevel, stars::grade};
    stars::StarBoardView _view{this};
    int _groupSize = 0;
    int _tickCounter = 0;
    int _musicCountdown = 5;
    engine::Vec2 _lastTouch;
    bool _pauseOpen = false;
    bool _storeOpen = false;
    Result _result = Result::None;
    bool _effectsOff = false;
    bool _musicOff = false;
};
