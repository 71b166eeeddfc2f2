#pragma once
// The sudoku play screen: one level of the variant in "su_WhichGame", the
// level in "present_level". The board, a number pad, the pencil ("sign")
// mode with its yes and cancel, the hint button and its counter, the rules
// page, the clock and the level number; the back key opens the quit prompt.
// Every change of a cell saves the board, so that the level can be
// continued; a finished board records the times and shows the result screen.
//
// The rules live in the variant's store (its SuduBoard) and sudoku::SuduPlay;
// this layer owns the nodes, forwards input and shows what they return.
// The three custom events it listens to ("backStepL", "ud_used_time",
// "ud_continue_num") and its four notifications are registered while it is
// on screen only.
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/sudoku/SuduBoardView.h"
#include "games/sudoku/SuduPlay.h"
#include "games/sudoku/SuduRules.h"

namespace engine {
class EventListenerCustom;
class Label;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine
class SuduStore;

class SuduGameScene : public engine::Layer {
public:
    static constexpr int kQuitPromptTag = 1002;
    static constexpr int kHintPromptTag = 1003;
    static constexpr int kRulesTag = 1004;
    static constexpr int kSignTipTag = 555;
    static constexpr int kHintCounterTag = 1120;
    static constexpr int kPadTag = 5200;  // + k, k = 0 (erase) … n
    static constexpr int kDialogZ = 10;
    static constexpr int kSignTipZ = 20;

    // A scene with the play screen; the level map instead (with a log line)
    // when the stored variant or level names no puzzle.
    static engine::Scene* createScene();
    static SuduGameScene* create();
    // False when the variant or the level is not one of the tables.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // The cell under a point, −1 when none (open cells only); every open
    // cell's background goes back to its normal scale.
    int get_tag(const engine::Vec2& point);
    // The pad: the sender's digit into the selected cell.
    void clickNum(engine::Ref* sender);
    void fillGrid(int k);
    // Repaints every cell (conflicts, pencils, the selected cell).
    void checkGrid();
    bool isIllegal(int r, int c) const;
    bool isFinish() const;

    void signClick();
    void yesClick();
    void cancelClick();
    void useHint();
    void ruleLayer();
    void updateGame(float dt);
    void gameEnd();
    // Elapsed and best time of the level, written on a win.
    void udTime();
    // The quit prompt's yes: the clock, then the continue value.
    void udPastTime();
    void isContinueData();

    void onSceneCallBack(engine::Ref* object);
    void onReceiveGamePropNumAndId(engine::Ref* object);
    void onReceiveGameBuyJewel(engine::Ref* object);

    const sudoku::Variant& getVariant() const { return *_variant; }
    int getLevel() const { return _level; }
    const sudoku::SuduPlay& getPlay() const { return *_play; }
    const sudoku::SuduClock& getClock() const { return _clock; }
    const SuduBoardView& getView() const { return _view; }
    engine::ui::Button* getPadButton(int k) const;
    engine::Label* getHintLabel() const { return _hintLabel; }
    engine::Label* getMinutesLabel() const { return _minutesLabel; }
    engine::Label* getSecondsLabel() const { return _secondsLabel; }
    engine::ui::Button* getSignButton() const { return _signButton; }
    engine::ui::Button* getYesButton() const { return _yesButton; }
    engine::ui::Button* getCancelButton() const { return _cancelButton; }

private:
    void initHud();
    void initPad();
    // The saved digits of a continued board; a fresh start saves the question.
    void initBoard();
    void initClock();
    void startClock();
    // After the board took an entry: the cell's digit grows, the board is
    // repainted, a finished board runs the win, and the board is saved.
    void showEntry(const sudoku::SuduPlay::Entry& entry);
    void saveBoard();
    void showSignButtons(bool signMode);
    void showSignTip();
    void removeAllByTag(int tag);

    engine::Size _visibleSize;
    const sudoku::Variant* _variant = nullptr;
    SuduStore* _store = nullptr;
    int _level = 0;
    int _continueValue = 0;
    std::unique_ptr<sudoku::SuduPlay> _play;
    sudoku::SuduClock _clock;
    SuduBoardView _view;
    std::vector<engine::ui::Button*> _pad;
    engine::Label* _hintLabel = nullptr;
    engine::Label* _minutesLabel = nullptr;
    engine::Label* _secondsLabel = nullptr;
    engine::ui::Button* _yesButton = nullptr;
    engine::ui::Button* _cancelButton = nullptr;
    engine::ui::Button* _signButton = nullptr;
    std::vector<engine::EventListenerCustom*> _customListeners;
};
