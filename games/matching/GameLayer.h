#pragma once
// The screen on which one level of the tile-matching game is played: the
// board, the countdown bar with its three stars, the hint, reshuffle and
// bomb props with their buy buttons, and the pause button. Made by the level
// map (or by the result panel for the next level) and added to the map's
// scene under the name "enterGame"; the result panel is added over it when
// the level ends. The rules are the TileRun's; the layer forwards taps and
// buttons to it and shows what it returns.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/matching/TileBoardView.h"
#include "games/matching/TileRun.h"

namespace engine {
class Label;
class MenuItem;
class ProgressTimer;
}  // namespace engine

namespace matching {

class GameLayer : public engine::Layer {
public:
    static constexpr char kName[] = "enterGame";
    // Names of the props' menu items and buy buttons, and the tags of the
    // count labels and the level number.
    static constexpr char kHintName[] = "autoClear";
    static constexpr char kReshuffleName[] = "exchang";
    static constexpr char kBombName[] = "boom";
    static constexpr char kBuyHintName[] = "addTipNum";
    static constexpr char kBuyReshuffleName[] = "addChangeNum";
    static constexpr char kBuyBombName[] = "addBoomNum";
    static constexpr char kPauseName[] = "goBack";
    static constexpr int kTipLabelTag = 201;
    static constexpr int kChangeLabelTag = 202;
    static constexpr int kBoomLabelTag = 203;
    static constexpr int kLevelLabelTag = 204;
    static constexpr int kResultZ = 10;
    static constexpr int kPromptZ = 100;
    // The after-match step follows a removed pair by this much.
    static constexpr float kAfterMatchDelay = 0.2f;

    // gameType = mode, then the layer for the game data's current level.
    static GameLayer* create(int mode);
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The countdown tick, every second under the key "update".
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The props, their buy buttons and the pause.
    void autoClear();
    void exchang();
    void boom();
    void addTipNum() { buy(3); }
    void addChangeNum() { buy(2); }
    void addBoomNum() { buy(1); }
    void goBack();

    // Ends the level once: kind 1 won, 2 failed.
    void gameOver(int kind);
    bool isWin() const { return _run.board().isEmpty(); }

    const TileRun& getRun() const { return _run; }
    TileRun& getRun() { return _run; }
    const TileBoardView& getView() const { return _view; }
    int getStartLevel() const { return _startLevel; }
    engine::ProgressTimer* getBar() const { return _bar; }
    int getBuyKind() const { return _buyKind; }
    bool isTicking() const { return _ticking; }
    // After-match steps waiting for their time.
    int pendingSteps() const { return _pendingSteps; }

private:
    void initUI();
    void initMap(int level);
    void startCountdown();
    void stopCountdown();

    void handleTap(TileCell cell);
    void handleBomb(TileCell cell);
    // A removed pair: its lines, its pictures, and its own after-match step.
    void removePair(const std::vector<TileCell>& path, const std::vector<TileCell>& removed);
    void clearMatched();
    void showRescue(const Rescue& rescue);
    void showMode(const ModeStep& step);
    // A conveyor's wrap that waits for the next frame is played before any
    // other change of the pictures.
    void flushWrap();

    void buy(int kind);
    void shake(engine::Node* button);
    void refreshCount(int tag, const char* key);
    void openPrompt(engine::Node* prompt, int z);
    void onReceiveGameJewelUpdata(engine::Ref* object);
    void onReceiveGamePropNameAndId(engine::Ref* object);
    void onReceiveGameBuyJewel(engine::Ref* object);

    engine::Size _visible;
    int _startLevel = 1;
    TileRun _run;
    TileBoardView _view;
    bool _effectsOff = false;
    bool _ticked = false;
    bool _ticking = false;
    int _buyKind = 0;
    int _pendingSteps = 0;
    int _stepSerial = 0;
    bool _wrapPending = false;
    TileMoves _wrap;
    engine::ProgressTimer* _bar = nullptr;
    engine::MenuItem* _hint = nullptr;
    engine::MenuItem* _reshuffle = nullptr;
    engine::MenuItem* _bomb = nullptr;
};

}  // namespace matching
