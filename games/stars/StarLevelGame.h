#pragma once
// The pop-the-stars level mode: one of the 75 built-in boards, chosen by
// "star_at_present_level". A tap removes a group of three or more for 5·n²;
// the board is won when cleared and lost when stars remain but no group of
// three is left. A win stores the level's score, moves "star_at_present_level"
// on and raises "max_level"; then the win, game-over or (after level 75) the
// completion panel shows. No props, no end bonus, no sweep.
//
// The rules live in stars::StarBoard; this layer owns the star nodes, keeps
// them in step with the board and shows the feedback. From the moment the
// board is finished, taps, the back button and the back key do nothing but
// close the jewel store.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/stars/StarBoard.h"

namespace engine {
class Label;
class Scene;
class Sprite;
}  // namespace engine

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
    engine::Sprite* pointToStar(const engine::Vec2& point) const;
    void delSameStar(const stars::Removal& removal);
    void clickDelect(int n);
    void addEffect(int n);
    void starSpecialEffect(int colour, const engine::Vec2& position, engine::Node* parent, int count);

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
    const stars::StarBoard& getBoard() const { return _board; }
    engine::Sprite* starAt(int column, int row) const;
    Result getResult() const { return _result; }
    bool isPauseOpen() const { return _pauseOpen; }
    bool isBoardOver() const { return _boardOver; }

private:
    void initLayout();
    void openPause();
    void playEffectMusic(float dt);
    void updataMusciTime(float dt);
    void createTear(float dt);
    void startResultMusic(const char* effect, float interval);
    engine::Node* addOverlay();
    engine::Sprite* addPicture(engine::Node* parent, const char* file, const engine::Vec2& at, float scale = 0.75f);
    void addScore(engine::Node* parent, const engine::Vec2& at);
    void addButton(engine::Node* parent, const char* normal, const char* pressed, const engine::Vec2& at,
                   void (StarLevelGame::*action)(), float scale = 0.75f);
    void againGame();
    void backToMap();
    void nextGame();

    engine::Size _visibleSize;
    stars::StarBoard _board;
    engine::Sprite* _stars[stars::kColumns][stars::kRows] = {};
    int _currentLevel = 1;
    int _groupSize = 0;
    int _tickCounter = 0;
    int _musicCountdown = 5;
    engine::Vec2 _lastTouch;
    bool _pauseOpen = false;
    bool _storeOpen = false;
    bool _boardOver = false;  // finished: no more play, only the result panel
    Result _result = Result::None;
    bool _effectsOff = false;
    bool _musicOff = false;
};
