#pragma once
// The classic pop-the-stars screen: one board of a level of an endless run.
// The rules live in stars::StarBoard; this layer owns the star sprites,
// forwards taps to the board and shows what each step did (floating values,
// bursts, falls), then pays the end bonus, sweeps the leftover stars and
// shows the next-level or game-over panel. It also carries the three props,
// the pause (which saves the game) and the jewel store button.
//
// From the end of a board until its result panel, board taps, props, the
// back button and the back key do nothing: the sweep must not be saved half
// done nor the bonus paid twice.
#include <array>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/stars/StarBoard.h"

namespace engine {
class Label;
class Scene;
class Sprite;
}  // namespace engine

class Star;

class StarGameLayer : public engine::Layer {
public:
    // Tags of the screen's children.
    static constexpr int kJewelLabelTag = 254;
    static constexpr int kScoreLabelTag = 255;
    static constexpr int kLevelLabelTag = 256;
    static constexpr int kMessageLabelTag = 258;
    static constexpr int kColourMenuTag = 666;
    static constexpr int kStoreTag = 1004;
    static constexpr int kPropPromptTag = 1003;
    static constexpr int kPauseTag = 1008;
    static constexpr int kBoomCountTag = 110;  // then 111 one-colour, 112 all-colour

    // Prop kinds, also their item ids.
    enum Prop { kBoom = 1, kOneColour = 2, kAllColour = 3 };

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(StarGameLayer)

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // --- the board -------------------------------------------------------
    void createStar();
    static engine::Vec2 positionOfItem(int column, int row);
    // The first star whose 54-point square (at its current position) holds
    // the layer point, else null.
    Star* pointToStar(const engine::Vec2& point) const;
    void initAllStarSelected();
    int findAllSame(int column, int row);
    void delSameStar();
    void starDown();
    bool isFinish();
    int totalStarNum() const;
    void clickDelect(int n);
    void addEffect(int n);
    void runBoom(const engine::Vec2& point);
    void runStick();
    static int getScoreByLevel(int level);
    void starSpecialEffect(Star* star, const engine::Vec2& position, engine::Node* parent, int count);

    // --- the screen ------------------------------------------------------
    void retentionData();  // saves level, score and board; "isArchive" = true
    void backClick();
    void storeBut();
    void popFinishStar(int a);
    void rewardMove(int bonus);
    void selectUI(float dt);
    void nextGame(float dt);
    void againGame();
    void closeGame();

    // --- the props -------------------------------------------------------
    void props_boom();
    void props_trans();
    void props_stick();
    void runTrans(const engine::Vec2& point);
    void colorButton(engine::Ref* sender);
    void backClickCallBack(engine::Ref* sender);
    void onReceiveHeartBeat(engine::Ref* object);

    // --- what tests read ---------------------------------------------------
    const stars::StarBoard& board() const { return _board; }
    Star* starAt(int column, int row) const;
    bool isBoomArmed() const { return _boomArmed; }
    bool isOneColourArmed() const { return _oneColourArmed; }
    bool isColourMenuOpen() const { return _colourMenuOpen; }
    bool isPauseOpen() const { return _pauseOpen; }
    bool isTargetReached() const { return _targetReached; }
    bool isSweeping() const { return _sweeping; }
    bool isBoardEnded() const { return _boardEnded; }
    int getStarsLeft() const { return _starsLeft; }
    int getGroupSize() const { return _groupSize; }
    static int propCount(int prop);
    static bool isResultShown();
    static bool isStoreOpen();

private:
    void buildLayout();
    void buildProps();
    bool readArchive();
    void placeSprites();
    void applyMoves(const std::vector<stars::StarMove>& moves);
    void takeSprite(const stars::StarCell& cell, int particles);
    void setScore();
    void setMessage(const std::string& text);
    void endOfBoard();
    void endTestAfterProp();
    void startSweep();
    void updataBonusNum(float dt);
    void updataMusciTime(float dt);
    void nextLevel();
    void gameOver();
    engine::Layer* addOverlay();
    void pauseMusicFor(const char* effect, float interval);
    void setPropCount(int prop, int count, bool flush);
    void openPropPrompt(int prop);
    void openPause();

    stars::StarBoard _board;
    std::array<std::array<Star*, stars::kRows>, stars::kColumns> _stars{};
    engine::Size _visible;
    bool _boomArmed = false;
    bool _oneColourArmed = false;
    bool _colourMenuOpen = false;
    bool _pauseOpen = false;
    bool _targetReached = false;
    bool _sweeping = false;
    bool _boardEnded = false;
    float _sweepTimer = 0;
    int _sweepCountdown = 10;
    int _starsLeft = 0;
    int _groupSize = 0;
    engine::Vec2 _lastTouch;
    int _tickCounter = 0;
    int _bonusDelay = 1;
    engine::Label* _scoreLabel = nullptr;
    engine::Label* _messageLabel = nullptr;
    engine::Label* _jewelLabel = nullptr;
};
