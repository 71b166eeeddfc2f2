#pragma once
// The falling-block play screen, for both modes: the mode's layout, the well
// (ElsfkBackgroundBoard) in its holder "bj1", the five control buttons, the
// next piece, score and rows, the speed tiers of the endless mode, the undo
// prop, the pause dialog, and the results: the endless game over with its
// record (sent to the server when it is new), the task mode's step limit,
// offers of more steps, end bonus, stars and result screens. The rules are
// blocks::Well's and the counting blocks::EndlessGame's and
// blocks::TaskGame's; this layer forwards the controls and shows results.
//
// One end per game: once the game is over, further ends are ignored and
// nothing (controls, undo, pause, back key, a server answer) lets the well
// fall again. Every dialog holds the well (blocks::WellHolds); a resume
// restarts the fall only when nothing else holds it. Every way out, the end
// of a game and every dialog set the scheduler's time scale back to 1.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "games/blocks/ElsfkHolds.h"
#include "games/blocks/ElsfkRun.h"

namespace engine {
class EventListenerCustom;
class Scene;
}  // namespace engine

class ElsfkBackgroundBoard;
class ElsfkTetromino;

class ElsfkGamesScence : public engine::Layer {
public:
    // z-orders of the screen's dialogs.
    static constexpr int kUndoZ = 30;
    static constexpr int kPauseZ = 20;
    static constexpr int kEndlessOverZ = 30;
    static constexpr int kOfferZ = 30;
    static constexpr int kTaskResultZ = 50;
    static constexpr int kBuyJewelZ = 10;
    static constexpr int kGoBackZ = 50;
    // Item ids of the props bought over c82.
    static constexpr int kStepsItem = 1;
    static constexpr int kUndoItem = 2;

    static engine::Scene* scene();
    static ElsfkGamesScence* create();
    ~ElsfkGamesScence() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // --- controls -----------------------------------------------------------
    void rotation();
    void onDownTouch(engine::ui::Widget::TouchEventType type);
    void onSideTouch(int direction, engine::ui::Widget::TouchEventType type);
    void Blockleft();
    void Blockright();
    void blockMoveLeftRight(float dt);

    // --- the well's call-backs -------------------------------------------------
    void onAddScore(int n);
    void onNextBlock(const std::array<int, 3>& kinds);
    void onGameOver();

    // --- the endless mode ---------------------------------------------------------
    void addNum(int n);
    void addSpeed(int score);
    void SpeedNoice();

    // --- dialogs -------------------------------------------------------------------
    // The pause dialog (the "stop" button and the back key).
    void back();
    void backStepF();
    void continueDrop();
    void setBJMusic();
    void deleteMemory();

    // --- the task mode --------------------------------------------------------------
    static int levelType(int level);
    bool setStepNum();
    void addStep();
    void setStartPo();
    void setStartVi(int score);
    void setProgressBar(float value);
    void calculateNums();
    void bonusTime();
    void playSchedule();
    void NumUpdateF(float dt);
    void isVictory();
    void gameOverSucc();
    void gameOverFail();
    int gameOverStart(int score) const;

    // --- server answers -----------------------------------------------------------
    void onReceiveGamePropNameAndId(engine::Ref* object);
    void onReceiveGameBuyJewel(engine::Ref* object);

    // --- what tests read ---------------------------------------------------------------
    bool isTaskMode() const { return _task.has_value(); }
    bool isGameOver() const { return _gameOver; }
    int getScore() const;
    int getRowsTotal() const;
    int getLevel() const { return _level; }
    float getInterval() const { return _interval; }
    float getRestoreInterval() const { return _restoreInterval; }
    ElsfkBackgroundBoard* getWell() const { return _well; }
    engine::ui::Widget* getRoot() const { return _root; }
    const std::vector<engine::RefPtr<ElsfkTetromino>>& getPreview() const { return _preview; }
    const blocks::WellHolds& getHolds() const { return _holds; }
    const std::optional<blocks::TaskGame>& getTask() const { return _task; }
    // The widget of that name in the screen's layout, or null.
    engine::ui::Widget* widget(const std::string& name) const;

private:
    bool build();
    bool buildTask();
    void bindControls();
    void startGame();
    void restartInPlace();
    void addBackStepListener();
    void removeBackStepListener();
    void onBackStep();
    void holdWell(blocks::WellHolds::Hold what);
    // Sends the purchase of an item over c82; the game stays held until its
    // "n75" (or the pause dialog's "no").
    void awaitPurchase(int item);
    void releaseWell(blocks::WellHolds::Hold what);
    void endGame();
    void stopSideMove();
    void leaveTo(engine::Scene* scene);
    void showText(const std::string& name, const std::string& text) const;
    engine::ui::Widget* addDialog(const char* layout, int z);
    void closeDialog(engine::ui::Widget*& dialog);
    void taskLines(int n);
    void taskGameOver();
    void showBonusTick();
    void runStarAnimation(engine::ui::Widget* screen, int stars);
    static void bindClick(engine::ui::Widget* parent, const std::string& name, std::function<void()> action);

    ElsfkBackgroundBoard* _well = nullptr;
    engine::ui::Widget* _root = nullptr;
    engine::ui::Widget* _undoDialog = nullptr;
    engine::ui::Widget* _offerDialog = nullptr;
    engine::EventListenerCustom* _backStepListener = nullptr;
    int _cell = 20;
    float _interval = 1.0f;
    float _restoreInterval = 1.0f;
    bool _gameOver = false;
    int _direction = 0;
    float _holdTime = 0;
    std::vector<engine::RefPtr<ElsfkTetromino>> _preview;
    blocks::WellHolds _holds;
    blocks::EndlessGame _endless;
    std::optional<blocks::TaskGame> _task;
    int _awaitedItem = 0;  // the item of the purchase waiting for its answer
    int _level = 0;
    int _star1 = 0;
    int _star2 = 0;
    int _star3 = 0;
};
