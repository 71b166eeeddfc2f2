#pragma once
// What the two merge games' play layers share: the furniture beside the
// board (the jewel count, the pause button, the three prop buttons with
// their counts), the prop presses, the prop offer by the store type, the
// buy-jewels prompt, the pause panel, the quit prompt, the keys, the
// game-over panel, the music countdown, the four observers and the banner.
// The dialogs are built inside the play layer, placed at minus its position
// so that their content stands where it would on the screen; their
// blockers take only the touches that begin on the board square, so that
// the buttons beside the board stay usable.
//
// TowGameLayer (the swipe game) and CompoundLayer (the tap game) add the
// board and its touches; each gives the props' board steps and the way to
// a new game of its own.
#include <array>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "games/merge/TowLook.h"
#include "games/merge/TowProps.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine
class PromptLayer;

class TowPlayLayer : public engine::Layer {
public:
    static constexpr int kJewelLabelTag = 254;
    static constexpr int kJewelLabelZ = 2;
    static constexpr int kPropOfferTag = 1398;
    static constexpr int kBuyJewelTag = 1399;
    static constexpr int kPauseTag = 297;
    static constexpr int kGameOverTag = 666;
    static constexpr int kOfferZ = 10;
    static constexpr int kQuitZ = 15;
    static constexpr int kStoreZ = 15;
    static constexpr int kGameOverZ = 5;
    // Names of the furniture's buttons (tests find them by name).
    static constexpr const char* kBombName = "boom";
    static constexpr const char* kReorderName = "reorder";
    static constexpr const char* kUndoName = "undo";
    static constexpr const char* kPauseName = "pause";

    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // --- the props -------------------------------------------------------
    void boomClick();
    void reorderClick();
    // The undo button; userContinue is the press.
    void continueGame();
    void userContinue();

    // --- the dialogs -----------------------------------------------------
    // The prop offer for the kind of the last press without a count.
    void cnthintLayer();
    void buyJewelLayer();
    void callFun();       // pause
    void playFun();       // the pause panel's continue and close
    void resetGameFun();  // a new game of the same kind
    void escGameScene();  // the quit prompt
    // The end of the game: the interstitial, the panel, the sound. Once.
    void gameOver();
    void backClick();   // the game-over panel's back: to the hall
    void againClick();  // the game-over panel's new game

    // --- the host and the server ---------------------------------------------
    void onSceneCallBack(engine::Ref* object);
    void onReceiveGamePropNameAndId(engine::Ref* object);
    void onReceiveGameBuyJewel(engine::Ref* object);
    void onReceiveGameJewelUpdata(engine::Ref* object);
    void updataMusciTime(float dt);

    virtual int getScore() const = 0;
    // The stored best of this game (its size's key, or the tap game's).
    virtual int storedBest() const = 0;
    bool isGameEnded() const { return props().ended(); }

    // --- what tests read ---------------------------------------------------
    int propCount(int kind) const { return props().count(kind); }
    bool isBombArmed() const { return props().bombArmed(); }
    bool isPaused() const { return _paused != 0; }
    bool isQuitPromptOpen() const { return _quitPromptOpen; }
    int getMusicCountdown() const { return _musicCountdown; }
    engine::Label* getCountLabel(int kind) const;
    engine::Label* getJewelLabel() const { return _jewelLabel; }
    // The board square on the screen.
    engine::Rect boardRect() const;
    const engine::Size& getVisibleSize() const { return _visible; }

protected:
    // The furniture, the counts from the store, the keyboard listener. The
    // subclass's init builds its board first.
    bool initPlayLayer();
    virtual merge::TowProps& props() = 0;
    virtual const merge::TowProps& props() const = 0;
    // Stores and flushes this game's new-game value.
    virtual void storeNewGame() = 0;
    // Forgets the screen singleton (every way out does, first).
    virtual void forgetScreen() = 0;
    // A new screen of this game.
    virtual engine::Scene* newScreen() = 0;
    // The swipe game stores its new-game value at game over, the tap game
    // when its game-over panel is left.
    virtual bool storesNewGameAtGameOver() const = 0;
    // The props' board steps (after a press that spent a count, or a video).
    virtual void rearrangeBoard() = 0;
    virtual void undoBoard() = 0;
    virtual bool undoWouldChange() const = 0;
    virtual const char* videoOfferText() const = 0;

    bool effectsOff() const;
    // The background music pauses until the countdown has run down.
    void startMusicCountdown();
    void showCount(int kind);
    void storeCount(int kind, bool flush);
    // Adds a dialog at minus the layer's position, in place of one of the
    // same tag.
    PromptLayer* addDialog(PromptLayer* dialog, int z, int tag);

    engine::Size _visible;
    float _boardSide = 0;

private:
    void buildFurniture();
    void removeQuitPrompt();

    std::array<engine::Label*, merge::kPropKinds> _countLabels{};
    engine::Label* _jewelLabel = nullptr;
    PromptLayer* _quitPrompt = nullptr;
    bool _quitPromptOpen = false;
    bool _gameOverShown = false;
    int _paused = 0;
    int _musicCountdown = merge::look::kMusicCountdown;
};
