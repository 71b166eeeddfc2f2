#pragma once
// The sliding puzzle's game layer: the board of N x N cells (N from
// "hr_which_game"), the clock, the best time, the step counter, the back
// button and the back key's quit prompt. Its origin is the board's lower-
// left corner, at (25, 220) on the screen.
//
// A touch that starts on the board slides tiles when it ends: the rules
// (sliding::readGesture, HRBoard::move) decide which; the layer shows the
// result on its cells, plays its sound, counts the step and colours the
// numbers on their goal cells gold. A solved board stops the clock, stores
// the times and 1 s later unlocks the next level and shows the result
// screen (HRWinLayer); from the solve until then moves, the back button and
// the back key do nothing. A level that cannot be read leaves the board
// blank: it takes no moves, and the back button and key still work.
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/sliding/HRBoard.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class HRGridItem;

class HRGameLayer : public engine::Layer {
public:
    // The quit prompt's holder, and the z-order of it and of the result.
    static constexpr int kQuitHolderTag = 99;
    static constexpr int kDialogZ = 5;

    // Playing: moves and the back keys work. Solved: the board is solved,
    // the result screen is on its way; nothing reacts. Result: the result
    // screen is up and takes every touch; the back key works again.
    enum class State { Playing, Solved, Result };

    static HRGameLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // Reads level `level` of the size's file into the cells; false, with a
    // log line, when the level or its line cannot be read (the cells stay
    // blank and the clock stops).
    bool createGrid(int level);
    // Unlocks the next level and shows the result screen.
    void gameOver();
    // Closes the quit prompt and clears its flag (the prompt's cancel).
    void closeQuitPrompt();

    int getSize() const { return _n; }
    int getLevel() const { return _level; }
    int getSeconds() const { return _seconds; }
    int getBest() const { return _best; }
    int getSteps() const { return _steps; }
    State getState() const { return _state; }
    bool isLoaded() const { return _loaded; }
    bool isQuitPromptOpen() const { return _quitPromptOpen; }
    const sliding::HRBoard& getBoard() const { return _board; }
    float getCellSize() const { return _cell; }
    HRGridItem* getItem(int column, int row) const { return _items[column][row]; }
    engine::Label* getClockLabel() const { return _clockLabel; }
    engine::Label* getBestLabel() const { return _bestLabel; }
    engine::Label* getStepsLabel() const { return _stepsLabel; }
    engine::Sprite* getClockSeconds() const { return _clockSeconds; }

private:
    void initBG();
    void updataTime(float dt);
    void udMintime();
    void checkOut();
    void backClick();
    void openQuitPrompt();
    void showShift(const sliding::ShiftResult& shift);

    engine::Size _visibleSize;
    float _side = 0;  // B
    float _cell = 0;
    int _n = sliding::kMinSize;
    int _level = 0;
    sliding::HRBoard _board;
    HRGridItem* _items[sliding::kMaxSize][sliding::kMaxSize] = {};
    int _seconds = 0;
    int _best = 0;
    int _steps = 0;
    engine::Label* _clockLabel = nullptr;
    engine::Sprite* _clockSeconds = nullptr;
    engine::Label* _bestLabel = nullptr;
    engine::Label* _stepsLabel = nullptr;
    engine::Vec2 _touchStart;
    engine::Vec2 _touchEnd;
    bool _effectsOff = false;
    bool _loaded = false;
    bool _quitPromptOpen = false;
    State _state = State::Playing;
};
