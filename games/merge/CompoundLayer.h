#pragma once
// The tap game's play layer: the 5 x 5 board on its square, a TowGridItem
// per cell, and the taps that merge it. The rules live in
// merge::CompoundPlay; this layer forwards each tap and prop to it, shows
// what it returns (the group's numbers fly to the score in 1.0 s), plays
// the sounds, refills the board 0.3 s after a merge, keeps the best score
// and calls the game over. The furniture, props and dialogs are
// TowPlayLayer's.
#include <array>

#include "engine/base/Geometry.h"
#include "games/merge/CompoundPlay.h"
#include "games/merge/TowPlayLayer.h"

class TowGridItem;

class CompoundLayer : public TowPlayLayer {
public:
    static constexpr const char* kRefillKey = "addGridNum";
    // The flying numbers' tag.
    static constexpr int kFlyTag = 777;

    static CompoundLayer* create();
    bool init() override;

    // The tap: claimed when it begins on the board square. The layer does
    // nothing on the touch's end.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int getScore() const override { return _play.getScore(); }
    int setScore(int d) { return _play.setScore(d); }
    int storedBest() const override;
    // The refill, then the end test.
    void addGridNum();
    bool isFinish() const { return _play.board().isFinish(); }
    void runBoom(const engine::Vec2& point);
    void reorder();
    void backStepArr();

    // --- what tests read ---------------------------------------------------
    const merge::CompoundPlay& getPlay() const { return _play; }
    merge::CompoundPlay& getPlay() { return _play; }
    TowGridItem* itemAt(int column, int row) const;
    // The group size of the last tap on a tile.
    int getGroupSize() const { return _groupSize; }
    void showBoard();

protected:
    merge::TowProps& props() override { return _play.props(); }
    const merge::TowProps& props() const override { return _play.props(); }
    void storeNewGame() override;
    void forgetScreen() override;
    engine::Scene* newScreen() override;
    bool storesNewGameAtGameOver() const override { return false; }
    void rearrangeBoard() override { reorder(); }
    void undoBoard() override { backStepArr(); }
    bool undoWouldChange() const override { return _play.undoWouldChange(); }
    const char* videoOfferText() const override;

private:
    void showMerge(const merge::TapMerge& merge);
    void storeBest();
    // After a prop changed the board: the end test.
    void endTestAfterProp();

    merge::CompoundPlay _play{0};
    std::array<std::array<TowGridItem*, merge::kCompoundSide>, merge::kCompoundSide> _items{};
    engine::Vec2 _lastTap;
    int _groupSize = 0;
};
