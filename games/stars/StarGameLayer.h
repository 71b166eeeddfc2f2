#pragma once
// The classic pop-the-stars screen: one board of a level of an endless run.
// The rules live in stars::StarRun (taps, score, target, end bonus, sweep,
// result); this layer forwards taps and props to it, shows what each step did
// through its stars::StarBoardView (floating values, bursts, falls), runs the
// sweep's clock and shows the next-level or game-over panel. It also carries
// the three props, the pause (which saves the game) and the jewel store
// button.
//
// From the end of a board until its result panel, board taps, props, the
// back button and the back key do nothing: the sweep must not be saved half
// done nor the bonus paid twice.
#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/stars/StarBoardView.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarRun.h"

namespace engine {
class Label;
class Scene;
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
    static StarGameLayer* create();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // --- the board -------------------------------------------------------
    // Deals a random board for the current level.
    void createStar();
    // The first star whose 54-point square (at its current position) holds
    // the layer point, else null.
    Star* pointToStar(const engine::Vec2& point) const;
    int totalStarNum() const { return _run.board().totalStarNum(); }
    // The feedback of the group just removed: values, bursts, falls.
    void delSameStar(const stars::Removal& removal);
    void clickDelect(int n);
    void addEffect(int n);
    void runBoom(const engine::Vec2& point);
    void runStick();

    // --- the screen ------------------------------------------------------
    void retentionData();  // saves level, score and board; "isArchive" = true
    void backClick();
    void storeBut();
    void popFinishStar();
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
    const stars::StarBoard& board() const { return _run.board(); }
    Star* starAt(int column, int row) const { return _view.at(column, row); }
    bool isBoomArmed() const { return _boomArmed; }
    bool isOneColourArmed() const { return _oneColourArmed; }
    bool isColourMenuOpen() const { return _colourMenuOpen; }
    bool isPauseOpen() const { return _pauseOpen; }
    bool isTargetReached() const { return _run.isTargetReached(); }
    bool isSweeping() const { return _sweeping; }
    bool isBoardEnded() const { return _run.isEnded(); }
    int getStarsLeft() const { return _run.end().starsLeft; }
    int getGroupSize() const { return _groupSize; }
    // The count in use of a prop kind 1 … 3 (0 for any other).
    int propCount(int prop) const;
    bool isResultShown() const { return _resultShown; }
    bool isStoreOpen() const { return _storeOpen; }

private:
    void buildLayout();
    void buildProps();
    bool readArchive();
    void setScore();
    void setMessage(const std::string& text);
    void showTargetReached();
    void endOfBoard();
    void endTestAfterProp();
    void startSweep();
    void updataBonusNum(float dt);
    void updataMusciTime(float dt);
    void nextLevel();
    void gameOver();
    void pauseMusicFor(const char* effect, float interval);
    void setPropCount(int prop, int count, bool flush);
    void openPropPrompt(int prop);
    void openPause();

    stars::StarRun _run{stars::StarMode::Classic, stars::level, stars::grade};
    stars::StarBoardView _view{this};
    engine::Size _visible;
    bool _boomArmed = false;
    bool _oneColourArmed = false;
    bool _colourMenuOpen = false;
    bool _pauseOpen = false;
    bool _storeOpen = false;    // the store button opened the store (its own close leaves this set)
    bool _resultShown = false;  // a result panel is up: the back key only closes the store
    bool _sweeping = false;
    bool _effectsOff = false;  // "yx_isSelect", read when the board is built
    bool _musicOff = false;    // "yy_isSelect", read when the board is built
    int _musicCountdown = 5;   // calls of updataMusciTime before the music resumes
    float _sweepTimer = 0;
    int _groupSize = 0;
    engine::Vec2 _lastTouch;
    int _tickCounter = 0;
    int _bonusDelay = 1;
    std::array<int, 3> _propCounts{};  // by prop kind 1 … 3, read when the board is built
    engine::Label* _scoreLabel = nullptr;
    engine::Label* _messageLabel = nullptr;
    engine::Label* _jewelLabel = nullptr;
};
