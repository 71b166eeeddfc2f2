#pragma once
// The swipe game's play layer: the board of the size in "tow_which_game"
// (4 x 4, 5 x 5 or 6 x 6) on its square, a TowGridItem per cell, and the
// touches that swipe it. The rules live in merge::TowPlay; this layer
// forwards each touch and each prop to it, shows the values it returns,
// plays the sounds, keeps the best score and calls the game over. The
// furniture, props and dialogs are TowPlayLayer's.
#include <array>

#include "engine/base/Geometry.h"
#include "games/merge/TowPlay.h"
#include "games/merge/TowPlayLayer.h"

class TowGridItem;

class TowGameLayer : public TowPlayLayer {
public:
    // The board of the stored size; a code that names none plays 4 x 4,
    // with a log line.
    static TowGameLayer* create();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int getScore() const override { return _play.getScore(); }
    int setScore(int d) { return _play.setScore(d); }
    int storedBest() const override;
    // The game's first tile (the screen calls it once).
    void randomCreate();
    // The bomb at a screen point.
    void runBoom(const engine::Vec2& point);
    void reorder();
    // Undo: the board goes back to the snapshot of its size (4 x 4, 5 x 5,
    // 6 x 6); the score stays.
    void backStepArr();
    void fiveBackStepArr() { backStepArr(); }
    void sixBackStepArr() { backStepArr(); }

    // --- what tests read ---------------------------------------------------
    const merge::TowPlay& getPlay() const { return _play; }
    merge::TowPlay& getPlay() { return _play; }
    int getSide() const { return _play.side(); }
    TowGridItem* itemAt(int column, int row) const;
    // Shows the board's values on the tiles (after a test set them).
    void showBoard();

protected:
    merge::TowProps& props() override { return _play.props(); }
    const merge::TowProps& props() const override { return _play.props(); }
    void storeNewGame() override;
    void forgetScreen() override;
    engine::Scene* newScreen() override;
    bool storesNewGameAtGameOver() const override { return true; }
    void rearrangeBoard() override { reorder(); }
    void undoBoard() override { backStepArr(); }
    bool undoWouldChange() const override { return _play.undoWouldChange(); }
    const char* videoOfferText() const override;

private:
    void storeBest();

    merge::TowPlay _play{4, 0};
    std::array<std::array<TowGridItem*, merge::kMaxSide>, merge::kMaxSide> _items{};
    merge::TowPoint _begin;
    merge::TowPoint _end;
};
